import QtQuick
import QtQuick.Controls
import Nalvo

// A plain full-width button for the foundation's own pages.
AbstractButton {
    id: button
    property bool secondary: false
    implicitHeight: 52
    implicitWidth: 200
    contentItem: Text {
        text: button.text
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: button.secondary ? button.Theme.textPrimary : button.Theme.surface
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 14
        color: button.secondary ? button.Theme.inputFill : button.Theme.textPrimary
        opacity: button.pressed ? 0.8 : 1
    }
}
