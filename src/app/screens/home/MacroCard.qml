import QtQuick
import Nalvo

// One macro of the selected day: what remains of its goal, a ring of what was
// eaten, and its caption. A tap opens the macro's dialog.
AppCard {
    id: card
    objectName: "macroCard"
    // The card's row of MacroCardsModel.
    required property string emoji
    required property string captionKey
    required property string color
    required property int eaten
    required property int remaining
    required property real ring
    required property real bar
    required property bool over
    property HomeScreenState dashboard: null
    readonly property color tint: card.color || "#888888"

    width: 100
    height: 150
    padding: 8
    horizontalPadding: 4
    tapAction: () => openDialog()

    function openDialog() {
        // The figures of this moment.
        Nav.showDialog("qrc:/Nalvo/screens/home/MacroDialog.qml", {
            emoji: card.emoji, title: dashboard ? dashboard.shortCaption(Tr.t(card.captionKey)) : Tr.t(card.captionKey),
            tint: String(card.color),
            eaten: card.eaten, remaining: card.remaining, bar: card.bar, over: card.over
        })
    }

    Column {
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.remaining + "g"
            font.pixelSize: 20
            font.weight: Font.Bold
            color: card.tint
            elide: Text.ElideRight
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 40
            Rectangle {
                anchors.centerIn: parent
                width: 36
                height: 36
                radius: 18
                color: Qt.rgba(card.tint.r, card.tint.g, card.tint.b, 0.12)
            }
            ProgressRing {
                anchors.fill: parent
                strokeWidth: 5
                value: card.ring
                color: card.over ? "#F44336" : card.tint
                trackColor: card.Theme.track
            }
            KitEmoji {
                anchors.centerIn: parent
                emoji: card.emoji
                size: 16
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t(card.captionKey)
            // One line on every card, so the three figures stay level: a
            // long caption shrinks a little rather than wrap.
            font.pixelSize: 10
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            elide: Text.ElideRight
            color: card.Theme.textSecondary
        }
    }
}
