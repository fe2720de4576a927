import QtQuick
import Nalvo

// The portion demo's plus or minus button.
Rectangle {
    id: button
    property bool highlighted
    property string icon
    width: 30
    height: 30
    radius: 15
    color: highlighted ? button.Theme.accent : button.Theme.surface
    border.width: 1
    border.color: button.Theme.border
    KitIcon { anchors.centerIn: parent; name: button.icon; size: 17; color: button.highlighted ? "white" : button.Theme.textPrimary }
}
