import QtQuick
import Nalvo

// An exercise picture, "🏋️" while it loads, when it fails or when there is none.
Rectangle {
    id: thumb
    property string source
    property real size: 28
    width: size
    height: size
    radius: 6
    clip: true
    color: thumb.Theme.surfaceRaised
    Image {
        id: img
        anchors.fill: parent
        source: thumb.source
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
    KitEmoji {
        anchors.centerIn: parent
        visible: img.status !== Image.Ready
        emoji: "🏋️"
        size: Math.round(thumb.size * 0.55)
    }
}
