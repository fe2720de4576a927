import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// A titled page that stands in for a screen still being built. It carries
// the appearance switches so language and theme can be changed from it.
Rectangle {
    id: page
    property string titleKey
    property string subtitleKey
    property bool lightOnly: false
    Theme.lightOnly: page.lightOnly
    color: lightOnly ? ThemeController.lightTheme.pageBackground : ThemeController.theme.pageBackground

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: Tr.t(page.titleKey)
            font.pixelSize: 32
            font.weight: Font.Bold
            color: page.Theme.textPrimary
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            Layout.fillWidth: true
            visible: page.subtitleKey !== ""
            text: Tr.t(page.subtitleKey)
            font.pixelSize: 16
            color: page.Theme.textSecondary
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }

    AppearanceSwitches {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        anchors.horizontalCenter: parent.horizontalCenter
    }
}
