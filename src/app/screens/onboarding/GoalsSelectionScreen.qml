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
        options: [{ icon: "tshirt", label: "onboarding.goal_fashion", value: "fashion" },
                  { icon: "heart", label: "onboarding.goal_confidence", value: "confidence" },
                  { icon: "child", label: "onboarding.goal_role_model", value: "role_model" },
                  { icon: "dumbbell", label: "onboarding.goal_fitness", value: "fitness" },
                  { icon: "heartbeat", label: "onboarding.goal_health", value: "health" }]
    }
}
