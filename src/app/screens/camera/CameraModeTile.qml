import QtQuick
import Nalvo

// One of the two road tiles under the camera picture.
PressableScale {
    id: tile
    property string emoji
    property string label
    property bool selected: false
    width: 150
    height: 64
    opacity: enabled ? 1 : 0.5
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: tile.selected ? "white" : Qt.rgba(1, 1, 1, 0.15)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.4)
        Column {
            anchors.centerIn: parent
            spacing: 4
            KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: tile.emoji; size: 20 }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: tile.label
                color: tile.selected ? "black" : "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
    }
}
