import QtQuick
import QtQuick.Layouts
import Nalvo

// My Recipes: the coach recipes kept, then the bookmarked catalogue recipes.
NalvoPageScaffold {
    id: page
    objectName: "savedRecipesScreen"
    title: Tr.t("suggestions.myRecipes")
    readonly property bool empty: screen.ownRecipes.count === 0 && screen.savedRecipes.count === 0
    floatingActionButton: BackToTopButton {
        visible: screen.showBackToTop
        flickable: page.flickable
    }

    SavedRecipesScreenState {
        id: screen
        store: RecipesController
        language: LanguageController
        user: UserController
    }
    Connections {
        target: page.flickable
        function onContentYChanged() { screen.setScrollOffset(page.flickable.contentY) }
    }

    Column {
        objectName: "savedEmpty"
        visible: page.empty
        width: parent.width
        topPadding: 60
        spacing: 12
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 110
            height: 110
            radius: 55
            color: Qt.rgba(page.Theme.accent.r, page.Theme.accent.g, page.Theme.accent.b, 0.15)
            KitEmoji { anchors.centerIn: parent; emoji: "🔖"; size: 52 }
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Title
            wrapMode: Text.Wrap
            text: Tr.t("suggestions.noSavedRecipes")
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Caption
            wrapMode: Text.Wrap
            text: Tr.t("suggestions.startSavingRecipes")
        }
        PrimaryButton {
            objectName: "browseRecipes"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 260)
            label: Tr.t("suggestions.browseRecipes")
            pressAction: function () { Nav.pop() }
        }
    }

    Column {
        visible: !page.empty
        width: parent.width
        spacing: 14

        Repeater {
            model: [
                { name: "aiSection", emoji: "✨", titleKey: "suggestions.aiSection", cards: screen.ownRecipes },
                { name: "savedSection", emoji: "🔖", titleKey: "suggestions.savedSection", cards: screen.savedRecipes }
            ]
            delegate: Column {
                id: section
                required property var modelData
                required property int index
                objectName: modelData.name
                visible: modelData.cards.count > 0
                width: parent.width
                spacing: 14
                topPadding: section.index > 0 && screen.ownRecipes.count > 0 ? 10 : 0
                RowLayout {
                    width: parent.width
                    spacing: 8
                    KitEmoji { emoji: section.modelData.emoji; size: 20 }
                    AppText { Layout.fillWidth: true; kind: Kit.Title; text: Tr.t(section.modelData.titleKey) }
                    RecipeChip { objectName: "sectionCount"; text: section.modelData.cards.count }
                }
                Repeater {
                    model: section.modelData.cards
                    delegate: SavedRecipeCard {
                        required property var row
                        width: section.width
                        recipe: row
                        openAction: function (id) { screen.openRecipe(id) }
                        removeAction: function (recipe) { screen.askRemove(recipe.id, recipe.is_ai, recipe.name) }
                    }
                }
            }
        }
        Item { width: 1; height: 80 }
    }
}
