import QtQuick
import Nalvo

// Shrinks its content while pressed; a completed tap plays a light haptic
// and then calls tapAction. Its whole rectangle takes touches, under its
// content: a button inside it keeps its own taps. Without a tapAction it is
// inert (no shrink, no haptic) and touches pass through.
Item {
    id: root
    default property alias content: body.data
    property var tapAction: null
    property real pressedScale: 0.97
    // The one piece of state: written only when it changes.
    property bool pressed: false
    // Moving further than this from where the touch went down cancels the tap.
    readonly property real slop: 18

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    function setPressed(value) {
        if (pressed !== value) pressed = value
    }

    Item {
        id: body
        anchors.fill: parent
        scale: root.pressed ? root.pressedScale : 1
        Behavior on scale {
            NumberAnimation { duration: 120; easing.type: Easing.OutQuad }
        }
    }

    MouseArea {
        id: touch
        z: -1
        anchors.fill: parent
        enabled: root.tapAction !== null && root.tapAction !== undefined
        property point origin
        property bool cancelled: false
        onPressed: mouse => {
            origin = Qt.point(mouse.x, mouse.y)
            cancelled = false
            root.setPressed(true)
        }
        onPositionChanged: mouse => {
            if (cancelled) return
            const dx = mouse.x - origin.x, dy = mouse.y - origin.y
            if (dx * dx + dy * dy > root.slop * root.slop || !containsMouse) {
                cancelled = true
                root.setPressed(false)
            }
        }
        onReleased: root.setPressed(false)
        onCanceled: {
            cancelled = true
            root.setPressed(false)
        }
        onClicked: {
            if (cancelled) return
            Haptics.lightImpact()
            root.tapAction() // qmllint disable type
        }
    }
}
