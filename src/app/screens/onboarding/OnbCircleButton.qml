import QtQuick
import Nalvo 1.0
import "../../widgets/kit"

// The round back button of the questionnaire.
PressableScale {
    id: button
    property var action: null
    readonly property var colors: Kit.appColors(this, parent, ThemeController.isDarkMode)
    width: 42
    height: 42
    tapAction: function () { if (button.action) button.action() }

    Rectangle {
        width: 42
        height: 42
        radius: 21
        color: Qt.rgba(button.colors.surface.r, button.colors.surface.g, button.colors.surface.b, 0.7)
        border.width: 1
        border.color: button.colors.border
        KitIcon {
            anchors.centerIn: parent
            name: "back"
            size: 17
            color: button.colors.textPrimary
        }
    }
}
