import QtQuick
import NalvoWidgets

// A water button: runs the logging action with its amount, never a link.
Rectangle {
    id: button
    property int ml: 250
    signal tapped(int ml)
    implicitHeight: Math.max(40, label.implicitHeight + 8)
    radius: 12
    color: WidgetPalette.withOpacity(WidgetPalette.waterAccent, 0.16)
    border.color: WidgetPalette.withOpacity(WidgetPalette.waterAccent, 0.35)
    border.width: 1
    Column {
        id: label
        anchors.centerIn: parent
        spacing: 1
        WidgetText { text: "+" + button.ml; size: 14; weight: Font.Bold; anchors.horizontalCenter: parent.horizontalCenter }
        WidgetText { text: "مل"; size: 9; color: WidgetPalette.secondaryText; anchors.horizontalCenter: parent.horizontalCenter }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.tapped(button.ml)
    }
}
