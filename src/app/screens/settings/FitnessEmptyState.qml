import QtQuick
import Nalvo

// A large emoji and a line, centred.
Item {
    id: empty
    property string emoji
    property string text
    Column {
        anchors.centerIn: parent
        width: parent.width
        spacing: 12
        KitEmoji {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            emoji: empty.emoji
            size: 56
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Caption
            text: empty.text
            wrapMode: Text.Wrap
        }
    }
}
