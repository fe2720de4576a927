import QtQuick
import Nalvo 1.0

// A coach persona's round avatar; the sparkle when its picture is missing.
Rectangle {
    id: avatar
    property var assistant: null
    property real size: 38
    readonly property var colors: Kit.appColors(this, parent, ThemeController.isDarkMode)
    width: size
    height: size
    radius: size / 2
    color: colors.surfaceRaised
    clip: true

    Image {
        id: picture
        anchors.fill: parent
        source: avatar.assistant ? "qrc:/" + avatar.assistant.avatarAsset : ""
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
        border.color: avatar.colors.border
    }
}
