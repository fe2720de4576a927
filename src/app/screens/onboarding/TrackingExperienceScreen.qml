import QtQuick
import Nalvo

OnbScaffold {
    id: page
    property string choice: "" // the answer's text as shown
    progress: 0.22
    eyebrow: Tr.t("onboarding.chapter_about")
    title: Tr.t("onboarding.tracking_title")
    buttonLabel: Tr.t("common.next")
    buttonEnabled: choice !== ""
    buttonAction: function () { Onb.saveTrackingExperience(page.choice) }

    Item { width: 1; height: 12 }
    Repeater {
        model: [{ key: "common.no", emoji: "👎" }, { key: "common.yes", emoji: "👍" }]
        delegate: Column {
            required property var modelData
            required property int index
            width: page.bodyWidth
            topPadding: 12
            OnbReveal {
                width: parent.width
                height: tile.height
                delay: index * 70
                OnbChoiceTile {
                    id: tile
                    label: Tr.t(modelData.key)
                    emoji: modelData.emoji
                    selected: page.choice === Tr.t(modelData.key)
                    action: function () { page.choice = Tr.t(modelData.key) }
                }
            }
        }
    }
}
