import QtQuick
import Nalvo

OnbScaffold {
    id: page
    property string choice: ""
    progress: 0.70
    eyebrow: Tr.t("onboarding.chapter_about")
    title: Tr.t("onboarding.goal_title")
    buttonLabel: Tr.t("common.next")
    buttonEnabled: choice !== ""
    buttonAction: function () { Onb.saveGoal(page.choice) }

    Item { width: 1; height: 12 }
    OnbChoiceList {
        width: page.bodyWidth
        selected: page.choice
        choose: function (v) { page.choice = v }
        options: [{ emoji: "👕", label: "onboarding.goal_fashion", value: "fashion" },
                  { emoji: "🤍", label: "onboarding.goal_confidence", value: "confidence" },
                  { emoji: "🧒", label: "onboarding.goal_role_model", value: "role_model" },
                  { emoji: "🏋️", label: "onboarding.goal_fitness", value: "fitness" },
                  { emoji: "💓", label: "onboarding.goal_health", value: "health" }]
    }
}
