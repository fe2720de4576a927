import QtQuick
import Nalvo

// Emoji, label, and the value with its unit in the card's colour.
AppCard {
    id: card
    property string emoji
    property string label
    property string value
    property string unit
    property color tone

    Column {
        width: card.width - 32
        spacing: 6
        KitEmoji {
            width: parent.width
            emoji: card.emoji
            size: 22
        }
        AppText {
            width: parent.width
            kind: Kit.Caption
            text: card.label
            wrapMode: Text.Wrap
        }
        Row {
            width: parent.width
            spacing: 4
            AppText {
                kind: Kit.Stat
                text: card.value
                color: card.tone
            }
            AppText {
                anchors.baseline: parent.children[0].baseline
                text: card.unit
                color: Qt.rgba(card.tone.r, card.tone.g, card.tone.b, 0.8)
            }
        }
    }
}
