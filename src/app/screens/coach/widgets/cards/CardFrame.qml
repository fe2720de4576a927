import QtQuick
import Nalvo

// The frame every reply card shares: rounded corners and a thin border.
Rectangle {
    id: frame
    default property alias content: inner.data
    property real padding: 14
    implicitHeight: inner.childrenRect.height + 2 * padding
    radius: 16
    color: frame.Theme.surface
    border.width: 1
    border.color: frame.Theme.border

    Item {
        id: inner
        x: frame.padding
        y: frame.padding
        width: frame.width - 2 * frame.padding
        height: childrenRect.height
    }
}
