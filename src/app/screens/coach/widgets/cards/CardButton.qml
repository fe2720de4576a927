import QtQuick
import Nalvo

// One of a recipe card's two equal buttons.
Rectangle {
    id: button
    property string icon
    property string label
    property bool filled: false
    signal clicked()
    implicitHeight: 40
    radius: 12
    color: button.filled ? button.Theme.accent : "transparent"
    border.width: 1
    border.color: button.Theme.accent

    Text {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, button.width - 12)
        elide: Text.ElideRight
        text: button.icon + " " + button.label
        font.pixelSize: 14
        font.bold: true
        color: button.filled ? "white" : button.Theme.accent
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
