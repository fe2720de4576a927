import QtQuick
import QtQuick.Shapes
import Nalvo

// A circular progress indicator: a three-quarter ring turning once a second.
Item {
    id: spinner
    property color color: "black"
    property real stroke: 3
    implicitWidth: 36
    implicitHeight: 36

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: spinner.color
            strokeWidth: spinner.stroke
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: spinner.width / 2
                centerY: spinner.height / 2
                radiusX: spinner.width / 2 - spinner.stroke
                radiusY: spinner.height / 2 - spinner.stroke
                startAngle: 0
                sweepAngle: 270
            }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: spinner.visible
        }
    }
}
