import QtQuick
import Nalvo

// The round add button. A tap while closed turns the plus into a cross and
// opens the quick action panel; when the panel closes it turns back. Taps
// while open do nothing.
Item {
    id: fab
    property var key: null
    // Opens the quick action panel and calls its argument once it has closed.
    property var openPanel: null
    property bool open: false
    objectName: "addButton"
    width: 56
    height: 56

    Component.onCompleted: if (key) key.bind(fab)

    KitShadow {
        anchors.fill: parent
        radius: 28
        blur: 8
        offsetY: 2
        color: Qt.rgba(0, 0, 0, 0.30)
    }
    Rectangle {
        anchors.fill: parent
        radius: 28
        color: fab.Theme.textPrimary
        KitIcon {
            anchors.centerIn: parent
            name: "plus"
            size: 28
            strokeWidth: 2.6
            color: fab.Theme.surface
            rotation: fab.open ? 45 : 0
            Behavior on rotation { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: {
            if (fab.open) return
            fab.open = true
            if (fab.openPanel) fab.openPanel(() => fab.open = false) // qmllint disable type
        }
    }
}
