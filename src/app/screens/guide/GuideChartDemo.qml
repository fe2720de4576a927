import QtQuick
import QtQuick.Shapes
import Nalvo

GuideDemoStage {
    id: demo
    height: 132
    period: 3600
    // The line is rebuilt only when its progress changes (never after 0.85).
    readonly property real p: GuideDemoMath.chartProgress(t)
    Item {
        id: area
        anchors.fill: parent
        anchors.margins: 14
        readonly property var line: GuideDemoMath.chartLineValue(demo.p, width, height)
        readonly property point end: line.length > 0 ? line[line.length - 1] : Qt.point(0, 0)
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: demo.Theme.border }
        Shape {
            anchors.fill: parent
            ShapePath {
                strokeColor: demo.Theme.accent
                strokeWidth: 3
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                joinStyle: ShapePath.RoundJoin
                startX: area.line.length > 0 ? area.line[0].x : 0
                startY: area.line.length > 0 ? area.line[0].y : 0
                PathPolyline { path: area.line }
            }
        }
        Rectangle {
            x: area.end.x - 5
            y: area.end.y - 5
            width: 10
            height: 10
            radius: 5
            color: demo.Theme.accent
            Rectangle { anchors.centerIn: parent; width: 4.8; height: 4.8; radius: 2.4; color: demo.Theme.surface }
        }
    }
}
