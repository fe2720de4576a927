import QtQuick
import QtQuick.Shapes
import Nalvo

// A line chart on Qt Quick Shapes: horizontal grid lines with value labels
// at the left, day labels at the bottom, then each series as a curve or
// straight line (optionally dashed, with a gradient area and dots) and a
// tooltip over the touched point. The geometry comes from LineChartState;
// a series' "tone" names a colour role of `Theme`.
Item {
    id: chart
    property var series: []
    property real xMin: 0
    property real xMax: 1
    property real yMin: 0
    property real yMax: 1
    property var xLabels: []          // [{x, text}]
    property int gridDivisions: 5
    property real gridStep: 0         // above 0: grid lines at its multiples
    property bool valueLabels: true   // the grid's values at the left
    property bool compactValues: false // thousands as "K" on the left axis
    property real leftReserved: 45
    property real bottomReserved: 30
    property int touchSeries: 0
    property var tooltipText: null    // function(index) -> text

    // Values grow to the right in both languages.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    function toneColor(tone, opacity) {
        const c = chart.Theme[tone] !== undefined ? chart.Theme[tone] : chart.Theme.accent
        return Qt.rgba(c.r, c.g, c.b, c.a * opacity)
    }

    LineChartState {
        id: geo
        plotWidth: plot.width
        plotHeight: plot.height
        xMin: chart.xMin
        xMax: chart.xMax
        yMin: chart.yMin
        yMax: chart.yMax
        gridDivisions: chart.gridDivisions
        gridStep: chart.gridStep
        compactValues: chart.compactValues
        series: chart.series
        xLabels: chart.xLabels
    }

    // Rows updated in place: a new count keeps the delegates it can.
    Repeater {
        model: geo.gridRows
        delegate: Item {
            id: gridLine
            required property var row
            Rectangle {
                x: plot.x
                y: plot.y + gridLine.row.y
                width: plot.width
                height: 1
                color: chart.Theme.divider
            }
            Text {
                objectName: "gridLabel"
                visible: chart.valueLabels
                x: 0
                width: chart.leftReserved - 6
                y: plot.y + gridLine.row.y - height / 2
                horizontalAlignment: Text.AlignRight
                text: gridLine.row.label
                font.pixelSize: 10
                color: chart.Theme.textSecondary
            }
        }
    }

    Repeater {
        model: geo.labelRows
        delegate: Text {
            required property var row
            x: plot.x + row.x - width / 2
            y: plot.y + plot.height + 8
            text: row.text
            font.pixelSize: 10
            color: chart.Theme.textSecondary
        }
    }

    Item {
        id: plot
        x: chart.leftReserved
        y: 8
        width: chart.width - chart.leftReserved - 8
        height: chart.height - chart.bottomReserved - 8

        // Rows updated in place: a change of the series keeps the shapes.
        Repeater {
            model: geo.shapeRows
            delegate: Item {
                id: shape
                required property int index
                required property var row
                readonly property color lineColor: chart.toneColor(row.tone, row.opacity !== undefined ? row.opacity : 1)
                anchors.fill: parent

                Shape {
                    anchors.fill: parent
                    visible: shape.row.area !== ""
                    antialiasing: true
                    ShapePath {
                        strokeColor: "transparent"
                        strokeWidth: 0
                        fillGradient: LinearGradient {
                            x1: 0; y1: 0; x2: 0; y2: plot.height
                            GradientStop { position: 0; color: chart.toneColor(shape.row.tone, shape.row.areaOpacity !== undefined ? shape.row.areaOpacity : 0.3) }
                            GradientStop { position: 1; color: chart.toneColor(shape.row.tone, 0) }
                        }
                        PathSvg { path: shape.row.area }
                    }
                }
                Shape {
                    anchors.fill: parent
                    antialiasing: true
                    ShapePath {
                        strokeColor: shape.lineColor
                        strokeWidth: shape.row.width
                        fillColor: "transparent"
                        capStyle: ShapePath.RoundCap
                        joinStyle: ShapePath.RoundJoin
                        strokeStyle: shape.row.dash ? ShapePath.DashLine : ShapePath.SolidLine
                        dashPattern: shape.row.dash ? shape.row.dash : [1, 0]
                        PathSvg { path: shape.row.line }
                    }
                }
                Repeater {
                    model: geo.dotRows(shape.index)
                    delegate: Rectangle {
                        required property int index
                        required property var row
                        // The touched point of the touched series grows.
                        readonly property real r: (shape.row.dotRadius !== undefined ? shape.row.dotRadius : 4)
                                                  + (index === tip.index && shape.index === chart.touchSeries && shape.row.touchedDotRadius !== undefined
                                                     ? shape.row.touchedDotRadius - shape.row.dotRadius : 0)
                        x: row.x - r
                        y: row.y - r
                        width: 2 * r
                        height: 2 * r
                        radius: r
                        color: chart.Theme.surface
                        border.width: 2
                        border.color: shape.lineColor
                    }
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            enabled: chart.tooltipText !== null
            preventStealing: true
            function touch(mx, my) {
                const hit = geo.hitTest(chart.touchSeries, mx, my, 10)
                tip.index = hit.index // qmllint disable type
                if (hit.index >= 0) { tip.px = hit.x; tip.py = hit.y } // qmllint disable type
            }
            onPressed: (mouse) => touch(mouse.x, mouse.y)
            onPositionChanged: (mouse) => touch(mouse.x, mouse.y)
            onReleased: tip.index = -1
            onCanceled: tip.index = -1
        }

        Rectangle {
            id: tip
            property int index: -1
            property real px
            property real py
            visible: index >= 0
            width: tipText.implicitWidth + 16
            height: tipText.implicitHeight + 12
            radius: 8
            x: Math.max(-plot.x, Math.min(plot.width - width + 8, px - width / 2))
            y: Math.max(-plot.y, py - height - 10)
            color: chart.Theme.textPrimary
            Text {
                id: tipText
                anchors.centerIn: parent
                horizontalAlignment: Text.AlignHCenter
                text: tip.index >= 0 && chart.tooltipText ? chart.tooltipText(tip.index) : "" // qmllint disable type
                font.pixelSize: 12
                font.bold: true
                color: chart.Theme.surface
            }
        }
    }

}
