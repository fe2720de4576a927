import QtQuick
import QtQuick.Window
import Nalvo

// Who reacted with what, in the order of the meal's reactions; at most half
// the screen high, scrolling beyond.
Column {
    id: details
    objectName: "reactionDetails"
    property int routeId
    property KeyedMapModel rows
    width: parent ? parent.width : 358

    SheetHeader { width: parent.width; title: Tr.t("timeline.reactions") }
    ListView {
        width: parent.width
        height: Math.min(contentHeight, (details.Window.height > 0 ? details.Window.height : 844) / 2)
        interactive: contentHeight > height
        clip: true
        spacing: 6
        model: details.rows
        delegate: Row {
            id: entry
            required property var row
            width: ListView.view.width
            height: 52
            spacing: 12
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                radius: 20
                color: entry.Theme.surfaceRaised
                KitEmoji { anchors.centerIn: parent; emoji: entry.row.avatar; size: 20 }
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: entry.width - 40 - 40 - 24
                kind: Kit.Section
                text: entry.row.known ? entry.row.name : Tr.t("timeline.user")
                elide: Text.ElideRight
            }
            KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: entry.row.emoji; size: 24 }
        }
    }
}
