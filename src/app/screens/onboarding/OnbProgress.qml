import QtQuick
import Nalvo

// The questionnaire's progress bar: a rounded track and a gradient bar from
// the start edge. A page shows its own value at once; later changes animate.
Item {
    id: bar
    property real value: 0
    property bool ready: false
    implicitHeight: 6

    Rectangle {
        anchors.fill: parent
        radius: 3
        color: bar.Theme.surfaceRaised
    }
    Rectangle {
        id: fill
        height: parent.height
        anchors.left: parent.left
        radius: 3
        width: Math.max(0, Math.min(1, bar.value)) * bar.width
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(bar.Theme.accent.r, bar.Theme.accent.g, bar.Theme.accent.b, 0.7) }
            GradientStop { position: 1; color: bar.Theme.accent }
        }
        Behavior on width {
            enabled: bar.ready
            NumberAnimation { duration: 420; easing.type: Easing.OutCubic }
        }
    }
    Component.onCompleted: Qt.callLater(function () { bar.ready = true }) // qmllint disable type
}
