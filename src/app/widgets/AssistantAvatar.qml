import QtQuick
import Nalvo

// A coach persona's round avatar; the sparkle when its picture is missing.
Rectangle {
    id: avatar
    objectName: "coachAvatar"
    property var assistant: null
    property real size: 38
    property real sparkleSize: size * 0.52
    property real borderWidth: 1
    readonly property bool showsPicture: picture.ready
    width: size
    height: size
    radius: size / 2
    color: avatar.Theme.surfaceRaised

    CircleImage {
        id: picture
        anchors.fill: parent
        source: avatar.assistant ? Onb.asset(avatar.assistant.avatarAsset) : ""
        visible: ready
    }
    Text {
        anchors.centerIn: parent
        visible: !picture.ready
        text: "✨"
        font.pixelSize: avatar.sparkleSize
    }
    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: "transparent"
        border.width: avatar.borderWidth
        border.color: avatar.Theme.border
    }
}
