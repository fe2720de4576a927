import QtQuick
import Nalvo

// The user's message in the coach chat preview: a bubble at the start side.
Item {
    id: ub
    property string text
    width: parent ? parent.width : 0
    height: ubText.implicitHeight + 22
    Rectangle {
        anchors.left: parent.left
        width: Math.min(ubText.implicitWidth, ub.width * 0.8 - 28) + 28
        height: parent.height
        radius: 18
        color: ub.Theme.surfaceRaised
        Text {
            id: ubText
            x: 14
            y: 11
            width: Math.min(implicitWidth, ub.width * 0.8 - 28)
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            text: ub.text
            font.pixelSize: 15
            lineHeight: 1.4
            color: ub.Theme.textPrimary
        }
    }
}
