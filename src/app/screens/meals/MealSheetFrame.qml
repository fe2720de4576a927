import QtQuick
import Nalvo

// The frame of the page's small sheets: top corners of 20 on the surface
// colour, a grab bar, and the content below it.
Item {
    id: frame
    default property alias content: body.data
    implicitWidth: 390
    implicitHeight: body.implicitHeight + 48

    MouseArea { anchors.fill: parent }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: frame.Theme.surface
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 40
        height: 4
        radius: 2
        color: frame.Theme.border
    }
    Column {
        id: body
        x: 20
        y: 28
        width: frame.width - 40
        spacing: 14
    }
}
