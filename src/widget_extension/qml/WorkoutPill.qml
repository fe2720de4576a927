import QtQuick
import NalvoWidgets

// The invitation to the plan on a workout day.
Rectangle {
    id: pill
    property workoutData record
    objectName: "browsePill"
    implicitWidth: pillRow.implicitWidth + 22
    implicitHeight: pillRow.implicitHeight + 12
    radius: height / 2
    color: WidgetPalette.withOpacity(WidgetPalette.workoutAccent, 0.22)
    border.color: WidgetPalette.withOpacity(WidgetPalette.workoutAccent, 0.45)
    border.width: 1
    Row {
        id: pillRow
        anchors.centerIn: parent
        spacing: 5
        WidgetText { text: pill.record.pillText; size: 12; weight: Font.DemiBold; anchors.verticalCenter: parent.verticalCenter }
        Symbol { name: pill.record.arrowIcon; size: 10; anchors.verticalCenter: parent.verticalCenter }
    }
}
