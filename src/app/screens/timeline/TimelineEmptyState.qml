import QtQuick
import Nalvo

// Centred: a circle with an icon, a title and a text below it.
Item {
    id: empty
    property string emoji
    property string title
    property string text
    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -60
        width: parent.width - 64
        spacing: 12
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 88
            height: 88
            radius: 44
            color: empty.Theme.surface
            KitEmoji { anchors.centerIn: parent; emoji: empty.emoji; size: 36 }
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Title
            text: empty.title
            wrapMode: Text.Wrap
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
