import QtQuick
import QtQuick.Controls
import Nalvo

// A plain full-width button for the foundation's own pages.
AbstractButton {
    id: button
    property bool secondary: false
    readonly property var colors: ThemeController.colors
    implicitHeight: 52
    implicitWidth: 200
    contentItem: Text {
        text: button.text
        font.pixelSize: 16
        font.weight: Font.DemiBold
        color: button.secondary ? colors.textPrimary : colors.surface
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: 14
        color: button.secondary ? colors.inputFill : colors.textPrimary
        opacity: button.pressed ? 0.8 : 1
    }
}
