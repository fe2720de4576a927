import QtQuick
import Nalvo

// A short scripted chat with the picked coach.
OnbScaffold {
    id: page
    property var persona: null
    readonly property bool arabic: Tr.lang !== "en"
    readonly property string coachName: persona ? persona.nameFor(arabic) : ""
    progress: 0.82
    title: Tr.t("onboarding.coach_chat_title")
    subtitle: Tr.t("onboarding.coach_chat_subtitle")
    buttonLabel: Tr.t("onboarding.coach_intro_cta")
    buttonAction: function () { coachPages.leavePreview(page.persona) }

    CoachPickState { id: coachPages; assistants: AssistantController; user: UserController }
    Item { width: 1; height: 8 }
    OnbReveal {
        width: page.bodyWidth
        height: card.height
        delay: 0
        Item {
            id: card
            width: page.bodyWidth
            height: chat.implicitHeight + 28
            KitShadow { anchors.fill: parent; radius: 20 }
            Rectangle {
                anchors.fill: parent
                radius: 20
                color: page.Theme.surface
                border.width: 1
                border.color: page.Theme.border
            }
            Column {
                id: chat
                x: 14
                y: 14
                width: parent.width - 28
                spacing: 12
                Item {
                    width: parent.width
                    height: 40
                    AssistantAvatar {
                        id: head
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        assistant: page.persona
                        size: 36
                        sparkleSize: 18
                    }
                    Column {
                        anchors.left: head.right
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: page.coachName
                            font.pixelSize: 15
                            font.weight: Font.ExtraBold
                            color: page.Theme.textPrimary
                        }
                        Row {
                            spacing: 5
                            Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 7; height: 7; radius: 3.5; color: "#10B981" }
                            Text { text: Tr.t("onboarding.coach_chat_status"); font.pixelSize: 12; color: page.Theme.textSecondary }
                        }
                    }
                    Text {
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: "⋯"
                        font.pixelSize: 20
                        color: page.Theme.textSecondary
                    }
                }
                Rectangle { width: parent.width; height: 1; color: page.Theme.divider }
                OnbReveal {
                    width: chat.width
                    height: first.height
                    delay: 220
                    OnbUserBubble { id: first; text: Tr.t("onboarding.coach_chat_user") }
                }
                OnbReveal {
                    width: chat.width
                    height: reply.implicitHeight
                    delay: 460
                    Text {
                        id: reply
                        width: chat.width
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        text: Tr.t("onboarding.coach_chat_reply")
                        font.pixelSize: 15
                        lineHeight: 1.5
                        color: page.Theme.textPrimary
                    }
                }
                OnbReveal {
                    width: chat.width
                    height: second.height
                    delay: 760
                    OnbUserBubble { id: second; text: Tr.t("onboarding.coach_chat_user_2") }
                }
                OnbReveal {
                    width: chat.width
                    height: 36
                    delay: 1000
                    OnbTypingDots {}
                }
                Row {
                    width: parent.width
                    spacing: 8
                    Rectangle {
                        width: parent.width - 42 - 8
                        height: 42
                        radius: 21
                        color: page.Theme.inputFill
                        Text {
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.leftMargin: 16
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("coach.ask_name", { name: page.coachName })
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 14
                            color: page.Theme.textSecondary
                        }
                    }
                    Rectangle {
                        width: 42; height: 42; radius: 21
                        color: page.Theme.accent
                        Text { anchors.centerIn: parent; text: "↑"; font.pixelSize: 20; font.weight: Font.Bold; color: "white" }
                    }
                }
            }
        }
    }
}
