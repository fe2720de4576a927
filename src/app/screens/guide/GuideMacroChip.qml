import QtQuick
import Nalvo

// A small bordered chip: an emoji and a value.
Rectangle {
    id: chip
    property string emoji
    property string value
    width: label.implicitWidth + 14
    height: 24
    radius: 12
    color: "transparent"
    border.width: 1
    border.color: chip.Theme.border
    Text {
        id: label
        anchors.centerIn: parent
        text: chip.emoji + " " + chip.value
        color: chip.Theme.textPrimary
        font.pixelSize: 12
    }
}
