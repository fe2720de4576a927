import QtQuick
import Nalvo

GuideDemoStage {
    id: demo
    height: 124
    Rectangle {
        id: tile
        anchors.centerIn: parent
        width: 92
        height: 92
        radius: 16
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(demo.Theme.accent.r, demo.Theme.accent.g, demo.Theme.accent.b, 0.25) }
            GradientStop { position: 1; color: Qt.rgba(demo.Theme.accent.r, demo.Theme.accent.g, demo.Theme.accent.b, 0.08) }
        }
        Text { anchors.centerIn: parent; text: "🍔"; font.pixelSize: 40 }
    }
    Repeater {
        model: ["❤️", "🔥", "😋"]
        delegate: Text {
            id: emoji
            required property string modelData
            required property int index
            readonly property var f: GuideDemoMath.reactionFloatValue(index, demo.t)
            LayoutMirroring.enabled: false // left, centre, right in both directions
            visible: f.visible
            text: modelData
            font.pixelSize: 24
            x: demo.width / 2 - width / 2 + f.dx
            y: demo.height / 2 - height / 2 + f.dy
            scale: f.scale
            opacity: f.opacity
        }
    }
}
