import QtQuick

// Entrance of a page element: after the delay it fades in and slides up
// from 16% of its height. Nothing starts once the element is gone.
Item {
    id: reveal
    default property alias content: holder.data
    property int delay: 0
    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        width: reveal.width
        height: reveal.height
        opacity: 0
        transform: Translate { id: shift; y: reveal.height * 0.16 }
    }
    Timer {
        interval: Math.max(1, reveal.delay)
        running: true
        onTriggered: appear.start()
    }
    ParallelAnimation {
        id: appear
        NumberAnimation { target: holder; property: "opacity"; to: 1; duration: 520; easing.type: Easing.OutQuad }
        NumberAnimation { target: shift; property: "y"; to: 0; duration: 520; easing.type: Easing.OutCubic }
    }
}
