import QtQuick
import QtQuick.Shapes
import NalvoWidgets

// One of our symbols by its name, tinted; size is the font size it stands beside.
Item {
    id: symbol
    property string name
    property color color: "white"
    property real size: 12
    readonly property real side: size * 1.2
    implicitWidth: side
    implicitHeight: side

    Shape {
        width: 24
        height: 24
        scale: symbol.side / 24
        transformOrigin: Item.TopLeft
        antialiasing: true
        ShapePath {
            fillColor: symbol.color
            strokeColor: "transparent"
            fillRule: ShapePath.OddEvenFill
            PathSvg { path: WidgetSymbols.fill(symbol.name) }
        }
        ShapePath {
            fillColor: "transparent"
            strokeColor: WidgetSymbols.stroke(symbol.name) === "" ? "transparent" : symbol.color
            strokeWidth: 2
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: WidgetSymbols.stroke(symbol.name) }
        }
    }
}
