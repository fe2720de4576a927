import QtQuick
import Nalvo

// A coach reply in Markdown: text pieces drawn as Markdown, every code block
// handed to the card hook with the reply's thread id. Rows change in place as
// the reply streams in, so a card keeps what it loaded.
Column {
    id: md
    property string text
    property string threadId
    spacing: 10

    MarkdownBlocks { id: blocks; text: md.text }

    Repeater {
        model: blocks.model
        delegate: Column {
            id: piece
            required property string kind
            required property string text
            required property string info
            width: md.width
            Text {
                width: piece.width
                visible: piece.kind === "text"
                // Natural alignment: each paragraph follows its own script.
                textFormat: Text.MarkdownText
                text: visible ? piece.text : ""
                wrapMode: Text.Wrap
                font.pixelSize: 16
                lineHeight: 1.5
                color: md.Theme.textPrimary
                linkColor: md.Theme.accent
            }
            CardBlockBuilder {
                width: piece.width
                visible: piece.kind === "block"
                info: visible ? piece.info : ""
                payload: visible ? piece.text : ""
                threadId: md.threadId
            }
        }
    }
}
