import QtQuick
import Nalvo

// A coach persona's round avatar; the sparkle when its picture is missing.
Rectangle {
    id: avatar
    property var assistant: null
    property real size: 38
    property real sparkleSize: size * 0.52
    property real borderWidth: 1
    width: size
    height: size
    radius: size / 2
    color: avatar.Theme.surfaceRaised

    // The picture cut to the circle.
    Canvas {
        id: picture
        property bool ready: false
        readonly property url source: avatar.assistant ? Onb.asset(avatar.assistant.avatarAsset) : ""
        anchors.fill: parent
        visible: ready
        onSourceChanged: {
            ready = String(source) !== "" && isImageLoaded(source)
            if (String(source) !== "" && !ready) loadImage(source)
            requestPaint()
        }
        onImageLoaded: {
            ready = String(source) !== "" && isImageLoaded(source)
            requestPaint()
        }
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            if (!ready) return
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, Math.min(width, height) / 2, 0, 2 * Math.PI)
            ctx.closePath()
            ctx.clip()
            ctx.drawImage(source, 0, 0, width, height)
        }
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
