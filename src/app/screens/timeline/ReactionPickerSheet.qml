import QtQuick
import Nalvo

// The 24 emojis, 6 a row; a tap closes the sheet with the chosen emoji.
Column {
    id: picker
    objectName: "reactionPicker"
    property int routeId
    property var emojis: []
    readonly property real cell: (width - 5 * 12) / 6
    width: parent ? parent.width : 358
    spacing: 0

    SheetHeader { width: parent.width; title: Tr.t("timeline.reactToPost") }
    Grid {
        columns: 6
        spacing: 12
        Repeater {
            model: picker.emojis
            delegate: PressableScale {
                id: cell
                required property string modelData
                objectName: "emoji-" + modelData
                width: picker.cell
                height: picker.cell
                tapAction: function () { Nav.close(picker.routeId, cell.modelData) }
                Rectangle {
                    width: cell.width
                    height: cell.height
                    radius: 12
                    color: cell.Theme.surfaceRaised
                    KitEmoji { anchors.centerIn: parent; emoji: cell.modelData; size: 26 }
                }
            }
        }
    }
}
