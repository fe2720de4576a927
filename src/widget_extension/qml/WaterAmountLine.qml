import QtQuick
import QtQuick.Layouts
import NalvoWidgets

// Today's water and, on its baseline, the goal.
RowLayout {
    id: line
    property string amount
    property string goal
    spacing: 4
    WidgetText { objectName: "waterAmount"; text: line.amount; size: 26; weight: Font.Bold; Layout.alignment: Qt.AlignBaseline }
    WidgetText { objectName: "waterGoal"; text: line.goal; size: 12; color: WidgetPalette.secondaryText; Layout.alignment: Qt.AlignBaseline }
}
