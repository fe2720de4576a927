import QtQuick
import Nalvo

// A big full-width button of the welcome page: 56 high, corners of 13, a
// 1-point border (the button's own colour when none is given), an icon of
// 24, a gap of 12 and the label.
TapButton {
    id: button
    property string label
    property string iconName
    property color fill: "black"
    property color textColor: "white"
    property color borderColor: fill
    property real iconSize: 24

    implicitHeight: 56
    implicitWidth: 300
    accessibleName: label
    opacity: enabled ? 1 : 0.6

    Rectangle {
        anchors.fill: parent
        radius: 13
        color: button.fill
        border.width: 1
        border.color: button.borderColor
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "black"
            opacity: button.pressed ? 0.08 : 0
        }
    }
    Row {
        anchors.centerIn: parent
        spacing: 12
        AuthIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.iconName
            size: button.iconSize
            color: button.textColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.label
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: button.textColor
        }
    }
}
