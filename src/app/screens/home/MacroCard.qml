import QtQuick
import Nalvo

// One macro of the selected day: what remains of its goal, a ring of what was
// eaten, and its caption. A tap opens the macro's dialog.
AppCard {
    id: card
    objectName: "macroCard"
    property var macro: ({})
    property HomeScreenState dashboard: null
    readonly property color tint: macro.color || "#888888"

    width: 100
    height: 150
    padding: 8
    horizontalPadding: 4
    tapAction: () => openDialog()

    function openDialog() {
        // The figures of this moment.
        Nav.showDialog("qrc:/Nalvo/screens/home/MacroDialog.qml", {
            emoji: macro.emoji, title: dashboard ? dashboard.shortCaption(Tr.t(macro.captionKey)) : Tr.t(macro.captionKey),
            tint: String(macro.color),
            eaten: macro.eaten, remaining: macro.remaining, bar: macro.bar, over: macro.over
        })
    }

    Column {
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.macro.remaining + "g"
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
                value: card.macro.ring
                color: card.macro.over ? "#F44336" : card.tint
                trackColor: card.Theme.track
            }
            KitEmoji {
                anchors.centerIn: parent
                emoji: card.macro.emoji || ""
                size: 16
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t(card.macro.captionKey || "")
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
