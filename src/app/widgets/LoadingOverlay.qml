import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// The modal "please wait" card; its caller closes it.
Item {
    id: overlay
    property int routeId
    readonly property color barrierColor: Qt.rgba(0xF5 / 255, 0xF5 / 255, 0xF5 / 255, 0.7)
    implicitWidth: card.width
    implicitHeight: card.height

    // Soft shadow: a few widening translucent rings (no shader effects, so it
    // also draws with the software renderer).
    Repeater {
        model: 5
        Rectangle {
            required property int index
            anchors.fill: card
            anchors.margins: -(index + 1) * 2
            radius: 15 + (index + 1) * 2
            color: "transparent"
            border.width: 2
            border.color: Qt.rgba(overlay.Theme.shadow.r, overlay.Theme.shadow.g, overlay.Theme.shadow.b, overlay.Theme.shadow.a * (1 - index / 5))
        }
    }
    Rectangle {
        id: card
        radius: 15
        color: overlay.Theme.surface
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
                color: overlay.Theme.textPrimary
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: Tr.t("common.loading")
                font.pixelSize: 14
                color: overlay.Theme.textPrimary
            }
        }
    }
}
