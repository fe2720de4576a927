import QtQuick
import Nalvo

// One macro of a meal row: its emoji and grams on a pill of its tint.
Rectangle {
    id: chip
    property string emoji
    property int value
    property color tint
    implicitWidth: chipRow.implicitWidth + 16
    implicitHeight: 26
    radius: 13
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.10)
    Row {
        id: chipRow
        anchors.centerIn: parent
        spacing: 4
        KitEmoji {
            anchors.verticalCenter: parent.verticalCenter
            emoji: chip.emoji
            size: 14
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.value + "g"
            font.pixelSize: 12
            font.weight: Font.Medium
            color: chip.tint
        }
    }
}
