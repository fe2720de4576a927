import QtQuick
import QtQuick.Window
import Nalvo

// The coach picker as a bottom sheet: the height it needs, scrolling when
// taller than the screen.
Item {
    id: sheet
    property int routeId
    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: Math.min(content.implicitHeight + 36 + 24, Window.height > 0 ? Window.height * 0.95 : 800)

    MouseArea { anchors.fill: parent } // taps on the sheet do not dismiss it

    Rectangle {
        anchors.fill: parent
        radius: 22
        color: sheet.Theme.surface
        Rectangle { // square lower corners
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }
    Rectangle {
        y: 10
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 4
        radius: 2
        color: sheet.Theme.border
    }
    Flickable {
        anchors.fill: parent
        anchors.topMargin: 28
        anchors.bottomMargin: 24
        contentHeight: content.implicitHeight
        clip: true
        interactive: contentHeight > height
        CoachPicker {
            id: content
            width: sheet.width
            asSheet: true
            onChosen: Nav.close(sheet.routeId)
        }
    }
}
