import QtQuick
import QtQuick.Window
import Nalvo

// The surface the sign-in sheets draw themselves: light grey with top
// corners of 16; it takes the height of its content, up to the screen's,
// and scrolls beyond that. The keyboard's height is added at the bottom.
Item {
    id: surface
    default property alias content: column.data
    property real sideInset: 24
    property real topInset: 24
    property real bottomInset: 24
    readonly property real keyboardHeight: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0 // qmllint disable type
    // The window, not the parent: a sheet's host takes its height from the sheet.
    readonly property real maxHeight: Window.height > 0 ? Window.height : 844

    implicitWidth: 390
    implicitHeight: Math.min(column.implicitHeight + topInset + bottomInset + keyboardHeight, maxHeight)

    MouseArea { anchors.fill: parent } // taps on the sheet do not dismiss it

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "#FAFAFA"
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + surface.topInset + surface.bottomInset + surface.keyboardHeight
        interactive: contentHeight > height
        clip: interactive
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            x: surface.sideInset
            y: surface.topInset
            width: surface.width - 2 * surface.sideInset
        }
    }
}
