import QtQuick
import Nalvo

// A request card's button: filled black or outlined; while busy it is
// disabled and shows a spinner.
PressableScale {
    id: button
    property string label
    property bool filled: false
    property bool busy: false
    property var pressAction: null
    implicitHeight: 42
    tapAction: busy ? null : pressAction
    Rectangle {
        width: button.width
        height: button.height
        radius: 12
        color: button.filled ? button.Theme.textPrimary : "transparent"
        border.width: button.filled ? 0 : 1
        border.color: button.Theme.border
        opacity: button.busy ? 0.6 : 1
        AppText {
            anchors.centerIn: parent
            visible: !button.busy
            text: button.label
            font.weight: Font.DemiBold
            color: button.filled ? button.Theme.surface : button.Theme.textPrimary
        }
        KitSpinner {
            anchors.centerIn: parent
            visible: button.busy
            width: 18
            height: 18
            strokeWidth: 2
            color: button.filled ? button.Theme.surface : button.Theme.textPrimary
        }
    }
}
