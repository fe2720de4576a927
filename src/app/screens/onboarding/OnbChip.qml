import QtQuick
import Nalvo

// A pill on the accent tint: an optional emoji and a text.
Rectangle {
    id: chip
    property string text
    property string emoji: ""
    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 12
    radius: height / 2
    color: Qt.tint(chip.Theme.surface, Qt.rgba(chip.Theme.accent.r, chip.Theme.accent.g, chip.Theme.accent.b, 0.10))
    border.width: 1
    border.color: Qt.rgba(chip.Theme.accent.r, chip.Theme.accent.g, chip.Theme.accent.b, 0.30)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        KitEmoji {
            visible: chip.emoji !== ""
            anchors.verticalCenter: parent.verticalCenter
            emoji: chip.emoji
            size: 13
        }
        Text {
            text: chip.text
            font.pointSize: Kit.pointSize(13)
            font.weight: Font.DemiBold
            color: chip.Theme.textPrimary
        }
    }
}
