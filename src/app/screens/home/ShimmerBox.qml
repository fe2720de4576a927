import QtQuick
import Nalvo

// A placeholder shape of a loading row. A highlight sweeps across `area`;
// each shape shows the part of the sweep that passes over it.
Rectangle {
    id: box
    property Item area: parent
    property real phase: 0 // 0..1 across the area
    property color highlight: "white"
    readonly property real band: area ? area.width * 0.4 : 0
    clip: true

    Rectangle {
        readonly property real origin: box.area ? box.mapToItem(box.area, 0, 0).x + 0 * box.phase : 0
        x: -box.band + box.phase * ((box.area ? box.area.width : 0) + box.band) - origin
        width: box.band
        height: box.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.5; color: box.highlight }
            GradientStop { position: 1; color: "transparent" }
        }
    }
}
