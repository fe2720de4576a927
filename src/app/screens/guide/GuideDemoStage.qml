import QtQuick
import Nalvo

// The stage of a looping demo: t runs 0 to 1 over `period` and starts again.
// Screenshot mode holds t at one moment.
Rectangle {
    id: stage
    property int period: 3200
    property real t: GuideDemoMath.heldT >= 0 ? GuideDemoMath.heldT : 0
    default property alias content: holder.data

    width: parent ? parent.width : 300
    radius: 16
    clip: true
    color: Qt.rgba(stage.Theme.surface.r, stage.Theme.surface.g, stage.Theme.surface.b, 0.5)
    border.width: 1
    border.color: stage.Theme.border

    NumberAnimation on t {
        running: GuideDemoMath.heldT < 0
        from: 0
        to: 1
        duration: stage.period
        loops: Animation.Infinite
    }
    Item { id: holder; anchors.fill: parent }
}
