import QtQuick
import Nalvo

// The reveal of the daily targets; a metric opens the keypad, and a
// confirmed value replaces that target and is stored.
OnbScaffold {
    id: page
    readonly property var plan: DietPlanController
    readonly property var coach: { UserController.profile; AssistantController.assistantList; return AssistantController.currentOrNull() }
    readonly property bool arabic: Tr.lang !== "en"
    DietPlanSuccessState { id: reveal; plan: DietPlanController; routeId: page.routeId }

    progress: 1.0
    buttonLabel: Tr.t("onboarding.lets_start_rocket")
    buttonIcon: "forward"
    buttonAction: function () { Onb.onbTo("SocialProofScreenDesigned", { avatars: ["pics/ava1.png", "pics/ava6.png", "pics/ava2.png", "pics/ava5.png", "pics/ava3.png", "pics/ava4.png"] }) }

    KitSpinner {
        visible: page.plan.isLoading
        anchors.horizontalCenter: parent.horizontalCenter
        width: 32
        height: visible ? 32 : 0
        color: page.Theme.accent
    }
    Loader {
        active: !page.plan.isLoading
        width: page.bodyWidth
        sourceComponent: Column {
            width: page.bodyWidth
            spacing: 14
            OnbReveal {
                width: parent.width
                height: heading.implicitHeight
                Text {
                    id: heading
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("onboarding.reveal_pillars_title")
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: page.Theme.accent
                }
            }
            OnbReveal {
                delay: 80
                width: parent.width
                height: goalTitle.implicitHeight
                Text {
                    id: goalTitle
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    text: Tr.t(page.plan.isLosing() ? "onboarding.goal_lose_title" : "onboarding.goal_gain_title")
                    font.pixelSize: 28
                    font.weight: Font.ExtraBold
                    lineHeight: 1.25
                    color: page.Theme.textPrimary
                }
            }
            OnbReveal {
                delay: 140
                width: parent.width
                height: chip.height
                OnbChip { id: chip; emoji: "🎯"; text: { Tr.lang; return page.plan.weightGoalText() } }
            }
            OnbReveal {
                delay: 200
                width: parent.width
                height: macros.height
                GlassCard {
                    id: macros
                    width: parent.width
                    Column {
                        width: macros.width - 32
                        spacing: 10
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("onboarding.daily_recommendations")
                            font.pixelSize: 18
                            font.weight: Font.Bold
                            color: page.Theme.textPrimary
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t("onboarding.can_adjust")
                            font.pixelSize: 13
                            color: page.Theme.textSecondary
                        }
                        Grid {
                            columns: 2
                            spacing: 10
                            width: parent.width
                            Repeater {
                                model: [{ key: "onboarding.calories_label", target: DietPlanController.Calories, value: String(page.plan.calories), emoji: "🔥", color: page.Theme.textPrimary },
                                        { key: "onboarding.carbs_label", target: DietPlanController.Carbs, value: page.plan.carbs + "g", emoji: "🍞", color: "#4ECDC4" },
                                        { key: "onboarding.protein_label", target: DietPlanController.Protein, value: page.plan.protein + "g", emoji: "🍗", color: "#FF6B6B" },
                                        { key: "onboarding.fat_label", target: DietPlanController.Fat, value: page.plan.fat + "g", emoji: "🫗", color: "#FFBE0B" }]
                                PressableScale {
                                    id: metric
                                    required property var modelData
                                    width: (macros.width - 32 - 10) / 2
                                    height: 78
                                    tapAction: function () {
                                        reveal.editMetric(modelData.target, Tr.t(modelData.key), modelData.value, modelData.color, modelData.emoji)
                                    }
                                    Rectangle {
                                        width: metric.width
                                        height: metric.height
                                        radius: 14
                                        color: page.Theme.surface
                                        border.width: 1
                                        border.color: page.Theme.border
                                        Column {
                                            anchors.centerIn: parent
                                            width: parent.width - 16
                                            spacing: 4
                                            Row {
                                                width: parent.width
                                                spacing: 4
                                                KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: modelData.emoji; size: 13 }
                                                Text {
                                                    anchors.verticalCenter: parent.verticalCenter
                                                    width: parent.width - 13 - 12 - 8
                                                    horizontalAlignment: Text.AlignLeft
                                                    text: Tr.t(modelData.key)
                                                    font.pixelSize: 13
                                                    color: page.Theme.textSecondary
                                                    elide: Text.ElideRight
                                                }
                                                KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: "✏️"; size: 12 }
                                            }
                                            Text {
                                                width: parent.width
                                                horizontalAlignment: Text.AlignHCenter
                                                text: modelData.value
                                                font.pixelSize: 22
                                                font.weight: Font.ExtraBold
                                                color: modelData.color
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
            OnbReveal {
                delay: 260
                width: parent.width
                height: pillars.height
                GlassCard {
                    id: pillars
                    width: parent.width
                    Column {
                        width: pillars.width - 32
                        spacing: 12
                        Repeater {
                            model: (page.coach ? [{ coach: true, label: "onboarding.reveal_coach_label" }] : []).concat([
                                { emoji: "🏋️", label: "onboarding.reveal_workout_label", value: "onboarding.reveal_workout_value" },
                                { emoji: "🍽️", label: "onboarding.reveal_recipes_label", value: "onboarding.reveal_recipes_value" },
                                { emoji: "📸", label: "onboarding.reveal_logging_label", value: "onboarding.reveal_logging_value" }])
                            Row {
                                required property var modelData
                                width: pillars.width - 32
                                spacing: 12
                                Item {
                                    width: 44
                                    height: 44
                                    AssistantAvatar {
                                        visible: modelData.coach === true
                                        assistant: visible ? page.coach : null
                                        size: 44
                                    }
                                    Rectangle {
                                        visible: modelData.coach !== true
                                        anchors.fill: parent
                                        radius: 12
                                        color: Qt.tint(page.Theme.surface, Qt.rgba(page.Theme.accent.r, page.Theme.accent.g, page.Theme.accent.b, 0.12))
                                        KitEmoji { anchors.centerIn: parent; emoji: modelData.emoji || ""; size: 22 }
                                    }
                                }
                                Column {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - 44 - 12 - 34
                                    Text {
                                        width: parent.width
                                        horizontalAlignment: Text.AlignLeft
                                        text: Tr.t(modelData.label)
                                        font.pixelSize: 13
                                        color: page.Theme.textSecondary
                                    }
                                    Text {
                                        width: parent.width
                                        horizontalAlignment: Text.AlignLeft
                                        elide: Text.ElideRight
                                        text: modelData.coach ? page.coach.nameFor(page.arabic) : Tr.t(modelData.value)
                                        font.pixelSize: 15
                                        font.weight: Font.Bold
                                        color: page.Theme.textPrimary
                                    }
                                }
                                Rectangle {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 22; height: 22; radius: 11
                                    color: page.Theme.accent
                                    Text { anchors.centerIn: parent; text: "✓"; color: "white"; font.pixelSize: 13; font.bold: true }
                                }
                            }
                        }
                    }
                }
            }
            Text {
                width: parent.width
                topPadding: 6
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("onboarding.how_to_reach")
                font.pixelSize: 18
                font.weight: Font.Bold
                color: page.Theme.textPrimary
            }
            Repeater {
                model: [["💪", "onboarding.tip_exercise"], ["🍽️", "onboarding.tip_log_food"],
                        ["🔥", "onboarding.tip_stick_calories"], ["📊", "onboarding.tip_macros"]]
                Row {
                    required property var modelData
                    width: page.bodyWidth
                    spacing: 10
                    KitEmoji { emoji: modelData[0]; size: 18 }
                    Text {
                        width: parent.width - 40
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.WordWrap
                        text: Tr.t(modelData[1])
                        font.pixelSize: 15
                        color: page.Theme.textPrimary
                    }
                }
            }
        }
    }

}
