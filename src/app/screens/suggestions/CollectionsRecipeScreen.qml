import QtQuick
import Nalvo

// The recipes of one collection, sortable, following the catalogue.
NalvoPageScaffold {
    id: page
    objectName: "collectionsRecipeScreen"
    // A CollectionData.
    property var collection: ({})
    title: page.collection.name || ""
    floatingActionButton: BackToTopButton {
        visible: screen.showBackToTop
        flickable: page.flickable
    }

    CollectionsRecipeScreenState {
        id: screen
        store: RecipesController
        language: LanguageController
        tag: page.collection.tag || ""
    }
    Connections {
        target: page.flickable
        function onContentYChanged() { screen.setScrollOffset(page.flickable.contentY) }
    }

    Column {
        width: parent.width
        spacing: 16

        Column {
            objectName: "collectionHeader"
            width: parent.width
            spacing: 6
            Rectangle {
                readonly property color tint: page.collection.color && page.collection.color.valid ? page.collection.color : page.Theme.accent
                anchors.horizontalCenter: parent.horizontalCenter
                width: 60
                height: 60
                radius: 30
                color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)
                KitEmoji { anchors.centerIn: parent; emoji: page.collection.icon || ""; size: 30 }
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                kind: Kit.Title
                wrapMode: Text.Wrap
                text: page.collection.name || ""
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                kind: Kit.Caption
                wrapMode: Text.Wrap
                text: page.collection.subtitle || ""
            }
        }

        RecipeSortRow {
            width: parent.width
            labelKeys: screen.sortLabelKeys
            current: screen.sortOption
            chooseAction: function (index) { screen.sortOption = index }
        }

        Column {
            objectName: "recipeCards"
            width: parent.width
            spacing: 14
            Repeater {
                model: screen.recipes
                delegate: RecipeListCard {
                    required property var row
                    width: parent.width
                    recipe: row
                    openAction: function (id) { screen.openRecipe(id) }
                }
            }
        }
        Column {
            objectName: "emptyCollection"
            visible: screen.recipes.count === 0
            width: parent.width
            topPadding: 24
            spacing: 10
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 80
                height: 80
                radius: 40
                color: page.Theme.surfaceRaised
                KitIcon { anchors.centerIn: parent; name: "search"; size: 34; color: page.Theme.textSecondary }
                Rectangle {
                    anchors.centerIn: parent
                    width: 44
                    height: 3
                    radius: 1.5
                    rotation: 45
                    color: page.Theme.textSecondary
                }
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                kind: Kit.Section
                wrapMode: Text.Wrap
                text: Tr.t("suggestions.noRecipesInCollection")
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                kind: Kit.Caption
                wrapMode: Text.Wrap
                text: Tr.t("suggestions.tryAnotherCollection")
            }
        }
        Item { width: 1; height: 80 }
    }
}
