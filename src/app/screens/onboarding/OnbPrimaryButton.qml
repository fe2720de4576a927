import QtQuick
import Nalvo

// The questionnaire's bottom button: enabled exactly when it has an action.
Item {
    id: button
    property string label
    property var action: null
    property string trailingIcon: "" // "forward" draws an arrow
    property bool busy: false
    readonly property bool enabled_: action !== null && action !== undefined
    implicitWidth: parent ? parent.width : 200
    implicitHeight: 56

    PressableScale {
        id: press
        anchors.fill: parent
        tapAction: button.enabled_ && !button.busy ? function () {
            Haptics.mediumImpact()
            button.action()
        } : null

        Rectangle {
            width: press.width
            height: press.height
            radius: height / 2
            color: button.enabled_ ? button.Theme.textPrimary : button.Theme.surfaceRaised
            border.width: button.enabled_ ? 0 : 1
            border.color: button.Theme.border
            Behavior on color { ColorAnimation { duration: 180 } }

            KitSpinner {
                anchors.centerIn: parent
                visible: button.busy
                color: button.Theme.surface
            }
            Row {
                anchors.centerIn: parent
                visible: !button.busy
                spacing: 8
                Text {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    text: button.label
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    color: button.enabled_ ? button.Theme.surface : button.Theme.textSecondary
                }
                KitIcon {
                    visible: button.trailingIcon === "forward"
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron"
                    size: 19
                    color: label.color
                }
            }
        }
    }
}
