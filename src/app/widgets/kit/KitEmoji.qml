import QtQuick
import Nalvo

// An emoji in colour: drawn with the emoji font whatever the app font is, so
// it keeps its colour glyph and a line as high as its size.
//   KitEmoji { emoji: "🍽️"; size: 24 }
Text {
    id: root
    property string emoji
    property int size: 20
    text: Kit.emojiText(root.emoji)
    font.family: "Noto Color Emoji"
    font.pixelSize: root.size
    // For a symbol the emoji font lacks, drawn by a text font.
    color: root.Theme.textPrimary
    // Set explicitly so that right-to-left layouts mirror it.
    horizontalAlignment: Text.AlignLeft
}
