import QtQuick
import QtQuick.Controls
import Nalvo

// A round 28 × 28 step button with a touch area of radius 18.
Item {
    id: button
    property string icon: "plus"
    property var tapAction: null
    property string tip // shown while the button is held
    implicitWidth: 36
    implicitHeight: 36

    Rectangle {
        anchors.centerIn: parent
        width: 28
        height: 28
        radius: 14
        color: button.Theme.inputFill
        border.color: button.Theme.border
        border.width: 0.8
        KitIcon {
            anchors.centerIn: parent
            name: button.icon
            size: 16
            color: button.Theme.textPrimary
        }
    }
    ToolTip.visible: tip !== "" && area.pressed
    ToolTip.text: tip
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: if (button.tapAction) button.tapAction() // qmllint disable type
    }
}
