import QtQuick
import Nalvo

// No friend yet: an invitation to share the app.
Flickable {
    id: invite
    property var inviteAction: null
    contentWidth: width
    contentHeight: card.height + 160
    boundsBehavior: Flickable.StopAtBounds
    AppCard {
        id: card
        x: 16
        y: 24
        width: invite.width - 32
        Column {
            width: card.width - 32
            spacing: 14
            KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: "👋"; size: 56 }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                kind: Kit.Title
                text: Tr.t("timeline.noFriends")
                wrapMode: Text.Wrap
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                kind: Kit.Body
                text: Tr.t("timeline.inviteSub")
                wrapMode: Text.Wrap
            }
            PrimaryButton {
                objectName: "inviteButton"
                width: parent.width
                icon: "📤"
                label: Tr.t("timeline.inviteFriends")
                pressAction: invite.inviteAction
            }
        }
    }
}
