import QtQuick
import Nalvo

// A small rounded label of a workout row, with an optional emoji before it.
// The emoji is an item of its own: it stands on the side where the app's
// language starts, whatever script the label is in.
Rectangle {
    id: chip
    property alias text: label.text
    property string emoji
    implicitWidth: row.implicitWidth + 16
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: chip.Theme.background
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        KitEmoji {
            visible: chip.emoji !== ""
            anchors.verticalCenter: parent.verticalCenter
            emoji: chip.emoji
            size: 12
        }
        Text {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 12
            color: chip.Theme.textPrimary
        }
    }
}
