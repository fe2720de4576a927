import QtQuick
import Nalvo

// A kept recipe: the coach's emoji strip or the bookmark's cover, the
// remove button, name, time and macros. A tap elsewhere opens the recipe.
PressableScale {
    id: card
    property var recipe: ({})
    property var openAction: null
    property var removeAction: null
    readonly property bool isAi: !!card.recipe.is_ai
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
            id: strip
            width: parent.width
            height: 150
            Component {
                id: plate
                Rectangle {
                    color: card.Theme.inputFill
                    KitEmoji { anchors.centerIn: parent; emoji: "🍽️"; size: 36 }
                }
            }
            // Own recipe: the emoji on a soft gradient.
            Rectangle {
                anchors.fill: parent
                visible: card.isAi
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(card.Theme.accent.r, card.Theme.accent.g, card.Theme.accent.b, 0.30) }
                    GradientStop { position: 1; color: Qt.rgba(card.Theme.accent.r, card.Theme.accent.g, card.Theme.accent.b, 0.08) }
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: 84
                    height: 84
                    radius: 42
                    color: Qt.rgba(1, 1, 1, 0.55)
                    KitEmoji {
                        objectName: "recipeEmoji"
                        anchors.centerIn: parent
                        emoji: card.recipe.emoji || ""
                        size: 44
                    }
                }
            }
            // Bookmark: the cover, or the plate.
            Loader {
                anchors.fill: parent
                active: !card.isAi && !card.recipe.cover_image_url
                sourceComponent: plate
            }
            MealImage {
                anchors.fill: parent
                visible: !card.isAi && !!card.recipe.cover_image_url
                imageUrl: card.isAi ? "" : (card.recipe.cover_image_url || "")
                imageWidth: card.width
                imageHeight: 150
                decodePixels: 600
                errorView: plate
                placeholder: Component { Rectangle { color: card.Theme.inputFill; KitSpinner { anchors.centerIn: parent } } }
            }
            Rectangle {
                visible: !card.isAi
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: 50
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.45) }
                }
            }
            // The start corner: the coach badge or the difficulty.
            Rectangle {
                readonly property string label: card.isAi ? "✨ " + Tr.t("nav.nalvoAI") : (card.recipe.difficulty || "")
                visible: label !== ""
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.margins: 10
                width: badge.implicitWidth + 16
                height: 24
                radius: 12
                color: Qt.rgba(0, 0, 0, 0.6)
                Text {
                    id: badge
                    anchors.centerIn: parent
                    color: "white"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    text: parent.label
                }
            }
            PressableScale {
                objectName: "removeRecipe"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 10
                width: 32
                height: 32
                tapAction: function () { if (card.removeAction) card.removeAction(card.recipe) }
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: Qt.rgba(0, 0, 0, 0.55)
                    KitIcon { anchors.centerIn: parent; name: "close"; size: 14; color: "white" }
                }
            }
        }
        Column {
            id: body
            x: 14
            y: strip.height + 12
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
            Row {
                objectName: "timeLine"
                width: parent.width
                visible: card.recipe.total_minutes > 0
                spacing: 6
                KitEmoji { emoji: "🕒"; size: 14 }
                AppText { kind: Kit.Caption; text: card.recipe.time || "" }
            }
            RecipeNutritionBox {
                width: parent.width
                recipe: card.recipe
                proteinKey: "meals.protein"
                carbKey: "meals.carb"
                fatKey: "meals.fat"
            }
        }
    }
}
