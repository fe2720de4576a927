import QtQuick
import Nalvo

// A coach reply in Markdown: text pieces drawn as Markdown, every code block
// handed to the card hook with the reply's thread id.
Column {
    id: md
    property string text
    property string threadId
    spacing: 10

    MarkdownBlocks { id: blocks; text: md.text }

    Repeater {
        model: blocks.pieces
        delegate: Column {
            id: piece
            required property var modelData
            width: md.width
            Text {
                width: piece.width
                visible: piece.modelData.kind === "text"
                // Natural alignment: each paragraph follows its own script.
                textFormat: Text.MarkdownText
                text: visible ? piece.modelData.text : ""
                wrapMode: Text.Wrap
                font.pixelSize: 16
                lineHeight: 1.5
                color: md.Theme.textPrimary
                linkColor: md.Theme.accent
            }
            CardBlockBuilder {
                width: piece.width
                visible: piece.modelData.kind === "block"
                info: visible ? piece.modelData.info : ""
                payload: visible ? piece.modelData.text : ""
                threadId: md.threadId
            }
        }
    }
}
