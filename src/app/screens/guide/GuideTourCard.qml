import QtQuick
import Nalvo

// The tour's card: rounded, a thin border and a soft shadow.
Item {
    id: card
    default property alias content: inner.data
    implicitHeight: inner.childrenRect.height + 36
    height: implicitHeight
    KitShadow { anchors.fill: surface; radius: 22; color: Qt.rgba(0, 0, 0, 0.28); blur: 28; offsetY: 10 }
    Rectangle {
        id: surface
        anchors.fill: parent
        radius: 22
        color: card.Theme.surface
        border.width: 1
        border.color: card.Theme.border
    }
    Item {
        id: inner
        x: 18
        y: 18
        width: card.width - 36
        height: childrenRect.height
    }
}
