import QtQuick
import QtQuick.Shapes
import Nalvo

// Line icons of the kit: "back", "chevron" (both point along the reading
// direction's start and end and turn round in right-to-left), "plus",
// "minus", "close", "check", "circle", "box", "search", "copy", "play",
// "info", "translate", and the goal pictures "tshirt", "heart", "child",
// "people", "dumbbell", "heartbeat" and "star".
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
                    case "check": return `M ${s*0.22} ${s*0.52} L ${s*0.42} ${s*0.72} L ${s*0.8} ${s*0.3}`
                    case "circle": return `M ${s*0.2} ${s/2} A ${s*0.3} ${s*0.3} 0 1 1 ${s*0.8} ${s/2} A ${s*0.3} ${s*0.3} 0 1 1 ${s*0.2} ${s/2}`
                    case "box": return `M ${s*0.2} ${s*0.2} L ${s*0.8} ${s*0.2} L ${s*0.8} ${s*0.8} L ${s*0.2} ${s*0.8} Z`
                    case "search": return `M ${s*0.18} ${s*0.43} A ${s*0.25} ${s*0.25} 0 1 1 ${s*0.68} ${s*0.43} A ${s*0.25} ${s*0.25} 0 1 1 ${s*0.18} ${s*0.43} M ${s*0.61} ${s*0.61} L ${s*0.82} ${s*0.82}`
                    case "copy": return `M ${s*0.36} ${s*0.36} L ${s*0.8} ${s*0.36} L ${s*0.8} ${s*0.8} L ${s*0.36} ${s*0.8} Z M ${s*0.2} ${s*0.64} L ${s*0.2} ${s*0.2} L ${s*0.64} ${s*0.2}`
                    case "play": return `M ${s*0.36} ${s*0.24} L ${s*0.76} ${s/2} L ${s*0.36} ${s*0.76} Z`
                    case "info": return `M ${s*0.2} ${s/2} A ${s*0.3} ${s*0.3} 0 1 1 ${s*0.8} ${s/2} A ${s*0.3} ${s*0.3} 0 1 1 ${s*0.2} ${s/2} M ${s/2} ${s*0.46} L ${s/2} ${s*0.66} M ${s/2} ${s*0.34} L ${s/2} ${s*0.35}`
                    case "translate": return `M ${s*0.2} ${s/2} A ${s*0.3} ${s*0.3} 0 1 1 ${s*0.8} ${s/2} A ${s*0.3} ${s*0.3} 0 1 1 ${s*0.2} ${s/2} M ${s*0.2} ${s/2} L ${s*0.8} ${s/2} M ${s/2} ${s*0.2} A ${s*0.14} ${s*0.3} 0 1 0 ${s/2} ${s*0.8} A ${s*0.14} ${s*0.3} 0 1 0 ${s/2} ${s*0.2}`
                    case "tshirt": return `M ${s*0.36} ${s*0.16} L ${s*0.12} ${s*0.3} L ${s*0.2} ${s*0.46} L ${s*0.3} ${s*0.41} L ${s*0.3} ${s*0.86} L ${s*0.7} ${s*0.86} L ${s*0.7} ${s*0.41} L ${s*0.8} ${s*0.46} L ${s*0.88} ${s*0.3} L ${s*0.64} ${s*0.16} Q ${s/2} ${s*0.3} ${s*0.36} ${s*0.16} Z`
                    case "heart": return `M ${s/2} ${s*0.84} C ${s*0.14} ${s*0.6} ${s*0.08} ${s*0.42} ${s*0.16} ${s*0.29} C ${s*0.26} ${s*0.14} ${s*0.44} ${s*0.17} ${s/2} ${s*0.32} C ${s*0.56} ${s*0.17} ${s*0.74} ${s*0.14} ${s*0.84} ${s*0.29} C ${s*0.92} ${s*0.42} ${s*0.86} ${s*0.6} ${s/2} ${s*0.84} Z`
                    case "child": return `M ${s*0.4} ${s*0.22} A ${s*0.1} ${s*0.1} 0 1 1 ${s*0.6} ${s*0.22} A ${s*0.1} ${s*0.1} 0 1 1 ${s*0.4} ${s*0.22} M ${s/2} ${s*0.34} L ${s/2} ${s*0.6} M ${s*0.26} ${s*0.36} L ${s/2} ${s*0.46} L ${s*0.74} ${s*0.36} M ${s*0.36} ${s*0.86} L ${s/2} ${s*0.6} L ${s*0.64} ${s*0.86}`
                    case "people": return `M ${s*0.41} ${s*0.3} A ${s*0.09} ${s*0.09} 0 1 1 ${s*0.59} ${s*0.3} A ${s*0.09} ${s*0.09} 0 1 1 ${s*0.41} ${s*0.3} M ${s*0.32} ${s*0.76} Q ${s*0.32} ${s*0.48} ${s/2} ${s*0.48} Q ${s*0.68} ${s*0.48} ${s*0.68} ${s*0.76} M ${s*0.16} ${s*0.4} A ${s*0.07} ${s*0.07} 0 1 1 ${s*0.3} ${s*0.4} A ${s*0.07} ${s*0.07} 0 1 1 ${s*0.16} ${s*0.4} M ${s*0.08} ${s*0.72} Q ${s*0.09} ${s*0.54} ${s*0.25} ${s*0.54} M ${s*0.7} ${s*0.4} A ${s*0.07} ${s*0.07} 0 1 1 ${s*0.84} ${s*0.4} A ${s*0.07} ${s*0.07} 0 1 1 ${s*0.7} ${s*0.4} M ${s*0.92} ${s*0.72} Q ${s*0.91} ${s*0.54} ${s*0.75} ${s*0.54}`
                    case "dumbbell": return `M ${s*0.3} ${s/2} L ${s*0.7} ${s/2} M ${s*0.2} ${s*0.32} L ${s*0.3} ${s*0.32} L ${s*0.3} ${s*0.68} L ${s*0.2} ${s*0.68} Z M ${s*0.7} ${s*0.32} L ${s*0.8} ${s*0.32} L ${s*0.8} ${s*0.68} L ${s*0.7} ${s*0.68} Z M ${s*0.1} ${s/2} L ${s*0.2} ${s/2} M ${s*0.8} ${s/2} L ${s*0.9} ${s/2}`
                    case "heartbeat": return `M ${s*0.08} ${s*0.52} L ${s*0.3} ${s*0.52} L ${s*0.4} ${s*0.28} L ${s*0.52} ${s*0.76} L ${s*0.62} ${s*0.4} L ${s*0.68} ${s*0.52} L ${s*0.92} ${s*0.52}`
                    case "star": return `M ${s*0.5} ${s*0.16} L ${s*0.594} ${s*0.411} L ${s*0.861} ${s*0.423} L ${s*0.652} ${s*0.589} L ${s*0.723} ${s*0.847} L ${s*0.5} ${s*0.7} L ${s*0.277} ${s*0.847} L ${s*0.348} ${s*0.589} L ${s*0.139} ${s*0.423} L ${s*0.406} ${s*0.411} Z`
                    }
                    return ""
                }
            }
        }
    }
}
