import QtQuick
import Nalvo

// One of the stepper's buttons: a 52 by 56 tap area around its icon.
Item {
    id: button
    property string icon: "plus"
    property var tapAction: null
    property bool enabledFlag: true
    property color color: "black"
    implicitWidth: 52
    implicitHeight: 56

    KitIcon {
        anchors.centerIn: parent
        name: button.icon
        size: 24
        color: button.enabledFlag ? button.color : button.Theme.textSecondary
        opacity: button.enabledFlag ? 1 : 0.4
    }
    MouseArea {
        anchors.fill: parent
        onClicked: if (button.enabledFlag && button.tapAction) button.tapAction() // qmllint disable type
    }
}
