import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// The profile could not be loaded: say so, and offer a way out.
Rectangle {
    color: ThemeController.theme.pageBackground

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 16

        Text {
            Layout.fillWidth: true
            text: Tr.t("common.error")
            font.pixelSize: 22
            font.weight: Font.Bold
            color: Theme.textPrimary
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            Layout.fillWidth: true
            text: Tr.t("gate.profile_error")
            font.pixelSize: 15
            color: Theme.textSecondary
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        AppButton {
            Layout.fillWidth: true
            text: Tr.t("common.retry")
            onClicked: App.retryProfile()
        }
        AppButton {
            Layout.fillWidth: true
            text: Tr.t("settings.logout")
            secondary: true
            onClicked: App.signOut()
        }
    }
}
