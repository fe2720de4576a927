import QtQuick
import QtQuick.Layouts
import Nalvo

// The active plan: title, weeks and days per week, progress; dates, chips,
// rationale and "New plan" when opened by a tap.
AppCard {
    id: card
    objectName: "planHeaderCard"
    property var header: ({})
    property var onNewPlan: null
    property bool expanded: false
    tapAction: function () { card.expanded = !card.expanded }

    Column {
        width: parent.width
        spacing: 10
        RowLayout {
            width: parent.width
            spacing: 8
            Column {
                Layout.fillWidth: true
                spacing: 2
                AppText { width: parent.width; horizontalAlignment: Text.AlignLeft; kind: Kit.Caption; text: Tr.t("gym.your_plan") }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    kind: Kit.Title
                    wrapMode: Text.Wrap
                    text: card.header.title || ""
                }
                AppText {
                    width: parent.width
                    visible: text.length > 0
                    horizontalAlignment: Text.AlignLeft
                    kind: Kit.Caption
                    text: card.header.subtitle || ""
                }
            }
            KitIcon {
                name: "chevron"
                size: 20
                color: card.Theme.textSecondary
                rotation: card.expanded ? 90 : 0
                Behavior on rotation { NumberAnimation { duration: 200 } }
            }
        }
        RowLayout {
            width: parent.width
            spacing: 10
            Rectangle {
                objectName: "planProgressTrack"
                Layout.fillWidth: true
                height: 8
                radius: 4
                color: card.Theme.track
                Rectangle {
                    objectName: "planProgressFill"
                    // Anchored, not placed at x 0, so the fill starts on the reading side.
                    anchors.left: parent.left
                    width: parent.width * (card.header.progress || 0)
                    height: parent.height
                    radius: 4
                    color: card.Theme.accent
                }
            }
            AppText { kind: Kit.Caption; text: card.header.progressText || "" }
        }
        Column {
            width: parent.width
            visible: card.expanded
            spacing: 10
            Row {
                visible: (card.header.dates || "").length > 0
                spacing: 6
                KitEmoji { emoji: "📅"; size: 14 }
                AppText { kind: Kit.Caption; text: card.header.dates || "" }
            }
            Flow {
                width: parent.width
                spacing: 6
                Repeater {
                    model: card.header.chips || []
                    delegate: Rectangle {
                        id: chip
                        required property string modelData
                        width: chipText.implicitWidth + 20
                        height: 26
                        radius: 13
                        color: card.Theme.inputFill
                        AppText { id: chipText; anchors.centerIn: parent; kind: Kit.Caption; text: chip.modelData }
                    }
                }
            }
            AppText {
                width: parent.width
                visible: text.length > 0
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                kind: Kit.Body
                text: card.header.rationale || ""
            }
            PlanOptionButton {
                objectName: "headerNewPlan"
                width: parent.width
                height: 44
                emoji: "➕"
                label: Tr.t("plan.new_plan")
                tapAction: function () { if (card.onNewPlan) card.onNewPlan() }
            }
        }
    }
}
