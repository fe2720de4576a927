import QtQuick
import Nalvo

// A hero figure of the analytics tab: the emoji on a tint of the tile's
// colour, the value, its unit and the label under it.
AppCard {
    id: tile
    property string emoji
    property string value
    property string unit
    property string label
    property color tint: tile.Theme.accent

    horizontalPadding: 12
    verticalPadding: 14
    implicitHeight: column.implicitHeight + 2 * verticalPadding

    Column {
        id: column
        width: tile.width - 2 * tile.horizontalPadding
        spacing: 2
        Rectangle {
            width: 34
            height: 34
            radius: 10
            color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.14)
            KitEmoji {
                anchors.centerIn: parent
                emoji: tile.emoji
                size: 18
            }
        }
        Item { width: 1; height: 8 }
        AppText {
            width: parent.width
            kind: Kit.Stat
            text: tile.value
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        AppText {
            width: parent.width
            kind: Kit.Caption
            text: tile.unit
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
        AppText {
            width: parent.width
            kind: Kit.Caption
            font.weight: Font.Bold
            text: tile.label
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
        }
    }
}
