import QtQuick
import Nalvo

// The later days a day can swap with; a tap answers that day's key.
PlanSheetFrame {
    id: sheet
    objectName: "swapDaySheet"
    property var candidates: []
    title: Tr.t("gym.swap_day_title")
    ListView {
        width: parent.width
        height: Math.min(contentHeight, 380)
        clip: true
        interactive: contentHeight > height
        model: sheet.candidates
        delegate: PressableScale {
            id: candidate
            required property var modelData
            width: ListView.view.width
            height: 60
            tapAction: function () { Nav.close(sheet.routeId, candidate.modelData.dayKey) }
            Row {
                anchors.fill: parent
                spacing: 12
                KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: candidate.modelData.emoji; size: 22 }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 22 - 24 - 24
                    AppText { width: parent.width; horizontalAlignment: Text.AlignLeft; font.weight: Font.DemiBold; text: candidate.modelData.line }
                    AppText {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        kind: Kit.Caption
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        text: candidate.modelData.title
                    }
                }
                Text { anchors.verticalCenter: parent.verticalCenter; text: "⇅"; font.pixelSize: 18; color: sheet.Theme.textSecondary }
            }
        }
    }
}
