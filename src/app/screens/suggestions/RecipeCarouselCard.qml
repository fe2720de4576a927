import QtQuick
import Nalvo

// One recipe in a carousel: picture (or the plate placeholder), rating
// badge, name and two chips.
PressableScale {
    id: card
    property var recipe: ({})
    width: 168
    height: 190

    Rectangle {
        width: card.width
        height: card.height
        radius: 16
        color: card.Theme.surface
        border.width: 1
        border.color: card.Theme.border
        clip: true

        Item {
            id: header
            width: parent.width
            height: 94
            Component {
                id: placeholder
                Rectangle {
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.rgba(card.Theme.accent.r, card.Theme.accent.g, card.Theme.accent.b, 0.30) }
                        GradientStop { position: 1; color: Qt.rgba(card.Theme.accent.r, card.Theme.accent.g, card.Theme.accent.b, 0.10) }
                    }
                    KitEmoji { anchors.centerIn: parent; emoji: "🍽️"; size: 32 }
                }
            }
            Loader {
                anchors.fill: parent
                active: !card.recipe.imageUrl
                sourceComponent: placeholder
            }
            MealImage {
                anchors.fill: parent
                visible: !!card.recipe.imageUrl
                imageUrl: card.recipe.imageUrl || ""
                imageWidth: 240
                imageHeight: 94
                placeholder: placeholder
                errorView: placeholder
            }
            Rectangle {
                objectName: "ratingBadge"
                visible: card.recipe.rating > 0
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.margins: 8
                width: badgeText.implicitWidth + 12
                height: 20
                radius: 10
                color: Qt.rgba(0, 0, 0, 0.55)
                Text {
                    id: badgeText
                    anchors.centerIn: parent
                    color: "white"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    text: "★ " + card.recipe.ratingText
                }
            }
        }
        AppText {
            x: 10
            y: header.height + 8
            width: parent.width - 20
            kind: Kit.Section
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            text: card.recipe.name || ""
        }
        Row {
            anchors.left: parent.left // the start edge: mirrored in right-to-left
            anchors.leftMargin: 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            spacing: 6
            RecipeChip { text: "🔥 " + card.recipe.calories }
            RecipeChip { text: "💪 " + card.recipe.protein + Tr.t("diet.protein_short") }
        }
    }
}
