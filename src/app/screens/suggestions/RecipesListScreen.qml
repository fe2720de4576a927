import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import QtQuick.Controls.Basic as Basic
import Nalvo

// All Recipes: search, tag chips, calorie range and sort over the catalogue.
NalvoPageScaffold {
    id: page
    objectName: "recipesListScreen"
    title: Tr.t("suggestions.allRecipes")
    // The list scrolls itself and makes only the cards in view.
    scrollable: false
    bodyFlickable: cards
    floatingActionButton: BackToTopButton {
        visible: screen.showBackToTop
        flickable: page.flickable
    }

    RecipesListScreenState {
        id: screen
        store: RecipesController
        language: LanguageController
    }

    Connections {
        target: page.flickable
        function onContentYChanged() { screen.setScrollOffset(page.flickable.contentY - page.flickable.originY) }
    }
    // The store's diagnostic read, once the first frame is drawn.
    Connections {
        id: firstFrame
        target: page.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            screen.firstFrameShown()
        }
    }

    ListView {
        id: cards
        objectName: "recipeCards"
        // Edge to edge, so the side margins scroll the list too.
        x: -page.sideSpacing
        width: parent.width + 2 * page.sideSpacing
        height: parent.height
        spacing: 14
        boundsBehavior: Flickable.StopAtBounds
        model: screen.recipes
        // The search field lives in the header, inside the list's focus scope:
        // a current card would take the focus from it each time the filtered
        // rows change, and the keys after the first would go to that card.
        currentIndex: -1
        keyNavigationEnabled: false
        // Once the user has scrolled, a header that changes height must not move the list.
        property bool userScrolled: false
        onMovementStarted: userScrolled = true
        // Kept alive while the list filters, so the search field keeps focus.
        header: Column {
            x: page.sideSpacing
            width: cards.width - 2 * page.sideSpacing
            topPadding: 8
            bottomPadding: 16
            spacing: 16
            // The header grows as its parts load; the list opens at its top.
            // Not while the header is being made: the list would make it again.
            property bool made: false
            Component.onCompleted: made = true
            onHeightChanged: if (made && !cards.userScrolled) cards.positionViewAtBeginning()

            // Search bar.
            Rectangle {
                width: parent.width
                height: 48
                radius: 14
                color: page.Theme.surfaceRaised
                border.width: 1
                border.color: page.Theme.border
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 8
                    spacing: 8
                    KitIcon { name: "search"; size: 20; color: page.Theme.textSecondary }
                    Basic.TextField {
                        id: search
                        objectName: "recipeSearchField"
                        Layout.fillWidth: true
                        placeholderText: Tr.t("suggestions.searchRecipe")
                        placeholderTextColor: page.Theme.textSecondary
                        color: page.Theme.textPrimary
                        font.pixelSize: 15
                        horizontalAlignment: Text.AlignLeft
                        background: null
                        text: screen.query
                        onTextEdited: screen.query = text
                    }
                    PressableScale {
                        objectName: "clearSearch"
                        visible: screen.query !== ""
                        width: 32
                        height: 32
                        tapAction: function () { screen.query = "" }
                        KitIcon { anchors.centerIn: parent; name: "close"; size: 16; color: page.Theme.textSecondary }
                    }
                }
            }

            // Tag chips.
            AppText { width: parent.width; kind: Kit.Section; text: Tr.t("suggestions.category") }
            ListView {
                objectName: "tagChips"
                width: parent.width
                height: 36
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: screen.tagChips
                delegate: PressableScale {
                    id: chip
                    required property var row
                    required property string key
                    width: chipLabel.implicitWidth + 28
                    height: 34
                    tapAction: function () { screen.toggleTag(chip.key) }
                    Rectangle {
                        anchors.fill: parent
                        radius: 17
                        color: chip.row.selected ? "#2196F3" : page.Theme.surfaceRaised
                        border.width: chip.row.selected ? 0 : 1
                        border.color: page.Theme.border
                        AppText {
                            id: chipLabel
                            anchors.centerIn: parent
                            kind: Kit.Caption
                            color: chip.row.selected ? "white" : page.Theme.textPrimary
                            text: chip.row.label
                        }
                    }
                }
            }

            // Calorie range.
            AppCard {
                width: parent.width
                Column {
                    width: parent.width
                    spacing: 6
                    RowLayout {
                        width: parent.width
                        AppText { Layout.fillWidth: true; kind: Kit.Section; text: Tr.t("suggestions.calorieRange") }
                        AppText {
                            objectName: "calorieRangeValue"
                            kind: Kit.Caption
                            text: Tr.t("suggestions.calorieRangeValue", { min: Math.round(screen.rangeStart), max: Math.round(screen.rangeEnd) })
                        }
                    }
                    Basic.RangeSlider {
                        objectName: "calorieRangeSlider"
                        width: parent.width
                        from: 0
                        to: 1000
                        stepSize: 50
                        snapMode: Basic.RangeSlider.SnapAlways
                        first.value: screen.rangeStart
                        second.value: screen.rangeEnd
                        first.onMoved: screen.setRange(first.value, second.value)
                        second.onMoved: screen.setRange(first.value, second.value)
                    }
                }
            }

            RecipeSortRow {
                width: parent.width
                labelKeys: screen.sortLabelKeys
                current: screen.sortOption
                chooseAction: function (index) { screen.sortOption = index }
            }

            // Results.
            Row {
                objectName: "resultsRow"
                width: parent.width
                spacing: 8
                RecipeChip {
                    objectName: "recipeCountPill"
                    text: Tr.t("suggestions.recipeCount", { count: screen.recipes.count })
                }
                PressableScale {
                    objectName: "clearFilters"
                    visible: screen.canClearFilters
                    width: clearChip.width
                    height: clearChip.height
                    tapAction: function () { screen.clearFilters() }
                    RecipeChip { id: clearChip; text: "✕ " + Tr.t("suggestions.clearFilters") }
                }
            }
        }
        delegate: Item {
            required property var row
            width: cards.width
            height: card.height
            RecipeListCard {
                id: card
                x: page.sideSpacing
                width: parent.width - 2 * page.sideSpacing
                recipe: parent.row
                openAction: function (id) { screen.openRecipe(id) }
            }
        }
        footer: Column {
            x: page.sideSpacing
            width: cards.width - 2 * page.sideSpacing
            topPadding: 16
            spacing: 16
            Column {
                objectName: "noRecipesMatch"
                visible: screen.recipes.count === 0
                width: parent.width
                topPadding: 24
                spacing: 8
                KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: "🔍"; size: 48 }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    kind: Kit.Section
                    wrapMode: Text.Wrap
                    text: Tr.t("suggestions.noRecipesMatch")
                }
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    kind: Kit.Caption
                    wrapMode: Text.Wrap
                    text: Tr.t("suggestions.tryChangingFilters")
                }
            }
            // Room below the list for the floating button, as a scrolling page leaves.
            Item { width: 1; height: 80 + 120 }
        }
    }
}
