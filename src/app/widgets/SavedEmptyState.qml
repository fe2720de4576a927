import QtQuick
import Nalvo

// An empty list of the saved meals sheet: a large symbol over a line of text.
Column {
    id: empty
    property string symbol
    property bool crossed: false
    property string text
    spacing: 12
    width: 280
    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 48
        height: 48
        KitEmoji { anchors.centerIn: parent; emoji: empty.symbol; size: 40; opacity: 0.6 }
        Rectangle { // the stroke across the search symbol
            visible: empty.crossed
            anchors.centerIn: parent
            width: 56
            height: 3
            radius: 1.5
            rotation: -45
            color: empty.Theme.textSecondary
        }
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: empty.text
        font.pixelSize: 15
        color: empty.Theme.textSecondary
        wrapMode: Text.Wrap
    }
}
