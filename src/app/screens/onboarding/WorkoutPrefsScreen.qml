import QtQuick
import Nalvo

OnbScaffold {
    id: page
    readonly property var titles: ({ place: "onboarding.workout_prefs_place", equipment: "onboarding.equipment_title",
                                     split: "onboarding.workout_prefs_split", level: "onboarding.workout_prefs_level" })
    readonly property var options: ({
        place: [{ emoji: "🏟️", value: "gym", label: "onboarding.place_gym" }, { emoji: "🏠", value: "home", label: "onboarding.place_home" }],
        split: [{ emoji: "🔁", value: "full_body", label: "onboarding.split_full_body" },
                { emoji: "↕️", value: "upper_lower", label: "onboarding.split_upper_lower" },
                { emoji: "💪", value: "ppl", label: "onboarding.split_ppl" },
                { emoji: "✨", value: "auto", label: "onboarding.split_auto" }],
        level: [{ emoji: "🌱", value: "beginner", label: "onboarding.level_beginner" },
                { emoji: "🔥", value: "intermediate", label: "onboarding.level_intermediate" },
                { emoji: "🏆", value: "advanced", label: "onboarding.level_advanced" }]
    })
    readonly property var equipment: [{ emoji: "🏋️", value: "dumbbells", label: "onboarding.equip_dumbbells" },
                                      { emoji: "🏋️‍♂️", value: "barbell", label: "onboarding.equip_barbell" },
                                      { emoji: "🪑", value: "bench", label: "onboarding.equip_bench" },
                                      { emoji: "🔝", value: "pullup", label: "onboarding.equip_pullup" }]

    property string startPlace: "" // screenshots open the step after the place
    WorkoutPrefsState {
        id: prefs
        Component.onCompleted: if (page.startPlace !== "") { choose(page.startPlace); next() }
    }

    progress: prefs.progress
    eyebrow: Tr.t("onboarding.workout_prefs_eyebrow")
    title: Tr.t(titles[prefs.step])
    subtitle: prefs.step === "equipment" ? Tr.t("onboarding.equipment_sub") : ""
    buttonLabel: prefs.isLast ? Tr.t("onboarding.workout_prefs_cta") : Tr.t("common.next")
    buttonEnabled: prefs.canAdvance
    buttonAction: function () { prefs.next() }
    backAction: function () { if (!prefs.back()) Nav.close(page.routeId) }

    Item { width: 1; height: 12 }
    Loader {
        width: page.bodyWidth
        sourceComponent: prefs.step === "equipment" ? equipmentStep : singleStep
    }

    Component {
        id: singleStep
        OnbChoiceList {
            step: 60
            options: page.options[prefs.step]
            selected: prefs.valueOf(prefs.step)
            choose: function (v) { prefs.choose(v) }
        }
    }
    Component {
        id: equipmentStep
        Column {
            spacing: 12
            Repeater {
                model: page.equipment
                OnbReveal {
                    required property var modelData
                    required property int index
                    width: page.bodyWidth
                    height: tile.height
                    delay: index * 50
                    OnbChoiceTile {
                        id: tile
                        label: Tr.t(modelData.label)
                        emoji: modelData.emoji
                        selected: !prefs.bodyweightOnly && prefs.equipment.indexOf(modelData.value) >= 0
                        action: function () { prefs.toggleEquipment(modelData.value) }
                    }
                }
            }
            Item { width: 1; height: 1 }
            OnbChoiceTile {
                width: page.bodyWidth
                label: Tr.t("onboarding.equip_bodyweight")
                emoji: "🤸"
                selected: prefs.bodyweightOnly
                action: function () { prefs.chooseBodyweightOnly() }
            }
        }
    }
}
