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
        // Today (after 30 cells) at the leading edge.
        Component.onCompleted: strip.positionViewAtIndex(30, ListView.Beginning)
        delegate: PressableScale {
            id: cell
            required property var modelData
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
