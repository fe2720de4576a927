import QtQuick
import Nalvo

OnbScaffold {
    id: page
    property int currentWeight: 70
    property int selectedWeight: currentWeight
    readonly property bool losing: selectedWeight < currentWeight
    progress: 0.46
    eyebrow: Tr.t("onboarding.chapter_about")
    title: Tr.t("onboarding.target_weight_title")
    subtitle: Tr.t("onboarding.customize_subtitle")
    buttonLabel: Tr.t("common.next")
    buttonAction: function () { Onb.saveTargetWeight(page.currentWeight, page.selectedWeight) }

    Item { width: 1; height: 24 }
    Text {
        width: page.bodyWidth
        horizontalAlignment: Text.AlignHCenter
        text: Tr.t(page.losing ? "onboarding.want_lose" : "onboarding.want_gain")
        font.pixelSize: 16
        color: page.Theme.textSecondary
    }
    Text {
        width: page.bodyWidth
        horizontalAlignment: Text.AlignHCenter
        text: page.selectedWeight + " " + Tr.t("common.kg_unit")
        font.pixelSize: 44
        font.weight: Font.ExtraBold
        color: page.Theme.textPrimary
    }
    Item { width: 1; height: 16 }
    // Laid out left to right in every language.
    Item {
        width: page.bodyWidth
        height: 120
        LayoutMirroring.enabled: false
        LayoutMirroring.childrenInherit: true
        ListView {
            id: ruler
            anchors.fill: parent
            orientation: ListView.Horizontal
            boundsBehavior: Flickable.DragAndOvershootBounds
            readonly property real pad: Math.max(0, (width - 24) / 2)
            header: Item { width: ruler.pad; height: 1 }
            footer: Item { width: ruler.pad; height: 1 }
            model: 221
            delegate: Item {
                required property int index
                readonly property int kg: 30 + index
                width: 24
                height: ruler.height
                Rectangle {
                    anchors.centerIn: parent
                    width: 4
                    height: kg % 5 === 0 ? 40 : 24
                    radius: 2
                    color: kg === page.selectedWeight ? page.Theme.accent : page.Theme.divider
                }
            }
            property bool placed: false // scrolls before the first jump are layout, not the user
            onContentXChanged: {
                if (!placed) return
                const w = Onb.rulerWeight(contentX - originX)
                if (w > 0 && w !== page.selectedWeight) page.selectedWeight = w
            }
            Component.onCompleted: Qt.callLater(function () { // qmllint disable type
                ruler.contentX = ruler.originX + Onb.rulerOffset(page.selectedWeight, ruler.contentWidth - ruler.width)
                ruler.placed = true
            })
        }
        Rectangle {
            anchors.centerIn: parent
            width: 20
            height: 80
            radius: 8
            color: Qt.rgba(page.Theme.accent.r, page.Theme.accent.g, page.Theme.accent.b, 0.5)
        }
    }
}
