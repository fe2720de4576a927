import QtQuick
import Nalvo

// A coach persona's round avatar; the sparkle when its picture is missing.
Rectangle {
    id: avatar
    property var assistant: null
    property real size: 38
    width: size
    height: size
    radius: size / 2
    color: avatar.Theme.surfaceRaised
    clip: true

    Image {
        id: picture
        anchors.fill: parent
        source: avatar.assistant ? Onb.asset(avatar.assistant.avatarAsset) : ""
        fillMode: Image.PreserveAspectCrop
        visible: status === Image.Ready
    }
    Text {
        anchors.centerIn: parent
        visible: picture.status !== Image.Ready
        text: "✨"
        font.pixelSize: avatar.size * 0.52
    }
    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: "transparent"
        border.width: 1
        border.color: avatar.Theme.border
    }
}
