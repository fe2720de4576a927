import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// The modal "please wait" card; its caller closes it.
Item {
    id: overlay
    property int routeId
    readonly property color barrierColor: Qt.rgba(0xF5 / 255, 0xF5 / 255, 0xF5 / 255, 0.7)
    readonly property var colors: ThemeController.colors
    implicitWidth: card.width
    implicitHeight: card.height

    // Soft shadow: a few widening translucent rings (no shader effects, so it
    // also draws with the software renderer).
    Repeater {
        model: 5
        Rectangle {
            anchors.fill: card
            anchors.margins: -(index + 1) * 2
            radius: 15 + (index + 1) * 2
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(colors.shadow.r, colors.shadow.g, colors.shadow.b, colors.shadow.a * (1 - index / 5))
        }
    }
    Rectangle {
        id: card
        radius: 15
        color: colors.surface
        width: column.implicitWidth + 40
        height: column.implicitHeight + 40
        ColumnLayout {
            id: column
            anchors.centerIn: parent
            spacing: 15
            Spinner {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 40
                implicitHeight: 40
                stroke: 3
                color: colors.textPrimary
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: Tr.t("common.loading")
                font.pixelSize: 14
                color: colors.textPrimary
            }
        }
    }
}
