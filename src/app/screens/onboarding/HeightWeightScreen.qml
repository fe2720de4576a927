import QtQuick
import Nalvo

OnbScaffold {
    id: page
    property int height_: -1
    property int weight: -1
    readonly property var heights: Array.from({ length: 80 }, function (_, i) { return 120 + i })
    readonly property var weights: Array.from({ length: 200 }, function (_, i) { return 30 + i })
    progress: 0.34
    eyebrow: Tr.t("onboarding.chapter_about")
    title: Tr.t("onboarding.height_weight")
    subtitle: Tr.t("onboarding.customize_subtitle")
    buttonLabel: Tr.t("common.next")
    buttonEnabled: height_ >= 0 && weight >= 0
    buttonAction: function () { Onb.saveHeightWeight(page.height_, page.weight) }

    Item { width: 1; height: 16 }
    Row {
        width: page.bodyWidth
        Repeater {
            model: [{ key: "onboarding.height_label", list: page.heights, unit: "common.cm", height: true },
                    { key: "onboarding.weight_label", list: page.weights, unit: "common.kg_unit", height: false }]
            Column {
                required property var modelData
                width: page.bodyWidth / 2
                spacing: 8
                AppText {
                    width: parent.width
                    kind: Kit.Title
                    horizontalAlignment: Text.AlignHCenter
                    text: Tr.t(modelData.key)
                }
                OnbWheel {
                    objectName: modelData.height ? "heightWheel" : "weightWheel"
                    width: parent.width
                    height: 300
                    labels: modelData.list.map(function (v) { return v + " " + Tr.t(modelData.unit) })
                    chosen: modelData.list.indexOf(modelData.height ? page.height_ : page.weight)
                    choose: function (i) {
                        if (modelData.height) page.height_ = modelData.list[i]
                        else page.weight = modelData.list[i]
                    }
                }
            }
        }
    }
}
