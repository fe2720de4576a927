import QtQuick
import Nalvo

// A coach reply in Markdown: text pieces drawn as Markdown one block each,
// every code block handed to the card hook with the reply's thread id. Rows
// change in place as the reply streams in, so only the growing block is laid
// out again and a card keeps what it loaded.
Column {
    id: md
    // Held by the splitter alone: a string property declared here would keep
    // a copy of the whole reply in the script heap at every piece, and those
    // copies are what set the collector off while a long reply streams.
    property alias text: blocks.text
    property string threadId
    // A reply still streaming: its cards are made between frames.
    property bool streaming: false
    // The gap one Markdown text puts between its blocks, kept between the
    // blocks drawn apart so the reply looks as one text.
    readonly property real blockGap: gapTwo.implicitHeight - 2 * gapOne.implicitHeight

    MarkdownBlocks { id: blocks; text: md.text }

    Text {
        id: gapOne
        visible: false
        width: md.width
        wrapMode: Text.Wrap
        textFormat: Text.MarkdownText
        font.pixelSize: 16
        lineHeight: 1.5
        text: "A"
    }
    Text {
        id: gapTwo
        visible: false
        width: md.width
        wrapMode: Text.Wrap
        textFormat: Text.MarkdownText
        font.pixelSize: 16
        lineHeight: 1.5
        text: "A\n\nA"
    }

    Repeater {
        model: blocks.model
        delegate: Column {
            id: piece
            required property int index
            required property string kind
            required property string text
            required property string info
            required property bool joined
            width: md.width
            topPadding: piece.index === 0 ? 0 : piece.joined ? md.blockGap : 10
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
            Loader {
                width: piece.width
                active: piece.kind === "block"
                visible: active
                sourceComponent: CardBlockBuilder {
                    info: piece.info
                    payload: piece.text
                    threadId: md.threadId
                    incremental: md.streaming
                }
            }
        }
    }
}
