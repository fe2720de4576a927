import QtQuick
import Nalvo 1.0

// The questionnaire's progress bar: a rounded track and a gradient bar from
// the start edge. A page shows its own value at once; later changes animate.
Item {
    id: bar
    property real value: 0
    readonly property var colors: Kit.appColors(this, parent, ThemeController.isDarkMode)
    property bool ready: false
    implicitHeight: 6

    Rectangle {
        anchors.fill: parent
        radius: 3
        color: bar.colors.surfaceRaised
    }
    Rectangle {
        id: fill
        height: parent.height
        anchors.left: parent.left
        radius: 3
        width: Math.max(0, Math.min(1, bar.value)) * bar.width
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(bar.colors.accent.r, bar.colors.accent.g, bar.colors.accent.b, 0.7) }
            GradientStop { position: 1; color: bar.colors.accent }
        }
        Behavior on width {
            enabled: bar.ready
            NumberAnimation { duration: 420; easing.type: Easing.OutCubic }
        }
    }
    Component.onCompleted: Qt.callLater(function () { bar.ready = true })
}
