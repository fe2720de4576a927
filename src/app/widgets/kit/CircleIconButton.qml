import QtQuick
import Nalvo

// The round back button of the app bar.
PressableScale {
    id: button
    property string icon: "back"
    pressedScale: 0.97
    implicitWidth: 42
    implicitHeight: 42

    Rectangle {
        width: 42
        height: 42
        radius: 21
        color: button.Theme.surfaceRaised
        border.width: 1
        border.color: button.Theme.border
        KitIcon {
            anchors.centerIn: parent
            name: button.icon
            size: 18
            color: button.Theme.textPrimary
        }
    }
}
