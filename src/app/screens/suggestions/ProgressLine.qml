import QtQuick
import Nalvo

// A thin bar filled to `progress` (0..1) from the reading direction's start.
Rectangle {
    id: bar
    property real progress: 0
    property color fill: "black"
    property real thickness: 6
    implicitHeight: thickness
    height: thickness
    radius: thickness / 2
    color: bar.Theme.track
    Rectangle {
        anchors.left: parent.left
        height: parent.height
        width: parent.width * Math.max(0, Math.min(1, bar.progress))
        radius: parent.radius
        color: bar.fill
    }
}
