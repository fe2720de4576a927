import QtQuick
import Nalvo

// A text painted through a highlight that sweeps across it every 1.5 s
// (from the right in right-to-left layouts).
Item {
    id: shimmer
    property string text
    readonly property bool rtl: shimmer.LayoutMirroring.enabled
    readonly property color baseColor: Qt.rgba(shimmer.Theme.textSecondary.r, shimmer.Theme.textSecondary.g, shimmer.Theme.textSecondary.b, shimmer.Theme.dark ? 0.45 : 0.55)
    readonly property color highlightColor: shimmer.Theme.dark ? Qt.rgba(1, 1, 1, 0.92) : Qt.rgba(shimmer.Theme.textPrimary.r, shimmer.Theme.textPrimary.g, shimmer.Theme.textPrimary.b, 0.85)
    property real sweep // -1 and 1 are the text's edges
    implicitWidth: base.implicitWidth
    implicitHeight: base.implicitHeight

    ShimmerLine { id: base; width: shimmer.width; text: shimmer.text; color: shimmer.baseColor }

    // The highlight: the same text, seen through a band from 0.35 to 0.65
    // of the gradient's span.
    Item {
        readonly property real unit: shimmer.width / 2
        x: (shimmer.sweep + 0.35 + 1) * unit
        width: 0.3 * unit
        height: shimmer.height
        clip: true
        ShimmerLine {
            x: -parent.x
            width: shimmer.width
            text: shimmer.text
            color: shimmer.highlightColor
            opacity: 0.9
        }
    }

    NumberAnimation on sweep {
        from: shimmer.rtl ? 1.5 : -1.5
        to: shimmer.rtl ? -1.5 : 1.5
        duration: 1500
        loops: Animation.Infinite
        running: shimmer.visible
    }
}
