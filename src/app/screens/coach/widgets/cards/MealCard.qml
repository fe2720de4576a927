import QtQuick
import Nalvo

// A logged meal a reply points at: picture, name, calories and macros.
CardFrame {
    id: card
    property alias mealId: ms.mealId
    readonly property var m: ms.meal

    MealCardState { id: ms }

    KitSpinner {
        visible: ms.loading
        width: 22
        height: 22
        color: card.Theme.textSecondary
    }

    Row {
        visible: !ms.loading
        width: parent.width
        spacing: 12
        Rectangle {
            width: 50
            height: 50
            radius: 12
            clip: true
            color: card.Theme.surfaceRaised
            Image {
                id: photo
                anchors.fill: parent
                visible: !ms.unavailable && card.m.imageUrl !== ""
                source: visible ? card.m.imageUrl : ""
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
            KitSpinner {
                anchors.centerIn: parent
                visible: photo.visible && photo.status === Image.Loading
                width: 18
                height: 18
                color: card.Theme.textSecondary
            }
            KitEmoji {
                anchors.centerIn: parent
                visible: ms.unavailable || !photo.visible || photo.status === Image.Error
                emoji: ms.unavailable ? "🍽️" : card.m.emoji
                size: 26
            }
        }
        Text {
            visible: ms.unavailable
            anchors.verticalCenter: parent.verticalCenter
            text: Tr.t("chat.card.meal_unavailable")
            font.pixelSize: 15
            color: card.Theme.textSecondary
        }
        Column {
            visible: !ms.unavailable
            width: parent.width - 62
            spacing: 4
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: card.m.name ?? ""
                maximumLineCount: 2
                elide: Text.ElideRight
                wrapMode: Text.Wrap
                font.pixelSize: 15
                font.bold: true
                color: card.Theme.textPrimary
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignLeft
                text: card.m.calories ?? ""
                font.pixelSize: 13
                color: card.Theme.textSecondary
            }
            Row {
                width: parent.width
                spacing: 6
                Repeater {
                    model: [ "🥚 " + (card.m.protein ?? ""), "🌾 " + (card.m.carbs ?? ""), "🧈 " + (card.m.fat ?? "") ]
                    Rectangle {
                        required property string modelData
                        width: pillText.implicitWidth + 14
                        height: 24
                        radius: 12
                        color: card.Theme.surfaceRaised
                        Text {
                            id: pillText
                            anchors.centerIn: parent
                            text: parent.modelData
                            font.pixelSize: 12
                            color: card.Theme.textPrimary
                        }
                    }
                }
            }
        }
    }
}
