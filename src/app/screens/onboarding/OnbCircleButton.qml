import QtQuick
import Nalvo

// The round back button of the questionnaire.
PressableScale {
    id: button
    property var action: null
    width: 42
    height: 42
    tapAction: function () { if (button.action) button.action() }

    Rectangle {
        width: 42
        height: 42
        radius: 21
        color: Qt.rgba(button.Theme.surface.r, button.Theme.surface.g, button.Theme.surface.b, 0.7)
        border.width: 1
        border.color: button.Theme.border
        KitIcon {
            anchors.centerIn: parent
            name: "back"
            size: 17
            color: button.Theme.textPrimary
        }
    }
}
