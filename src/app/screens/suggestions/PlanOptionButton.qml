import QtQuick
import Nalvo

// A full-width option: emoji before the label; primary ones on the accent.
PressableScale {
    id: button
    property string emoji
    property string label
    property bool primary: false
    implicitWidth: 358
    implicitHeight: 52
    Rectangle {
        anchors.fill: parent
        radius: 14
        color: button.primary ? button.Theme.accent : button.Theme.surface
        border.width: button.primary ? 0 : 1
        border.color: button.Theme.border
        Row {
            anchors.centerIn: parent
            spacing: 8
            KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: button.emoji; size: 18 }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                font.weight: button.primary ? Font.Bold : Font.DemiBold
                color: button.primary ? "white" : button.Theme.textPrimary
                text: button.label
            }
        }
    }
}
