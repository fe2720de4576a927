import QtQuick
import QtQuick.Shapes
import Nalvo

// A ring that fills clockwise from the top to `value` (1 and above: full).
Item {
    id: ring
    property real value: 0
    property real strokeWidth: 2
    property color color: "#4CAF50"
    property color trackColor: "transparent"
    readonly property real shown: Math.max(0, Math.min(1, isFinite(value) ? value : 0))

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: ring.trackColor
            strokeWidth: ring.strokeWidth
            fillColor: "transparent"
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.strokeWidth) / 2
                radiusY: (ring.height - ring.strokeWidth) / 2
                startAngle: 0
                sweepAngle: 360
            }
        }
        ShapePath {
            strokeColor: ring.shown > 0 ? ring.color : "transparent"
            strokeWidth: ring.strokeWidth
            fillColor: "transparent"
            capStyle: ring.shown >= 1 ? ShapePath.FlatCap : ShapePath.RoundCap
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.strokeWidth) / 2
                radiusY: (ring.height - ring.strokeWidth) / 2
                startAngle: -90
                sweepAngle: 360 * ring.shown
            }
        }
    }
}
