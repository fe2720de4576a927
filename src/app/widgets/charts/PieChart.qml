import QtQuick
import QtQuick.Shapes
import Nalvo

// A ring chart on Qt Quick Shapes: one section per value around a centre
// hole, each with its title; the touched section is thicker with a larger
// title. While the pointer is down or moving over it, `touchAction(index)`
// gets the section under it (-1 for none), and -1 when it lets go. The
// geometry comes from PieChartState.
Item {
    id: chart
    property var values: []
    property var colors: []
    property var titles: []
    property int touchedIndex: -1
    property var touchAction: null    // function(index)

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    PieChartState {
        id: geo
        plotWidth: chart.width
        plotHeight: chart.height
        values: chart.values
        touchedIndex: chart.touchedIndex
    }

    // A counted model: new values move the sections in place.
    Repeater {
        model: geo.sections.length
        delegate: Item {
            id: section
            required property int index
            readonly property var modelData: geo.sections[index] || ({ index: -1, touched: false, path: "", labelX: 0, labelY: 0 })
            anchors.fill: parent
            Shape {
                anchors.fill: parent
                antialiasing: true
                ShapePath {
                    strokeColor: "transparent"
                    strokeWidth: 0
                    fillColor: chart.colors[section.modelData.index] || "#888888"
                    fillRule: ShapePath.OddEvenFill
                    PathSvg { path: section.modelData.path }
                }
            }
            Text {
                x: section.modelData.labelX - width / 2
                y: section.modelData.labelY - height / 2
                text: chart.titles[section.modelData.index] || ""
                font.pixelSize: section.modelData.touched ? 20 : 16
                font.bold: true
                color: "white"
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: chart.touchAction !== null
        preventStealing: true
        function touch(mx, my) { chart.touchAction(geo.sectionAt(mx, my)) } // qmllint disable type
        onPressed: (mouse) => touch(mouse.x, mouse.y)
        onPositionChanged: (mouse) => touch(mouse.x, mouse.y)
        onReleased: chart.touchAction(-1) // qmllint disable type
        onCanceled: chart.touchAction(-1) // qmllint disable type
    }
}
