import QtQuick
import Nalvo

// The full-width main button. Pressable only with a pressAction and not busy;
// busy shows a spinner instead of the label in the normal colours; without a
// pressAction (and not busy) it looks disabled.
Item {
    id: button
    property string label
    property var pressAction: null
    property bool busy: false
    property string icon: ""
    property alias pressed: press.pressed
    readonly property bool hasAction: pressAction !== null && pressAction !== undefined
    readonly property bool looksDisabled: !hasAction && !busy

    // Full width unless a layout sizes it.
    implicitWidth: parent ? parent.width : 200
    implicitHeight: 54

    PressableScale {
        id: press
        anchors.fill: parent
        tapAction: button.hasAction && !button.busy ? button.pressAction : null

        Rectangle {
            width: press.width
            height: press.height
            radius: 16
            color: button.looksDisabled ? button.Theme.surfaceRaised : button.Theme.textPrimary

            KitSpinner {
                anchors.centerIn: parent
                visible: button.busy
                color: button.Theme.surface
                strokeWidth: 2.4
            }
            Row {
                anchors.centerIn: parent
                visible: !button.busy
                spacing: 8
                Text {
                    visible: button.icon !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: button.icon
                    font.pixelSize: 20
                    color: label.color
                }
                Text {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    text: button.label
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    color: button.looksDisabled ? Qt.rgba(button.Theme.textPrimary.r, button.Theme.textPrimary.g, button.Theme.textPrimary.b, 0.38) : button.Theme.surface
                }
            }
        }
    }
}
