import QtQuick
import Nalvo

OnbScaffold {
    id: page
    property string choice: ""
    progress: 0.16
    eyebrow: Tr.t("onboarding.chapter_about")
    title: Tr.t("onboarding.workout_freq_title")
    subtitle: Tr.t("onboarding.customize_subtitle")
    buttonLabel: Tr.t("common.next")
    buttonEnabled: choice !== ""
    buttonAction: function () { Onb.saveActivityLevel(page.choice) }

    Item { width: 1; height: 12 }
    Repeater {
        model: [{ value: "0", key: "onboarding.workout_none", icon: "🛋️" },
                { value: "1-2", key: "onboarding.workout_light", icon: "🚶" },
                { value: "3-5", key: "onboarding.workout_regular", icon: "🏋️" },
                { value: "+6", key: "onboarding.workout_pro", icon: "🏅" }]
        delegate: Column {
            required property var modelData
            required property int index
            width: page.bodyWidth
            bottomPadding: 12
            OnbReveal {
                width: parent.width
                height: tile.height
                delay: index * 140
                OnbChoiceTile {
                    id: tile
                    label: Tr.t(modelData.key)
                    subtitle: modelData.value
                    emoji: modelData.icon
                    selected: page.choice === modelData.value
                    action: function () { page.choice = modelData.value }
                }
            }
        }
    }
}
