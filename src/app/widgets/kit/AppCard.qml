import QtQuick
import Nalvo

// A plain card: content on the surface colour with a soft shadow. With a
// tapAction the card shrinks while pressed.
Item {
    id: card
    default property alias content: inner.data
    property real padding: 16
    property real horizontalPadding: padding
    property real verticalPadding: padding
    property real radius: 20
    property var tapAction: null
    property alias pressed: press.pressed

    implicitWidth: inner.childrenRect.width + 2 * horizontalPadding
    implicitHeight: inner.childrenRect.height + 2 * verticalPadding

    PressableScale {
        id: press
        anchors.fill: parent
        tapAction: card.tapAction
        pressedScale: 0.97

        Item {
            width: press.width
            height: press.height
            KitShadow {
                anchors.fill: parent
                radius: card.radius
                blur: 12
                color: card.Theme.cardShadow
            }
            Rectangle {
                anchors.fill: parent
                radius: card.radius
                color: card.Theme.surface
            }
            Item {
                id: inner
                anchors.fill: parent
                anchors.leftMargin: card.horizontalPadding
                anchors.rightMargin: card.horizontalPadding
                anchors.topMargin: card.verticalPadding
                anchors.bottomMargin: card.verticalPadding
            }
        }
    }
}
