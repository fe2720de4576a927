import QtQuick
import QtQuick.Layouts
import Nalvo

// A friend's photo meal: who, when, the photo with its calories, the name,
// the React control and the reactions without counts.
AppCard {
    id: card
    property var card
    property var reactAction: null
    objectName: "friendCard-" + card.card.id
    padding: 0
    implicitWidth: parent ? parent.width : 358

    Column {
        width: card.width

        RowLayout {
            x: 14
            width: parent.width - 28
            height: 64
            spacing: 10
            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 20
                color: card.Theme.surfaceRaised
                KitEmoji { anchors.centerIn: parent; emoji: card.card.avatar; size: 20 }
            }
            Column {
                Layout.fillWidth: true
                AppText {
                    width: parent.width
                    kind: Kit.Section
                    text: card.card.friendLoaded ? card.card.friendName : Tr.t("timeline.friend")
                    elide: Text.ElideRight
                }
                AppText {
                    width: parent.width
                    visible: card.card.friendUsername !== ""
                    kind: Kit.Caption
                    text: "@" + card.card.friendUsername
                    elide: Text.ElideRight
                }
            }
            Column {
                AppText { anchors.right: parent.right; kind: Kit.Caption; font.weight: Font.DemiBold; text: Tr.t(card.card.typeLabelKey) }
                AppText { anchors.right: parent.right; kind: Kit.Caption; text: card.card.time }
            }
        }

        Item {
            visible: card.card.imageUrl !== ""
            width: parent.width
            height: visible ? 240 : 0
            clip: true
            TimelinePhoto {
                anchors.fill: parent
                imageUrl: card.card.imageUrl
            }
            DarkPill {
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 12
                text: Tr.t("timeline.caloriesCount", { count: card.card.calories })
            }
        }

        Column {
            x: 14
            width: parent.width - 28
            topPadding: 12
            bottomPadding: 14
            spacing: 10
            AppText {
                width: parent.width
                visible: card.card.name !== ""
                kind: Kit.Section
                text: card.card.name
                wrapMode: Text.Wrap
            }
            Item {
                width: parent.width
                height: react.height
                PressableScale {
                    id: react
                    objectName: "reactPill"
                    anchors.left: parent.left
                    implicitWidth: reactRow.implicitWidth + 24
                    implicitHeight: 32
                    tapAction: function () { if (card.reactAction) card.reactAction(card.card.id, card.card.userId) }
                    Rectangle {
                        width: react.width
                        height: react.height
                        radius: 16
                        color: card.Theme.surfaceRaised
                        border.width: 1
                        border.color: card.Theme.border
                        Row {
                            id: reactRow
                            anchors.centerIn: parent
                            spacing: 6
                            KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: "😀"; size: 14 }
                            AppText { anchors.verticalCenter: parent.verticalCenter; text: Tr.t("timeline.react"); font.weight: Font.DemiBold }
                        }
                    }
                }
                ReactionsPill {
                    objectName: "friendReactions"
                    visible: card.card.reactions.length > 0
                    anchors.right: parent.right
                    reactions: card.card.reactions
                    showCounts: false
                }
            }
        }
    }
}
