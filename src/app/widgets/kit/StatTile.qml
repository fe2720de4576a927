import QtQuick
import Nalvo

// A statistic on a card: emoji, value and label, aligned to the start edge.
AppCard {
    id: tile
    property string emoji
    property string value
    property string label
    property color valueColor: "transparent"   // transparent: the primary text colour

    horizontalPadding: 12
    verticalPadding: 16
    radius: 20
    implicitWidth: 160

    Column {
        width: parent.width
        KitEmoji {
            width: parent.width
            emoji: tile.emoji
            size: 20
        }
        Item { width: 1; height: 8 }
        AppText {
            width: parent.width
            kind: Kit.Stat
            text: tile.value
            color: tile.valueColor.a > 0 ? tile.valueColor : tile.Theme.textPrimary
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Item { width: 1; height: 2 }
        AppText {
            width: parent.width
            kind: Kit.Caption
            text: tile.label
            wrapMode: Text.Wrap
        }
    }
}
