import QtQuick
import Nalvo

// A stored reply of the coach: memory notes, then the Markdown text.
Column {
    id: bubble
    property string text
    property string threadId
    property var notes: []
    spacing: 6

    Repeater {
        model: bubble.notes
        delegate: MemorySavedNote {
            required property string modelData
            width: bubble.width
            text: modelData
        }
    }
    AssistantMarkdown {
        width: bubble.width
        text: bubble.text
        threadId: bubble.threadId
    }
}
