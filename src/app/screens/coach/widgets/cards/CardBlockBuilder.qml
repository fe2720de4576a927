import QtQuick
import Nalvo

// The one hook every fenced or indented block of a reply goes through:
// `info` is the block's info string, `payload` its text. Cards for the kinds
// a reply carries replace the panel here; until then every block shows as
// code on a surface-coloured panel.
Rectangle {
    id: block
    property string info
    property string payload
    property string threadId
    implicitWidth: parent ? parent.width : 300
    implicitHeight: code.implicitHeight + 24
    radius: 10
    color: block.Theme.surfaceRaised

    Text {
        id: code
        x: 12
        y: 12
        width: block.width - 24
        // Code reads left to right in either language.
        LayoutMirroring.enabled: false
        horizontalAlignment: Text.AlignLeft
        textFormat: Text.PlainText
        text: block.payload
        wrapMode: Text.WrapAnywhere
        font.family: "monospace"
        font.pointSize: Kit.pointSize(13.5)
        color: block.Theme.textPrimary
    }
}
