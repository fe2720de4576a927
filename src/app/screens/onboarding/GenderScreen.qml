import QtQuick
import Nalvo

OnbScaffold {
    id: page
    property string choice: ""
    progress: 0.10
    eyebrow: Tr.t("onboarding.chapter_about")
    title: Tr.t("onboarding.select_gender")
    subtitle: Tr.t("onboarding.customize_subtitle")
    buttonLabel: Tr.t("common.next")
    buttonEnabled: choice !== ""
    buttonAction: function () { Onb.saveGender(page.choice) }

    Item { width: 1; height: 12 }
    Repeater {
        model: [{ key: "gender.male", emoji: "♂️" }, { key: "gender.female", emoji: "♀️" }]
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
                    objectName: modelData.key
                    label: Tr.t(modelData.key)
                    emoji: modelData.emoji
                    selected: page.choice === modelData.key
                    action: function () { page.choice = modelData.key }
                }
            }
        }
    }
}
