import QtQuick
import Nalvo

// The rounded icon tile at the start of a settings row.
Rectangle {
    property string icon
    property color tint: "black"
    implicitWidth: 34
    implicitHeight: 34
    radius: 12
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)
    KitEmoji {
        anchors.centerIn: parent
        emoji: parent.icon
        size: 19
    }
}
