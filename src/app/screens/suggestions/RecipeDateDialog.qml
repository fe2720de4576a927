import QtQuick
import Nalvo

// The day to log on: 30 days back to 3 ahead, today at the leading edge.
RecipeDialogFrame {
    id: dialog
    objectName: "recipeDateDialog"
    property int routeId
    property var days: []
    property string selected
    title: Tr.t("suggestions.selectDate")

    ListView {
        id: strip
        objectName: "dateStrip"
        width: parent.width
        height: 84
        orientation: ListView.Horizontal
        spacing: 4
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Whole cells across, and a scroll rests on a whole cell, so no day
        // name is cut at either edge.
        snapMode: ListView.SnapToItem
        readonly property int across: Math.max(1, Math.floor((width + spacing) / 52))
        readonly property real cellWidth: (width + spacing) / across - spacing
        model: dialog.days
        // Today (after 30 cells) at the leading edge, and the chosen day in
        // view. The dialog is sized after it is made, and a place taken then
        // is lost, so the strip is placed again as its width and its days
        // change, until the user scrolls it.
        property bool scrolledByUser: false
        onMovementStarted: scrolledByUser = true
        // Placed after the change, once the cells' widths follow the strip's.
        onWidthChanged: placeSoon.restart()
        onCountChanged: placeSoon.restart()
        Component.onCompleted: placeSoon.restart()
        Timer {
            id: placeSoon
            interval: 0
            onTriggered: {
                if (strip.scrolledByUser || strip.count === 0 || strip.width <= 0) return
                strip.forceLayout()
                strip.positionViewAtIndex(Math.min(30, strip.count - 1), ListView.Beginning)
                const chosen = dialog.days.findIndex(day => day.key === dialog.selected)
                if (chosen >= 0) strip.positionViewAtIndex(chosen, ListView.Contain)
            }
        }
        delegate: PressableScale {
            id: cell
            required property var modelData
            objectName: "dateCell_" + modelData.key
            readonly property bool chosen: modelData.key === dialog.selected
            width: strip.cellWidth
            height: 84
            tapAction: function () { dialog.selected = cell.modelData.key }
            Column {
                anchors.centerIn: parent
                spacing: 6
                AppText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: cell.width
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    kind: Kit.Caption
                    font.weight: cell.modelData.isToday || cell.chosen ? Font.Bold : Font.Normal
                    text: cell.modelData.weekday
                }
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 38
                    height: 38
                    radius: 19
                    color: cell.modelData.isToday ? dialog.Theme.accent : "transparent"
                    border.width: cell.chosen && !cell.modelData.isToday ? 2 : 0
                    border.color: dialog.Theme.accent
                    Text {
                        anchors.centerIn: parent
                        color: cell.modelData.isToday ? "white" : dialog.Theme.textPrimary
                        font.pixelSize: 15
                        font.weight: cell.modelData.isToday || cell.chosen ? Font.Bold : Font.Normal
                        text: cell.modelData.day
                    }
                }
            }
        }
    }
    PrimaryButton {
        objectName: "dialogNext"
        width: parent.width
        label: Tr.t("common.next")
        pressAction: function () { Nav.close(dialog.routeId, dialog.selected) }
    }
}
