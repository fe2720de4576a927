import QtQuick
import Nalvo

OnbScaffold {
    id: page
    progress: 0.83
    eyebrow: Tr.t("onboarding.workout_optin_eyebrow")
    title: Tr.t("onboarding.workout_optin_title")
    subtitle: Tr.t("onboarding.workout_optin_subtitle")

    Item { width: 1; height: 16 }
    Repeater {
        model: [{ emoji: "🏋️", title: "onboarding.workout_optin_yes", sub: "onboarding.workout_optin_yes_sub", highlight: true, next: "WorkoutPrefsScreen" },
                { emoji: "🍽️", title: "onboarding.workout_optin_no", sub: "onboarding.workout_optin_no_sub", highlight: false, next: "RecipeShowcaseScreen" }]
        OnbReveal {
            required property var modelData
            required property int index
            width: page.bodyWidth
            height: option.height + 14
            delay: index * 120
            PressableScale {
                id: option
                width: parent.width
                height: 96
                tapAction: function () { Onb.onbTo(modelData.next) }
                Rectangle {
                    width: option.width
                    height: option.height
                    radius: 20
                    color: page.Theme.surface
                    border.width: modelData.highlight ? 0 : 1
                    border.color: page.Theme.border
                    gradient: modelData.highlight ? accentGradient : null
                    Gradient {
                        id: accentGradient
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: page.Theme.accent }
                        GradientStop { position: 1; color: Qt.darker(page.Theme.accent, 1.3) }
                    }
                    Row {
                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 14
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 52
                            height: 52
                            radius: 14
                            color: modelData.highlight ? Qt.rgba(1, 1, 1, 0.2) : page.Theme.surfaceRaised
                            KitEmoji { anchors.centerIn: parent; emoji: modelData.emoji; size: 26 }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 52 - 14 - 30
                            spacing: 4
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignLeft
                                text: Tr.t(modelData.title)
                                font.pixelSize: 17
                                font.weight: Font.Bold
                                color: modelData.highlight ? "white" : page.Theme.textPrimary
                            }
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.WordWrap
                                text: Tr.t(modelData.sub)
                                font.pixelSize: 13
                                color: modelData.highlight ? Qt.rgba(1, 1, 1, 0.85) : page.Theme.textSecondary
                            }
                        }
                        KitIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron"
                            size: 16
                            color: modelData.highlight ? "white" : page.Theme.textSecondary
                        }
                    }
                }
            }
        }
    }
}
