import QtQuick
import QtQuick.Shapes
import Nalvo

// Line icons of the kit: "back", "chevron" (both point along the reading
// direction's start and end and turn round in right-to-left), "plus",
// "minus" and "close".
Item {
    id: icon
    property string name
    property real size: 24
    property color color: "black"
    property real strokeWidth: Math.max(1.6, size / 11)
    readonly property bool flips: name === "back" || name === "chevron"
    implicitWidth: size
    implicitHeight: size

    transform: Scale {
        origin.x: icon.width / 2
        xScale: icon.flips && icon.LayoutMirroring.enabled ? -1 : 1
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: icon.color
            strokeWidth: icon.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg {
                path: {
                    const s = icon.size
                    switch (icon.name) {
                    case "back": return `M ${s*0.8} ${s/2} L ${s*0.2} ${s/2} M ${s*0.45} ${s*0.25} L ${s*0.2} ${s/2} L ${s*0.45} ${s*0.75}`
                    case "chevron": return `M ${s*0.4} ${s*0.25} L ${s*0.65} ${s/2} L ${s*0.4} ${s*0.75}`
                    case "plus": return `M ${s/2} ${s*0.2} L ${s/2} ${s*0.8} M ${s*0.2} ${s/2} L ${s*0.8} ${s/2}`
                    case "minus": return `M ${s*0.2} ${s/2} L ${s*0.8} ${s/2}`
                    case "close": return `M ${s*0.25} ${s*0.25} L ${s*0.75} ${s*0.75} M ${s*0.75} ${s*0.25} L ${s*0.25} ${s*0.75}`
                    }
                    return ""
                }
            }
        }
    }
}
