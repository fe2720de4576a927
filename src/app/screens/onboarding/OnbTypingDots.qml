import QtQuick
import Nalvo

// Three dots that jump and brighten in turn while the coach "types".
Rectangle {
    id: dots
    property real t
    width: 62
    height: 36
    radius: 18
    color: dots.Theme.surfaceRaised
    CoachPickState { id: rules; assistants: AssistantController; user: UserController }
    NumberAnimation on t { from: 0; to: 1; duration: 1100; loops: Animation.Infinite }
    Row {
        anchors.centerIn: parent
        spacing: 5
        Repeater {
            model: 3
            Rectangle {
                id: dot
                required property int index
                readonly property real lift: rules.dotLift(dots.t, index)
                width: 7
                height: 7
                radius: 3.5
                color: dots.Theme.textSecondary
                opacity: rules.dotOpacity(dots.t, index)
                transform: Translate { y: -2.5 * dot.lift }
            }
        }
    }
}
