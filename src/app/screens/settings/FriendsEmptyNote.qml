import QtQuick
import Nalvo

// A people icon and a short text, centred in the space given.
Item {
    id: note
    property string text
    Column {
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 10
        KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: "👥"; size: 40 }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Caption
            text: note.text
            wrapMode: Text.Wrap
        }
    }
}
