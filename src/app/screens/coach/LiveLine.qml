import QtQuick
import Nalvo

// The 2 px status line under the bar: idle, active (a tool or waiting),
// streaming, error (red). A change of state blends the look over 600 ms.
Item {
    id: line
    property int lineState: ChatScreenState.Idle
    readonly property var looks: [
        { line: 0, band: 0, period: 1800, red: false },
        { line: 0, band: 0.7, period: 1800, red: false },
        { line: 0.12, band: 0.9, period: 1200, red: false },
        { line: 0.7, band: 0, period: 1800, red: true }
    ]
    readonly property var look: looks[Math.max(0, Math.min(3, lineState))]
    property real lineOpacity: look.line
    property real bandOpacity: look.band
    property bool red: look.red
    property int period: look.period
    property real phase
    readonly property color tint: red ? "#E53935" : line.Theme.accent
    height: 2
    clip: true
    enabled: false

    Behavior on lineOpacity { NumberAnimation { duration: 600 } }
    Behavior on bandOpacity { NumberAnimation { duration: 600 } }
    // The period and the colour switch half-way through the blend.
    Behavior on red { SequentialAnimation { PauseAnimation { duration: 300 } PropertyAction {} } }
    Behavior on period { SequentialAnimation { PauseAnimation { duration: 300 } PropertyAction {} } }

    Rectangle {
        anchors.fill: parent
        color: line.tint
        opacity: line.lineOpacity
    }
    Rectangle {
        readonly property real travel: line.width + width
        width: line.width * 0.35
        height: parent.height
        opacity: line.bandOpacity
        x: line.LayoutMirroring.enabled ? line.width - line.phase * travel : -width + line.phase * travel
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 0.5; color: line.tint }
            GradientStop { position: 1; color: "transparent" }
        }
    }
    NumberAnimation on phase {
        from: 0
        to: 1
        duration: line.period
        loops: Animation.Infinite
        running: line.bandOpacity > 0
    }
}
