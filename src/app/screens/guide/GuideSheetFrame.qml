import QtQuick
import Nalvo

// The welcome sheets' frame: its own surface with rounded top corners and a
// drag handle; slides in over 480 ms and out over 260 ms.
Item {
    id: frame
    property int routeId
    default property alias content: column.data

    implicitWidth: 390
    implicitHeight: column.implicitHeight + 24 + 4 + 20 + 28

    // Slides out, closes the route, then runs `after`.
    function dismiss(after) {
        Haptics.selectionClick()
        slideOut.after = after
        slideOut.start()
    }

    MouseArea { anchors.fill: parent } // taps on the sheet do not dismiss it

    transform: Translate { id: shift; y: frame.height }
    Component.onCompleted: slideIn.start()
    NumberAnimation { id: slideIn; target: shift; property: "y"; to: 0; duration: 480; easing.type: Easing.OutCubic }
    SequentialAnimation {
        id: slideOut
        property var after: null
        NumberAnimation { target: shift; property: "y"; to: frame.height; duration: 260; easing.type: Easing.InCubic }
        ScriptAction {
            script: {
                const after = slideOut.after
                Nav.close(frame.routeId)
                if (after) after()
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: frame.Theme.surface
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }
    Rectangle {
        id: handle
        y: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 4
        radius: 2
        color: frame.Theme.border
    }
    Column {
        id: column
        x: 20
        y: handle.y + handle.height + 20
        width: frame.width - 40
        spacing: 14
    }
}
