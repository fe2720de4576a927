import QtQuick
import Nalvo

// The running tool's label under a reply; every label stays at least
// minVisible ms (ToolStatusShimmerState keeps the pace).
Item {
    id: status
    property string label
    property int minVisible: 700
    implicitHeight: pace.shown !== "" ? text.implicitHeight + 4 : 0
    implicitWidth: parent ? parent.width : 200

    ToolStatusShimmerState {
        id: pace
        minVisibleMs: status.minVisible
        label: status.label
    }

    ShimmerText {
        id: text
        y: 2
        width: status.width
        visible: pace.shown !== ""
        text: pace.shown
    }
}
