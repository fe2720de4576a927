import QtQuick
import QtQuick.Layouts
import Nalvo

// A titled page standing in for a tab's screen until that screen is built.
Rectangle {
    id: page
    property string titleKey
    property bool showAvatar: false
    color: page.Theme.background

    RowLayout {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 16
        spacing: 12
        AppText {
            Layout.fillWidth: true
            kind: Kit.ScreenTitle
            text: Tr.t(page.titleKey)
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        ProfileAvatarButton {
            visible: page.showAvatar
        }
    }

    AppText {
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        kind: Kit.Caption
        text: Tr.t("shell.coming_soon")
        wrapMode: Text.Wrap
    }

    AppearanceSwitches {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 110
        anchors.horizontalCenter: parent.horizontalCenter
    }
}
