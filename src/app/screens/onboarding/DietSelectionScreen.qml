import QtQuick
import Nalvo

OnbScaffold {
    id: page
    property string choice: ""
    progress: 0.66
    eyebrow: Tr.t("onboarding.chapter_about")
    title: Tr.t("onboarding.diet_title")
    buttonLabel: Tr.t("common.next")
    buttonEnabled: choice !== ""
    buttonAction: function () { Onb.saveDiet(page.choice) }

    Item { width: 1; height: 12 }
    OnbChoiceList {
        width: page.bodyWidth
        selected: page.choice
        choose: function (v) { page.choice = v }
        options: [{ emoji: "🍗", label: "onboarding.diet_classic", value: "classic" },
                  { emoji: "🥩", label: "onboarding.diet_keto", value: "keto" },
                  { emoji: "🐟", label: "onboarding.diet_pescatarian", value: "pescatarian" },
                  { emoji: "🥕", label: "onboarding.diet_vegetarian", value: "vegetarian" },
                  { emoji: "🌱", label: "onboarding.diet_vegan", value: "vegan" }]
    }
}
