import QtQuick
import Nalvo

// A soft shadow around a rounded shape: rings that fade outwards, drawn once
// per radius, blur and colour as a nine-patch image and stretched to the
// shape (the same on every renderer). Fill the shape's item with it and put
// it below the shape. For translucent shapes set outsideOnly, so that no
// ring shows through the shape itself.
Item {
    id: shadow
    property color color: "#22000000"
    property real blur: 12
    property real offsetY: 0
    property real radius: 0
    property bool outsideOnly: false
    readonly property real reach: blur / 2 + Math.abs(offsetY) + 1
    // A corner never rounds more than half the shape, as a Rectangle's.
    readonly property real cornerRadius: Math.max(0, Math.min(radius, width / 2, height / 2))
    readonly property int border: Math.ceil(cornerRadius + blur / 2)
    // The colour as #AARRGGBB without its "#", which would start a fragment.
    readonly property string source: blur > 0 && width > 0 && height > 0
        ? "image://kitshadow/" + cornerRadius + "/" + blur + "/" + String(color).substring(1) : ""

    // How far the image reaches beyond the shape on every side.
    readonly property real inset: border - cornerRadius

    KitShadowPatch {
        visible: !shadow.outsideOnly
        shape: shadow; source: shadow.source; inset: shadow.inset; edge: shadow.border; offsetY: shadow.offsetY
    }

    // Outside only: the shadow seen through four clips around the shape.
    Item {
        visible: shadow.outsideOnly
        anchors.fill: parent
        Item { // above
            clip: true
            x: -shadow.reach; y: -shadow.reach
            width: shadow.width + 2 * shadow.reach; height: shadow.reach
            KitShadowPatch {
                shape: shadow; source: shadow.source; inset: shadow.inset; edge: shadow.border; offsetY: shadow.offsetY
                originX: -shadow.reach; originY: -shadow.reach
            }
        }
        Item { // below
            clip: true
            x: -shadow.reach; y: shadow.height
            width: shadow.width + 2 * shadow.reach; height: shadow.reach
            KitShadowPatch {
                shape: shadow; source: shadow.source; inset: shadow.inset; edge: shadow.border; offsetY: shadow.offsetY
                originX: -shadow.reach; originY: shadow.height
            }
        }
        Item { // start side
            clip: true
            x: -shadow.reach; y: 0
            width: shadow.reach; height: shadow.height
            KitShadowPatch {
                shape: shadow; source: shadow.source; inset: shadow.inset; edge: shadow.border; offsetY: shadow.offsetY
                originX: -shadow.reach; originY: 0
            }
        }
        Item { // end side
            clip: true
            x: shadow.width; y: 0
            width: shadow.reach; height: shadow.height
            KitShadowPatch {
                shape: shadow; source: shadow.source; inset: shadow.inset; edge: shadow.border; offsetY: shadow.offsetY
                originX: shadow.width; originY: 0
            }
        }
    }
}
