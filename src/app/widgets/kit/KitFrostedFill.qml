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

    Loader {
        anchors.fill: parent
        active: root.blurs
        sourceComponent: KitBackdropBlur {
            backdrop: root.backdrop
            panel: root.panel
            radius: root.radius
            sigma: root.sigma
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.blurs ? root.fill : Qt.rgba(root.fill.r, root.fill.g, root.fill.b, 1)
        border.width: root.borderWidth
        border.color: root.borderColor
    }
}
