import QtQuick
import Nalvo

// How tough an exercise felt: filled with its colour while chosen.
PressableScale {
    id: chip
    property string label
    property string emoji
    property color tone
    property bool selected: false

    implicitWidth: 100
    implicitHeight: 64

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: chip.selected ? Qt.rgba(chip.tone.r, chip.tone.g, chip.tone.b, 0.14) : chip.Theme.surface
        border.color: chip.selected ? chip.tone : chip.Theme.border
        border.width: chip.selected ? 1.4 : 0.6
        Behavior on color { ColorAnimation { duration: 160 } }
    }
    Column {
        anchors.centerIn: parent
        spacing: 2
        KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: chip.emoji; size: 20 }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            color: chip.selected ? chip.tone : chip.Theme.textPrimary
            font.weight: chip.selected ? Font.Bold : Font.Normal
            text: chip.label
        }
    }
}
