import QtQuick
import QtQuick.Controls
import Nalvo

// A button of the training sheets and screens: filled (in `fill`, the text
// colour by default) or outlined (red when `danger`).
AbstractButton {
    id: button
    property bool outlined: false
    property bool danger: false
    property color fill: button.Theme.textPrimary
    implicitHeight: 50
    implicitWidth: 120
    opacity: enabled ? 1 : 0.6
    contentItem: Text {
        text: button.text
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: button.outlined ? (button.danger ? "#EF4444" : button.Theme.textPrimary) : button.Theme.background
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: 14
        color: button.outlined ? "transparent" : button.fill
        border.width: button.outlined ? 1.5 : 0
        border.color: button.danger ? "#EF4444" : button.Theme.border
        opacity: button.pressed ? 0.8 : 1
    }
}
