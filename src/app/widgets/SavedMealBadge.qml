import QtQuick
import Nalvo

// One figure of a saved meal or group card: an emoji and a plain number.
Rectangle {
    id: badge
    property string emoji
    property string value
    implicitWidth: row.implicitWidth + 12
    implicitHeight: 24
    radius: 8
    color: badge.Theme.surfaceRaised
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 3
        KitEmoji { emoji: badge.emoji; size: 11; anchors.verticalCenter: parent.verticalCenter }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.value
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: badge.Theme.textPrimary
        }
    }
}
