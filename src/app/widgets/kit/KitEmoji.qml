import QtQuick
import Nalvo

// An emoji in colour: drawn with the emoji font whatever the app font is, so
// it keeps its colour glyph and a line as high as its size. Each emoji is
// drawn once per size and shared (KitEmojiGlyph).
//   KitEmoji { emoji: "🍽️"; size: 24 }
KitEmojiGlyph {
    id: root
    property string emoji
    property int size: 20
    text: Kit.emojiText(root.emoji)
    pixelSize: root.size
    // For a symbol the emoji font lacks, drawn by a text font.
    color: root.Theme.textPrimary
    // Left as a Text's alignment, mirrored in right-to-left layouts.
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignTop
    mirrored: root.LayoutMirroring.enabled
}
