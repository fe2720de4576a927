import QtQuick
import Nalvo

// The reply while it streams in: notes, the text so far and the tool label.
Column {
    id: bubble
    property string text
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
        width: bubble.width
        visible: bubble.text !== ""
        text: bubble.text
        threadId: bubble.threadId
    }
    ToolStatusShimmer {
        objectName: "tool_status_shimmer"
        width: bubble.width
        label: bubble.label
        minVisible: 700
    }
}
