import QtQuick
import QtQuick.Shapes
import Nalvo

// A bar chart on Qt Quick Shapes: horizontal grid lines with value labels at
// the left, a background bar behind every bar, bars with rounded tops (the
// touched one wider and fully opaque), labels under the bars and a tooltip
// over the touched bar. A touch picks the bar under the finger and a touch
// beside every bar clears it; the caller keeps `touchedIndex` through
// `touchAction(index)`. The geometry comes from BarChartState.
Item {
    id: chart
    property var values: []
    property real scaleTop: 1
    property real backgroundTop: scaleTop
    property real gridStep: 0
    property int touchedIndex: -1
    property color barColor: "#F59E0B"
    property var xLabels: []          // [{index, text}]
    property real leftReserved: 40
    property real bottomReserved: 22
    property var touchAction: null    // function(index)
    property var tooltipText: null    // function(index) -> text
    property var valueText: null      // function(value) -> text of a grid value
    // The opaque colour behind the chart. The background bars (35 % of the
    // divider) and the bars (78 % of barColor over them) are filled with the
    // opaque colours those make over it: the same pixels, and the software
    // renderer fills opaque paths in one pass where translucent ones go
    // through its thread pool, several times slower.
    property color backdrop: chart.Theme.surface
    readonly property color backgroundFill: Qt.tint(backdrop, Qt.rgba(chart.Theme.divider.r, chart.Theme.divider.g, chart.Theme.divider.b, 0.35))
    readonly property color barFill: Qt.tint(backgroundFill, Qt.rgba(chart.barColor.r, chart.barColor.g, chart.barColor.b, 0.78))

    // Values grow to the right in both languages.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    BarChartState {
        id: geo
        plotWidth: plot.width
        plotHeight: plot.height
        values: chart.values
        top: chart.scaleTop
        backgroundTop: chart.backgroundTop
        gridStep: chart.gridStep
        touchedIndex: chart.touchedIndex
        xLabels: chart.xLabels
    }

    Repeater {
        model: geo.labelRows
        delegate: Text {
            required property var row
            x: plot.x + row.x - width / 2
            y: plot.y + plot.height + 6
            text: row.text
            font.pixelSize: 10
            color: chart.Theme.textSecondary
        }
    }

    Item {
        id: plot
        objectName: "barPlot"
        x: chart.leftReserved
        y: 8
        width: chart.width - chart.leftReserved - 8
        height: chart.height - chart.bottomReserved - 8

        Shape {
            anchors.fill: parent
            antialiasing: true
            ShapePath {
                strokeColor: "transparent"
                strokeWidth: 0
                fillColor: chart.backgroundFill
                PathSvg { path: geo.backgroundsPath }
            }
        }

        // Over the background bars, which are opaque here, as the grid showed
        // through them; rows updated in place, so a new period or touch keeps
        // the items.
        Repeater {
            model: geo.gridRows
            delegate: Item {
                id: gridLine
                required property var row
                Rectangle {
                    y: gridLine.row.y
                    width: plot.width
                    height: 1
                    color: chart.Theme.divider
                }
                Text {
                    x: -plot.x
                    width: chart.leftReserved - 6
                    y: gridLine.row.y - height / 2
                    horizontalAlignment: Text.AlignRight
                    text: chart.valueText ? chart.valueText(gridLine.row.value) : Math.round(gridLine.row.value) // qmllint disable type
                    font.pixelSize: 11
                    color: chart.Theme.textSecondary
                }
            }
        }

        Shape {
            anchors.fill: parent
            antialiasing: true
            ShapePath {
                strokeColor: "transparent"
                strokeWidth: 0
                fillColor: chart.barFill
                PathSvg { path: geo.barsPath }
            }
            ShapePath {
                strokeColor: "transparent"
                strokeWidth: 0
                fillColor: chart.barColor
                PathSvg { path: geo.touchedBarPath }
            }
        }

        MouseArea {
            anchors.fill: parent
            enabled: chart.touchAction !== null
            preventStealing: true
            function touch(mx) { chart.touchAction(geo.barAt(mx)) } // qmllint disable type
            onPressed: (mouse) => touch(mouse.x)
            onPositionChanged: (mouse) => touch(mouse.x)
        }

        Rectangle {
            id: tip
            objectName: "barTooltip"
            readonly property int index: chart.touchedIndex
            readonly property var bar: geo.touchedBar.centre !== undefined ? geo.touchedBar : null // qmllint disable type
            visible: bar !== null
            width: tipText.implicitWidth + 16
            height: tipText.implicitHeight + 12
            radius: 8
            x: bar ? Math.max(-plot.x, Math.min(plot.width - width + 8, bar.centre - width / 2)) : 0 // qmllint disable type
            y: bar ? Math.max(-plot.y, bar.top - height - 8) : 0 // qmllint disable type
            color: chart.Theme.textPrimary
            Text {
                id: tipText
                anchors.centerIn: parent
                horizontalAlignment: Text.AlignHCenter
                text: tip.visible && chart.tooltipText ? chart.tooltipText(tip.index) : "" // qmllint disable type
                font.pixelSize: 12
                font.bold: true
                color: chart.Theme.surface
            }
        }
    }
}
