import QtQuick
import QtQuick.Layouts
import Nalvo

// A recipe of the list and collection screens: picture band with the
// difficulty, name, nutrition box and time; the whole card opens the recipe.
PressableScale {
    id: card
    property var recipe: ({})
    property var openAction: null
    implicitHeight: frame.height
    tapAction: function () { if (card.openAction) card.openAction(card.recipe.id) }

    Rectangle {
        id: frame
        width: card.width
        height: body.y + body.implicitHeight + 14
        radius: 18
        color: card.Theme.surface
        border.width: 1
        border.color: card.Theme.border
        clip: true

        Item {
            id: band
            width: parent.width
            height: 160
            Component {
                id: restaurant
                Rectangle {
                    color: card.Theme.inputFill
                    KitEmoji { anchors.centerIn: parent; emoji: "🍴"; size: 36 }
                }
            }
            Loader {
                anchors.fill: parent
                active: !card.recipe.cover_image_url
                sourceComponent: restaurant
            }
            MealImage {
                objectName: "recipeCardImage"
                anchors.fill: parent
                visible: !!card.recipe.cover_image_url
                imageUrl: card.recipe.cover_image_url || ""
                imageWidth: card.width
                imageHeight: 160
                decodePixels: 500
                errorView: restaurant
                placeholder: Component { Rectangle { color: card.Theme.inputFill; KitSpinner { anchors.centerIn: parent } } }
            }
            Rectangle {
                objectName: "difficultyBadge"
                visible: !!card.recipe.difficulty
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 8
                width: difficulty.implicitWidth + 16
                height: 24
                radius: 12
                color: Qt.rgba(0, 0, 0, 0.6)
                Text {
                    id: difficulty
                    anchors.centerIn: parent
                    color: "white"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    text: card.recipe.difficulty || ""
                }
            }
        }
        Column {
            id: body
            x: 14
            y: band.height + 12
            width: parent.width - 28
            spacing: 10
            AppText {
                width: parent.width
                kind: Kit.Section
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                text: card.recipe.name || ""
            }
            RecipeNutritionBox {
                width: parent.width
                recipe: card.recipe
                proteinKey: "analytics.proteinLabel"
                carbKey: "analytics.carbLabel"
                fatKey: "analytics.fatLabel"
            }
            RowLayout {
                width: parent.width
                spacing: 6
                KitEmoji { emoji: "🕒"; size: 14 }
                AppText { Layout.fillWidth: true; kind: Kit.Caption; text: card.recipe.time || "" }
                KitIcon { name: "chevron"; size: 16; color: card.Theme.textSecondary }
            }
        }
    }
}
