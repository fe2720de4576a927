import QtQuick
import Nalvo

// One coach of the switch demo, ringed while active.
Item {
    id: circle
    property var assistant
    property bool active
    width: 64.8
    height: 64.8
    opacity: active ? 1 : 0.5
    scale: active ? 1 : 0.84
    Behavior on opacity { NumberAnimation { duration: 320 } }
    Behavior on scale { NumberAnimation { duration: 320 } }
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2.4
        border.color: circle.active ? circle.Theme.accent : "transparent"
    }
    AssistantAvatar { anchors.centerIn: parent; assistant: circle.assistant; size: 52 }
}
