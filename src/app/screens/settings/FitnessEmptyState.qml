import QtQuick
import Nalvo 1.0
import "../../widgets/kit"

// A large emoji and a line, centred.
Item {
    property string emoji
    property string text
    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 12
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: parent.parent.emoji
            font.family: "Noto Color Emoji"
            font.pixelSize: 56
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Caption
            text: parent.parent.text
            wrapMode: Text.Wrap
        }
    }
}
