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
    }

    Repeater {
        model: geo.gridLines
        delegate: Item {
            required property var modelData
            Rectangle {
                x: plot.x
                y: plot.y + modelData.y
                width: plot.width
                height: 1
                color: chart.Theme.divider
            }
            Text {
                x: 0
                width: chart.leftReserved - 6
                y: plot.y + modelData.y - height / 2
                horizontalAlignment: Text.AlignRight
                text: chart.valueText ? chart.valueText(modelData.value) : Math.round(modelData.value) // qmllint disable type
                font.pixelSize: 11
                color: chart.Theme.textSecondary
            }
        }
    }

    Repeater {
        model: chart.xLabels
        delegate: Text {
            required property var modelData
            x: plot.x + geo.centreX(modelData.index) - width / 2
            y: plot.y + plot.height + 6
            text: modelData.text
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

        Repeater {
            model: geo.bars
            delegate: Shape {
                id: bar
                required property var modelData
                anchors.fill: parent
                antialiasing: true
                ShapePath {
                    strokeColor: "transparent"
                    strokeWidth: 0
                    fillColor: Qt.rgba(chart.Theme.divider.r, chart.Theme.divider.g, chart.Theme.divider.b, 0.35)
                    PathSvg { path: bar.modelData.backgroundPath }
                }
                ShapePath {
                    strokeColor: "transparent"
                    strokeWidth: 0
                    fillColor: Qt.rgba(chart.barColor.r, chart.barColor.g, chart.barColor.b, bar.modelData.touched ? 1 : 0.78)
                    PathSvg { path: bar.modelData.path }
                }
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
            visible: index >= 0 && index < chart.values.length
            width: tipText.implicitWidth + 16
            height: tipText.implicitHeight + 12
            radius: 8
            x: Math.max(-plot.x, Math.min(plot.width - width + 8, geo.centreX(index) - width / 2))
            y: Math.max(-plot.y, geo.pixelY(index >= 0 ? chart.values[index] : 0) - height - 8)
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
