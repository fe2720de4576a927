import QtQuick
import Nalvo

// A frosted card: content on the translucent glass fill with a hairline
// border and a soft shadow. Where the renderer has shader effects and a
// `backdrop` item is given, what lies behind is blurred within the outline.
// With a tapAction the card shrinks while pressed.
Item {
    id: card
    default property alias content: inner.data
    property real padding: 16
    property real radius: 20
    property var tapAction: null
    property real margin: 0
    property Item backdrop: null
    property alias pressed: press.pressed

    implicitWidth: inner.childrenRect.width + 2 * (padding + margin)
    implicitHeight: inner.childrenRect.height + 2 * (padding + margin)

    PressableScale {
        id: press
        anchors.fill: parent
        anchors.margins: card.margin
        tapAction: card.tapAction
        pressedScale: 0.97

        Item {
            width: press.width
            height: press.height

            KitShadow {
                anchors.fill: parent
                radius: card.radius
                blur: 24
                offsetY: 8
                outsideOnly: true
                color: Qt.rgba(0, 0, 0, card.Theme.dark ? 0.32 : 0.10)
            }
            KitFrostedFill {
                anchors.fill: parent
                backdrop: card.backdrop
                panel: card
                radius: card.radius
            }
            Item {
                id: inner
                anchors.fill: parent
                anchors.margins: card.padding
            }
        }
    }
}
