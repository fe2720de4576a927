import QtQuick
import Nalvo

// The coach tab: the picker until a coach is chosen, then the coach, the
// chat button, the starters and the latest chats.
Rectangle {
    id: home
    color: home.Theme.background
    readonly property bool arabic: LanguageController.isRTL

    CoachHomeScreenState { id: homeState; chat: ChatController; user: UserController; assistants: AssistantController; meals: MealsController }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: content.implicitHeight + 16 + 90 + 24
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            objectName: "coachHomeContent"
            x: 20
            y: 16
            width: scroller.width - 40
            spacing: 20

            // Made only while shown: its coaches' clips start the media
            // backend, a long step for a tab that would not show them.
            Loader {
                active: !homeState.hasCoach
                visible: active
                width: parent.width
                sourceComponent: CoachPicker {
                    objectName: "inlinePicker"
                    asSheet: false
                    backdrop: home.Theme.background
                }
            }

            // The coach, the menu and a new chat.
            Item {
                visible: homeState.hasCoach
                width: parent.width
                height: 44
                HomeIconButton {
                    id: menuButton
                    objectName: "historyButton"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "☰"
                    tapAction: function () { homeState.openHistory() }
                }
                PressableScale {
                    objectName: "coachSwitch"
                    anchors.left: menuButton.right
                    anchors.right: newButton.left
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    height: parent.height
                    tapAction: function () { homeState.openPicker() }
                    Row {
                        height: 44
                        width: parent.width
                        spacing: 8
                        AssistantAvatar {
                            anchors.verticalCenter: parent.verticalCenter
                            assistant: homeState.coach
                            size: 38
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width - 38 - 16 - 24)
                            text: homeState.coach ? homeState.coach.nameFor(home.arabic) : ""
                            font.pixelSize: 20
                            font.weight: Font.ExtraBold
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: home.Theme.textPrimary
                        }
                        KitIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron"
                            rotation: 90
                            size: 14
                            color: home.Theme.textSecondary
                        }
                    }
                }
                HomeIconButton {
                    id: newButton
                    objectName: "newChatButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: "✎"
                    tapAction: function () { homeState.openNewChat("") }
                }
            }

            PressableScale {
                objectName: "chatButton"
                visible: homeState.hasCoach
                width: parent.width
                height: 58
                tapAction: function () { homeState.openNewChat("") }
                KitShadow {
                    anchors.fill: chatFill
                    radius: 16
                    color: Qt.rgba(home.Theme.accent.r, home.Theme.accent.g, home.Theme.accent.b, 0.35)
                }
                Rectangle {
                    id: chatFill
                    width: parent.width
                    height: 58
                    radius: 16
                    color: home.Theme.accent
                    Row {
                        anchors.centerIn: parent
                        spacing: 10
                        Text { text: "💬"; font.pixelSize: 18; anchors.verticalCenter: parent.verticalCenter }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: Tr.t("coach.chat_with", { name: homeState.coach ? homeState.coach.nameFor(home.arabic) : "" })
                            font.pixelSize: 17
                            font.weight: Font.Bold
                            color: "white"
                        }
                    }
                }
            }

            ConversationStarters {
                visible: homeState.hasCoach
                width: parent.width
                starters: homeState.starters
                pickAction: function (text) { homeState.openNewChat(text) }
            }

            // The three latest chats.
            Column {
                objectName: "recentChats"
                visible: homeState.hasCoach && homeState.recentChats.count > 0
                width: parent.width
                spacing: 10
                Item {
                    width: parent.width
                    height: 24
                    Text {
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.t("chat.home.recent")
                        font.pixelSize: 15
                        font.weight: Font.ExtraBold
                        color: home.Theme.textPrimary
                    }
                    PressableScale {
                        objectName: "moreLink"
                        visible: homeState.showMore
                        anchors.right: parent.right
                        width: moreRow.implicitWidth
                        height: parent.height
                        tapAction: function () { homeState.openHistory() }
                        Row {
                            id: moreRow
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 4
                            Text {
                                text: Tr.t("chat.home.more")
                                font.pixelSize: 14
                                font.weight: Font.Bold
                                color: home.Theme.accent
                            }
                            KitIcon { anchors.verticalCenter: parent.verticalCenter; name: "chevron"; size: 12; color: home.Theme.accent }
                        }
                    }
                }
                Repeater {
                    objectName: "recentTiles"
                    model: homeState.recentChats
                    PressableScale {
                        id: tile
                        required property var row
                        width: parent.width
                        height: 56
                        tapAction: function () { homeState.openThread(tile.row.id) }
                        Rectangle {
                            width: tile.width
                            height: tile.height
                            radius: 16
                            color: home.Theme.surface
                            border.width: 1
                            border.color: home.Theme.border
                            Text {
                                id: bubble
                                anchors.left: parent.left
                                anchors.leftMargin: 14
                                anchors.verticalCenter: parent.verticalCenter
                                text: "💬"
                                font.pixelSize: 16
                            }
                            Text {
                                anchors.left: bubble.right
                                anchors.right: chevron.left
                                anchors.leftMargin: 10
                                anchors.rightMargin: 10
                                anchors.verticalCenter: parent.verticalCenter
                                horizontalAlignment: Text.AlignLeft
                                text: tile.row.title
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: home.Theme.textPrimary
                            }
                            KitIcon {
                                id: chevron
                                anchors.right: parent.right
                                anchors.rightMargin: 14
                                anchors.verticalCenter: parent.verticalCenter
                                name: "chevron"
                                size: 14
                                color: home.Theme.textSecondary
                            }
                        }
                    }
                }
            }
        }
    }
}
