import QtQuick
import Nalvo

// The coach tab: a placeholder that opens the chat until the coach's home
// screen is built.
TabPlaceholder {
    id: tab
    titleKey: "nav.nalvoAI"

    PrimaryButton {
        objectName: "openChat"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: 64
        width: Math.min(parent.width - 48, 280)
        label: Tr.t("coach.open_chat")
        pressAction: function () { Nav.push("chat") }
    }
}
