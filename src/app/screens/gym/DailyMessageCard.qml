import QtQuick
import QtQuick.Layouts
import Nalvo

// The coach's line for the selected day of the log.
Rectangle {
    id: card
    DailyMessageCardState {
        id: message
        meals: MealsController
        plans: WorkoutPlansController
        user: UserController
    }

    implicitWidth: 358
    implicitHeight: row.implicitHeight + 24
    radius: 16
    color: Qt.rgba(card.Theme.accent.r, card.Theme.accent.g, card.Theme.accent.b, 0.08)
    border.color: Qt.rgba(card.Theme.accent.r, card.Theme.accent.g, card.Theme.accent.b, 0.18)
    border.width: 0.6

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        Rectangle {
            Layout.alignment: Qt.AlignTop
            width: 32
            height: 32
            radius: 16
            color: card.Theme.accent
            KitEmoji { anchors.centerIn: parent; emoji: "💬"; size: 16 }
        }
        AppText {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            lineHeight: 1.5
            horizontalAlignment: Text.AlignLeft
            text: Tr.t(message.messageKey)
        }
    }
}
