import QtQuick
import Nalvo

// The fill of a frosted panel. Where the renderer can blur and a `backdrop`
// is given, the blurred backdrop under the translucent `fill`; elsewhere
// (the software renderer, no backdrop) `fill` made solid, so that the text of
// the page behind never shows through the panel's own labels.
Item {
    id: root
    property Item backdrop: null
    property Item panel: null
    property real radius: 16
    property real sigma: 20
    property color fill: root.Theme.glassFill
    property color borderColor: root.Theme.glassBorder
    property real borderWidth: 1
    readonly property bool blurs: root.backdrop !== null && root.panel !== null
                                  && GraphicsInfo.api !== GraphicsInfo.Software

    // Loaded by address, not as an inline type, so that the graphical
    // effects module loads only where something blurs (not at start-up).
    Loader {
        id: blur
        anchors.fill: parent
        function update() {
            if (root.blurs)
                setSource("KitBackdropBlur.qml", { backdrop: root.backdrop, panel: root.panel,
                                                   radius: root.radius, sigma: root.sigma })
            else
                source = ""
        }
        Component.onCompleted: update()
        Connections {
            target: root
            function onBlursChanged() { blur.update() }
        }
        Binding { target: blur.item; property: "backdrop"; value: root.backdrop; when: root.blurs }
        Binding { target: blur.item; property: "panel"; value: root.panel; when: root.blurs }
        Binding { target: blur.item; property: "radius"; value: root.radius }
        Binding { target: blur.item; property: "sigma"; value: root.sigma }
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.blurs ? root.fill : Qt.rgba(root.fill.r, root.fill.g, root.fill.b, 1)
        border.width: root.borderWidth
        border.color: root.borderColor
    }
}
