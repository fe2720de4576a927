import QtQuick
import Nalvo

// A soft shadow around a rounded shape, drawn as widening translucent rings
// (the same on every renderer). Fill the shape's item with it and put it
// below the shape. For translucent shapes set outsideOnly, so that no ring
// shows through the shape itself.
Item {
    id: shadow
    property color color: "#22000000"
    property real blur: 12
    property real offsetY: 0
    property real radius: 0
    property bool outsideOnly: false
    readonly property int rings: blur > 0 ? 8 : 0
    readonly property real step: blur / 2 / Math.max(1, rings)
    readonly property real reach: blur / 2 + Math.abs(offsetY) + 1

    component Rings: Item {
        id: rings
        // The shape's look (an inline component cannot see the ids around it).
        property Item shape
        property color shadowColor
        property real step
        property int count
        property real cornerRadius
        property real offsetY
        // Where this copy of the rings sits relative to the shape.
        property real originX: 0
        property real originY: 0
        Repeater {
            model: rings.shape ? rings.count : 0
            Rectangle {
                required property int index
                readonly property real grow: rings.step * (index + 1)
                x: -rings.originX - grow
                y: -rings.originY - grow + rings.offsetY
                width: rings.shape.width + 2 * grow
                height: rings.shape.height + 2 * grow
                radius: rings.cornerRadius + grow
                color: "transparent"
                border.width: rings.step
                // Strongest next to the shape, fading outwards.
                border.color: Qt.rgba(rings.shadowColor.r, rings.shadowColor.g, rings.shadowColor.b,
                                      rings.shadowColor.a * (1 - index / rings.count))
            }
        }
    }

    Rings {
        visible: !shadow.outsideOnly
        shape: shadow; shadowColor: shadow.color; step: shadow.step; count: shadow.rings
        cornerRadius: shadow.radius; offsetY: shadow.offsetY
    }

    // Outside only: the rings seen through four clips around the shape.
    Item {
        visible: shadow.outsideOnly
        anchors.fill: parent
        Item { // above
            clip: true
            x: -shadow.reach; y: -shadow.reach
            width: shadow.width + 2 * shadow.reach; height: shadow.reach
            Rings {
                shape: shadow; shadowColor: shadow.color; step: shadow.step; count: shadow.rings
                cornerRadius: shadow.radius; offsetY: shadow.offsetY; originX: -shadow.reach; originY: -shadow.reach
            }
        }
        Item { // below
            clip: true
            x: -shadow.reach; y: shadow.height
            width: shadow.width + 2 * shadow.reach; height: shadow.reach
            Rings {
                shape: shadow; shadowColor: shadow.color; step: shadow.step; count: shadow.rings
                cornerRadius: shadow.radius; offsetY: shadow.offsetY; originX: -shadow.reach; originY: shadow.height
            }
        }
        Item { // start side
            clip: true
            x: -shadow.reach; y: 0
            width: shadow.reach; height: shadow.height
            Rings {
                shape: shadow; shadowColor: shadow.color; step: shadow.step; count: shadow.rings
                cornerRadius: shadow.radius; offsetY: shadow.offsetY; originX: -shadow.reach; originY: 0
            }
        }
        Item { // end side
            clip: true
            x: shadow.width; y: 0
            width: shadow.reach; height: shadow.height
            Rings {
                shape: shadow; shadowColor: shadow.color; step: shadow.step; count: shadow.rings
                cornerRadius: shadow.radius; offsetY: shadow.offsetY; originX: shadow.width; originY: 0
            }
        }
    }
}
