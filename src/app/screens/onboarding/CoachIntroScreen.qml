import QtQuick
import Nalvo

// Meets the picked coach and what it helps with.
OnbScaffold {
    id: page
    property var persona: null
    readonly property bool arabic: Tr.lang !== "en"
    progress: 0.8
    title: Tr.t("onboarding.coach_intro_title")
    buttonLabel: Tr.t("common.next")
    buttonAction: function () { coachPages.leaveIntro(page.persona) }

    CoachPickState { id: coachPages; assistants: AssistantController; user: UserController }
    Item { width: 1; height: 12 }
    OnbReveal {
        width: page.bodyWidth
        height: 104
        delay: 0
        Item {
            width: page.bodyWidth
            height: 104
            KitShadow { anchors.fill: avatar; radius: 48; blur: 16 }
            AssistantAvatar {
                id: avatar
                anchors.horizontalCenter: parent.horizontalCenter
                assistant: page.persona
                size: 96
                sparkleSize: 44
                borderWidth: 1.5
            }
        }
    }
    OnbReveal {
        width: page.bodyWidth
        height: 36
        delay: 100
        Text {
            width: page.bodyWidth
            horizontalAlignment: Text.AlignHCenter
            text: page.persona ? page.persona.nameFor(page.arabic) : ""
            font.pixelSize: 20
            font.weight: Font.ExtraBold
            color: page.Theme.textPrimary
        }
    }
    OnbReveal {
        width: page.bodyWidth
        height: promo.implicitHeight + 20
        delay: 180
        Text {
            id: promo
            width: page.bodyWidth
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Tr.t("onboarding.coach_intro_promo")
            font.pixelSize: 16
            font.weight: Font.Medium
            lineHeight: 1.6
            color: page.Theme.textSecondary
        }
    }
    OnbReveal {
        width: page.bodyWidth
        height: helpCard.height
        delay: 260
        Item {
            id: helpCard
            width: page.bodyWidth
            height: helpRows.implicitHeight + 16
            KitShadow { anchors.fill: parent; radius: 20 }
            Rectangle {
                anchors.fill: parent
                radius: 20
                color: page.Theme.surface
                border.width: 1
                border.color: page.Theme.border
            }
            Column {
                id: helpRows
                x: 14
                y: 8
                width: parent.width - 28
                Repeater {
                    model: [{ glyph: "🍽️", key: "onboarding.coach_help_recipes" },
                            { glyph: "📊", key: "onboarding.coach_help_analyze" },
                            { glyph: "💪", key: "onboarding.coach_help_workouts" },
                            { glyph: "🚶", key: "onboarding.coach_help_followup" },
                            { glyph: "❤️", key: "onboarding.coach_help_motivate" }]
                    Item {
                        id: helpRow
                        required property var modelData
                        required property int index
                        width: helpRows.width
                        height: 50
                        Rectangle {
                            id: glyphCircle
                            anchors.left: parent.left
                            anchors.verticalCenter: parent.verticalCenter
                            width: 34; height: 34; radius: 17
                            color: Qt.rgba(page.Theme.accent.r, page.Theme.accent.g, page.Theme.accent.b, 0.12)
                            KitEmoji { anchors.centerIn: parent; emoji: helpRow.modelData.glyph; size: 18 }
                        }
                        Text {
                            anchors.left: glyphCircle.right
                            anchors.leftMargin: 12
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t(helpRow.modelData.key)
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                            elide: Text.ElideRight
                            color: page.Theme.textPrimary
                        }
                        Rectangle {
                            visible: helpRow.index < 4
                            anchors.bottom: parent.bottom
                            anchors.left: parent.left
                            anchors.leftMargin: 46
                            anchors.right: parent.right
                            height: 1
                            color: page.Theme.divider
                        }
                    }
                }
            }
        }
    }
}
