import QtQuick
import Qt5Compat.GraphicalEffects
import Nalvo

// The blurred backdrop of a frosted panel: the part of `backdrop` behind
// `panel`, blurred and cut to the panel's rounded outline. Loaded only on
// renderers with shader effects.
Item {
    id: blur
    required property Item backdrop
    required property Item panel
    property real radius: 16
    property real sigma: 20

    ShaderEffectSource {
        id: source
        anchors.fill: parent
        visible: false
        sourceItem: blur.backdrop
        live: true
        sourceRect: {
            // Re-evaluated when the panel moves or resizes.
            const _ = [blur.panel.x, blur.panel.y, blur.width, blur.height]
            const p = blur.mapToItem(blur.backdrop, 0, 0)
            return Qt.rect(p.x, p.y, blur.width, blur.height)
        }
    }
    FastBlur {
        id: blurred
        anchors.fill: parent
        source: source
        radius: blur.sigma * 2.5
        visible: false
    }
    Rectangle {
        id: mask
        anchors.fill: parent
        radius: blur.radius
        visible: false
    }
    OpacityMask {
        anchors.fill: parent
        source: blurred
        maskSource: mask
    }
}
