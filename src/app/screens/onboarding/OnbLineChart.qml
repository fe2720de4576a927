import QtQuick
import QtQuick.Shapes

// One curved line of the results chart with the area below it filled by a
// fading gradient. Points are chart values: x 0..5, y 70..100.
Item {
    id: line
    property var points: []
    property color color: "black"
    property real fillOpacity: 0.18
    property bool dots: false
    property color dotFill: "white"
    readonly property var p: points.map(function (pt) { return Qt.point(pt[0] / 5 * width, (100 - pt[1]) / 30 * height) })

    function curve(closed) {
        if (p.length < 3) return ""
        var d = "M " + p[0].x + " " + p[0].y
        for (var i = 1; i < p.length; ++i) {
            var mx = (p[i - 1].x + p[i].x) / 2
            d += " C " + mx + " " + p[i - 1].y + " " + mx + " " + p[i].y + " " + p[i].x + " " + p[i].y
        }
        if (closed) d += " L " + p[p.length - 1].x + " " + height + " L " + p[0].x + " " + height + " Z"
        return d
    }

    Shape {
        anchors.fill: parent
        antialiasing: true
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                y1: 0
                y2: line.height
                GradientStop { position: 0; color: Qt.rgba(line.color.r, line.color.g, line.color.b, line.fillOpacity) }
                GradientStop { position: 1; color: "transparent" }
            }
            PathSvg { path: line.curve(true) }
        }
        ShapePath {
            strokeColor: line.color
            strokeWidth: 3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathSvg { path: line.curve(false) }
        }
    }
    Repeater {
        model: line.dots && line.p.length ? [line.p[0], line.p[line.p.length - 1]] : []
        Rectangle {
            required property var modelData
            x: modelData.x - 6
            y: modelData.y - 6
            width: 12
            height: 12
            radius: 6
            color: line.dotFill
            border.width: 3
            border.color: line.color
        }
    }
}
