import QtQuick
import Nalvo

// A small rounded label.
Rectangle {
    id: chip
    property string text
    property color textColor: chip.Theme.textPrimary
    implicitWidth: label.implicitWidth + 14
    implicitHeight: 22
    radius: 11
    color: chip.Theme.surfaceRaised
    border.width: 1
    border.color: chip.Theme.border
    Text {
        id: label
        anchors.centerIn: parent
        text: chip.text
        color: chip.textColor
        font.pixelSize: 11
    }
}
