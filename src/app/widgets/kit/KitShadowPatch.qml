import QtQuick

// One copy of a KitShadow's nine-patch image, placed around its shape.
// A file of its own, not an inline component of KitShadow: Qt 6.4 can leave
// the copies of an inline component out of the counts it sizes a view's
// creation buffers by, and a list delegate holding a shadow then wrote past
// them (a heap corruption that crashed the app now and then).
BorderImage {
    // The shadow's look.
    property Item shape
    property real inset
    property int edge
    property real offsetY
    // Where this copy sits relative to the shape.
    property real originX: 0
    property real originY: 0
    x: -originX - inset
    y: -originY - inset + offsetY
    width: shape ? shape.width + 2 * inset : 0
    height: shape ? shape.height + 2 * inset : 0
    border { left: edge; right: edge; top: edge; bottom: edge }
}
