import QtQuick
import Nalvo

// The user's message at the start edge of the screen.
Item {
    id: bubble
    property string text
    property real maxWidth: 300
    implicitHeight: box.height
    implicitWidth: parent ? parent.width : 390

    Rectangle {
        id: box
        anchors.left: parent.left
        width: Math.min(bubble.maxWidth, label.implicitWidth + 28)
        height: label.implicitHeight + 20
        radius: 20
        color: bubble.Theme.dark ? "#2C3440" : "#E9EEF5"
        Text {
            id: label
            x: 14
            y: 10
            width: Math.min(bubble.maxWidth - 28, implicitWidth)
            text: bubble.text // natural alignment: the text's own script
            wrapMode: Text.Wrap
            font.pointSize: Kit.pointSize(15.5)
            lineHeight: 1.4
            color: bubble.Theme.textPrimary
        }
    }
}
