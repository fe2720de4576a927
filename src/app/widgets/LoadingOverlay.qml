import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo 1.0

// The modal "please wait" card; its caller closes it.
Item {
    id: overlay
    property int routeId
    readonly property color barrierColor: Qt.rgba(0xF5 / 255, 0xF5 / 255, 0xF5 / 255, 0.7)
    readonly property var colors: ThemeController.colors
    implicitWidth: card.width
    implicitHeight: card.height

    Rectangle {
        anchors.fill: card
        anchors.margins: -5
        radius: 20
        color: colors.shadow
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
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 40
                implicitHeight: 40
                running: true
                palette.dark: colors.textPrimary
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
