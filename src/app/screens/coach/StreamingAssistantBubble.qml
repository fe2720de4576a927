import QtQuick
import Nalvo

// The reply while it streams in: notes, the text so far and the tool label.
Column {
    id: bubble
    // Straight to the Markdown view's splitter, not copied on the way.
    property alias text: markdown.text
    property string label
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
        id: markdown
        width: bubble.width
        visible: markdown.text !== ""
        threadId: bubble.threadId
        streaming: true
    }
    ToolStatusShimmer {
        objectName: "tool_status_shimmer"
        width: bubble.width
        label: bubble.label
        minVisible: 700
    }
}
