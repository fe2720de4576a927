import QtQuick
import QtQuick.Layouts
import NalvoWidgets

// One macro: dot, label and figures, and a bar that never shrinks below a stub.
ColumnLayout {
    id: row
    property string label
    property real value: 0
    property string rest
    property real fraction: 0
    property color color: "white"
    property bool isArabic: true
    spacing: 4

    RowLayout {
        spacing: 6
        Layout.fillWidth: true
        Rectangle { width: 6; height: 6; radius: 3; color: row.color; Layout.alignment: Qt.AlignVCenter }
        WidgetText { text: row.label; size: 11; color: WidgetPalette.secondaryText }
        Item { Layout.fillWidth: true }
        Row {
            WidgetText { text: String(row.value); size: 11; weight: Font.DemiBold }
            WidgetText { text: row.rest; size: 11; color: WidgetPalette.tertiaryText }
        }
    }
    Item {
        Layout.fillWidth: true
        implicitHeight: 6
        Rectangle { anchors.fill: parent; radius: 3; color: WidgetPalette.withOpacity("white", 0.07) }
        Rectangle {
            objectName: "macroBar"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            height: 6
            radius: 3
            width: Math.max(4, parent.width * row.fraction)
            // From the leading edge: the colour at 0.7, then the full colour.
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: row.isArabic ? row.color : WidgetPalette.withOpacity(row.color, 0.7) }
                GradientStop { position: 1; color: row.isArabic ? WidgetPalette.withOpacity(row.color, 0.7) : row.color }
            }
        }
    }
}
