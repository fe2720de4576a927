import QtQuick
import QtQuick.Layouts
import Nalvo

// The recipe page. Named apart from the food log's MealDetailsScreen (the
// logged-meal page), since the module holds one type per file name.
Rectangle {
    id: page
    objectName: "recipeDetailsScreen"
    property int routeId
    property var recipe
    readonly property var shown: details.display
    readonly property var adjusted: details.adjusted
    readonly property bool hasCover: page.shown.cover_image_url !== ""
    color: page.Theme.background

    RecipeDetailsScreenState {
        id: details
        user: UserController
        meals: MealsController
        recipes: RecipesController
        language: LanguageController
        recipe: page.recipe
    }

    // The page takes the keys while it is open, so that none reaches a field
    // of the page beneath (All Recipes' search); they go back to it when the
    // page closes, unless something else has taken them meanwhile.
    property Item focusBefore: null
    property var keysWindow: null
    function takeKeys() {
        keysWindow = page.Window.window
        focusBefore = keysWindow ? keysWindow.activeFocusItem : null
        page.forceActiveFocus()
    }
    // Once the page stands in the window.
    Timer { running: true; interval: 0; onTriggered: page.takeKeys() }
    // Tab would walk on to the fields of the page beneath.
    Keys.onPressed: event => { if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) event.accepted = true }
    Component.onDestruction: {
        const window = page.keysWindow
        const holder = window ? window.activeFocusItem : null
        if (page.focusBefore && window && (!holder || holder === window.contentItem || holder === page))
            page.focusBefore.forceActiveFocus()
    }

    MouseArea { anchors.fill: parent }

    Flickable {
        id: flick
        objectName: "recipeDetailsScroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.y + body.height + 110
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // Header: picture tile and name.
        Rectangle {
            id: header
            width: flick.width
            height: 350
            gradient: page.Theme.dark ? null : headerGradient
            color: page.Theme.surfaceRaised
            Gradient {
                id: headerGradient
                GradientStop { position: 0; color: page.hasCover ? "#FFB07C" : "#9ED8A8" }
                GradientStop { position: 1; color: page.hasCover ? "#FF7A45" : "#4CAF6E" }
            }
            PressableScale {
                id: tile
                objectName: "pictureTile"
                anchors.horizontalCenter: parent.horizontalCenter
                y: 64
                width: 200
                height: 200
                tapAction: page.hasCover ? function () { details.showFullscreenImage() } : null
                Rectangle {
                    width: 200
                    height: 200
                    radius: 24
                    color: Qt.rgba(1, 1, 1, 0.25)
                    clip: true
                    Component {
                        id: restaurantIcon
                        Item { KitEmoji { anchors.centerIn: parent; emoji: "🍴"; size: 64 } }
                    }
                    Loader {
                        anchors.fill: parent
                        active: !page.hasCover
                        sourceComponent: restaurantIcon
                    }
                    MealImage {
                        anchors.fill: parent
                        visible: page.hasCover
                        imageUrl: page.shown.cover_image_url
                        imageWidth: 200
                        imageHeight: 200
                        errorView: restaurantIcon
                        placeholder: Component { Item { KitSpinner { anchors.centerIn: parent } } }
                    }
                    Rectangle {
                        visible: page.hasCover
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: 8
                        width: 28
                        height: 28
                        radius: 14
                        color: Qt.rgba(0, 0, 0, 0.55)
                        Text { anchors.centerIn: parent; text: "⛶"; color: "white"; font.pixelSize: 15 }
                    }
                }
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: tile.bottom
                anchors.topMargin: 12
                width: Math.min(parent.width - 40, nameText.implicitWidth + 24)
                height: nameText.height + 12
                radius: 10
                color: Qt.rgba(0, 0, 0, 0.45)
                Text {
                    id: nameText
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, header.width - 64)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 3
                    elide: Text.ElideRight
                    color: "white"
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    text: page.shown.name
                }
            }
        }

        Column {
            id: body
            x: 16
            y: header.height - 12
            width: flick.width - 32
            spacing: 14

            // Description, quick facts and tags.
            AppCard {
                width: body.width
                Column {
                    width: parent.width
                    spacing: 12
                    AppText {
                        width: parent.width
                        visible: text !== ""
                        wrapMode: Text.Wrap
                        text: page.shown.description
                    }
                    Grid {
                        columns: 2
                        spacing: 8
                        width: parent.width
                        Repeater {
                            model: [
                                { emoji: "⏱️", label: Tr.t("suggestions.prepTime"), value: page.shown.prepTime },
                                { emoji: "🔥", label: Tr.t("suggestions.cookTime"), value: page.shown.cookTime },
                                { emoji: "📊", label: Tr.t("suggestions.difficulty"), value: page.shown.difficulty },
                                { emoji: "👥", label: Tr.t("suggestions.servingsCount"), value: Tr.t("suggestions.servingsPersons", { count: page.shown.servings }) }
                            ]
                            delegate: Rectangle {
                                id: fact
                                required property var modelData
                                width: (body.width - 32 - 8) / 2
                                height: 64
                                radius: 14
                                color: page.Theme.surfaceRaised
                                Row {
                                    anchors.left: parent.left // the start edge: mirrored in right-to-left
                                    anchors.leftMargin: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 8
                                    KitEmoji { emoji: fact.modelData.emoji; size: 20; anchors.verticalCenter: parent.verticalCenter }
                                    Column {
                                        AppText { kind: Kit.Caption; text: fact.modelData.label }
                                        AppText { kind: Kit.Section; text: fact.modelData.value }
                                    }
                                }
                            }
                        }
                    }
                    Flow {
                        width: parent.width
                        spacing: 6
                        Repeater {
                            model: page.shown.tags
                            delegate: RecipeChip { required property string modelData; text: modelData }
                        }
                    }
                }
            }

            // Nutrition for the chosen servings.
            AppCard {
                objectName: "nutritionCard"
                width: body.width
                Column {
                    width: parent.width
                    spacing: 12
                    RowLayout {
                        width: parent.width
                        AppText { Layout.fillWidth: true; kind: Kit.Title; text: Tr.t("suggestions.nutritionFacts") }
                        AppText { kind: Kit.Caption; text: Tr.t("suggestions.servingsLabel") }
                        StepButton {
                            objectName: "servingsMinus"
                            icon: "minus"
                            color: page.Theme.textPrimary
                            enabledFlag: details.servings > 1
                            tapAction: function () { details.changeServings(-1) }
                        }
                        AppText { objectName: "servingsValue"; kind: Kit.Section; text: details.servings }
                        StepButton {
                            objectName: "servingsPlus"
                            icon: "plus"
                            color: page.Theme.textPrimary
                            tapAction: function () { details.changeServings(1) }
                        }
                    }
                    Row {
                        width: parent.width
                        spacing: 8
                        AppText { id: caloriesValue; objectName: "adjustedCalories"; kind: Kit.Stat; text: page.adjusted.calories }
                        AppText { anchors.baseline: caloriesValue.baseline; kind: Kit.Caption; text: Tr.t("suggestions.calorieLabel") }
                    }
                    Row {
                        width: parent.width
                        spacing: 8
                        Repeater {
                            model: [
                                { label: Tr.t("suggestions.proteinLabel"), value: page.adjusted.protein, color: "#FF6B6B" },
                                { label: Tr.t("suggestions.carbLabel"), value: page.adjusted.carbs, color: "#4ECDC4" },
                                { label: Tr.t("suggestions.fatLabel"), value: page.adjusted.fat, color: "#FFBE0B" }
                            ]
                            delegate: Rectangle {
                                id: macroTile
                                required property var modelData
                                width: (body.width - 32 - 16) / 3
                                height: 70
                                radius: 14
                                color: Qt.rgba(Qt.color(macroTile.modelData.color).r, Qt.color(macroTile.modelData.color).g, Qt.color(macroTile.modelData.color).b, 0.15)
                                Column {
                                    anchors.centerIn: parent
                                    AppText { anchors.horizontalCenter: parent.horizontalCenter; kind: Kit.Section; text: macroTile.modelData.value + " " + Tr.t("analytics.gramUnit") }
                                    AppText { anchors.horizontalCenter: parent.horizontalCenter; kind: Kit.Caption; text: macroTile.modelData.label }
                                }
                            }
                        }
                    }
                }
            }

            // Ingredients.
            AppCard {
                width: body.width
                Column {
                    width: parent.width
                    spacing: 8
                    AppText { width: parent.width; kind: Kit.Title; text: Tr.t("suggestions.ingredientsHeader") }
                    AppText {
                        width: parent.width
                        visible: page.shown.ingredients.length === 0
                        horizontalAlignment: Text.AlignHCenter
                        kind: Kit.Caption
                        text: Tr.t("suggestions.noIngredients")
                    }
                    Repeater {
                        model: page.shown.ingredients
                        delegate: AppText {
                            required property string modelData
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: "• " + modelData
                        }
                    }
                }
            }

            // Preparation.
            AppCard {
                width: body.width
                Column {
                    width: parent.width
                    spacing: 12
                    AppText { width: parent.width; kind: Kit.Title; text: Tr.t("suggestions.preparationMethod") }
                    AppText {
                        width: parent.width
                        visible: page.shown.instructions.length === 0
                        horizontalAlignment: Text.AlignHCenter
                        kind: Kit.Caption
                        text: Tr.t("suggestions.noInstructions")
                    }
                    Repeater {
                        model: page.shown.instructions
                        delegate: RowLayout {
                            id: stepRow
                            required property var modelData
                            width: parent.width
                            spacing: 10
                            Rectangle {
                                Layout.alignment: Qt.AlignTop
                                width: 28
                                height: 28
                                radius: 14
                                color: page.Theme.accent
                                Text { anchors.centerIn: parent; color: "white"; font.weight: Font.Bold; text: stepRow.modelData.step }
                            }
                            Column {
                                Layout.fillWidth: true
                                spacing: 4
                                Row {
                                    width: parent.width
                                    spacing: 8
                                    AppText { kind: Kit.Section; text: stepRow.modelData.title }
                                    RecipeChip { text: stepRow.modelData.time }
                                }
                                AppText { width: parent.width; wrapMode: Text.Wrap; text: stepRow.modelData.description }
                            }
                        }
                    }
                }
            }

            // Tips and benefits.
            AppCard {
                objectName: "tipsCard"
                width: body.width
                visible: page.shown.showTipsCard
                Column {
                    width: parent.width
                    spacing: 8
                    AppText { width: parent.width; kind: Kit.Title; text: Tr.t("suggestions.importantTips") }
                    AppText { width: parent.width; visible: page.shown.tips.length === 0; kind: Kit.Caption; text: Tr.t("suggestions.noTips") }
                    Repeater {
                        model: page.shown.tips
                        delegate: AppText { required property string modelData; width: parent.width; wrapMode: Text.Wrap; text: "• " + modelData }
                    }
                    AppText { width: parent.width; kind: Kit.Title; text: Tr.t("suggestions.nutritionBenefitsHeader") }
                    AppText {
                        objectName: "noBenefits"
                        width: parent.width
                        visible: page.shown.nutritionBenefits.length === 0
                        kind: Kit.Caption
                        text: Tr.t("suggestions.noBenefits")
                    }
                    Repeater {
                        model: page.shown.nutritionBenefits
                        delegate: AppText { required property string modelData; width: parent.width; wrapMode: Text.Wrap; text: "• " + modelData }
                    }
                }
            }

            // Substitutions.
            AppCard {
                width: body.width
                visible: page.shown.substitutions.length > 0
                Column {
                    width: parent.width
                    spacing: 8
                    AppText { width: parent.width; kind: Kit.Title; text: Tr.t("suggestions.suggestedAlternatives") }
                    Repeater {
                        model: page.shown.substitutions
                        delegate: AppText {
                            required property var modelData
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: modelData.original + (LayoutMirroring.enabled ? "  ←  " : "  →  ") + modelData.alternative
                        }
                    }
                }
            }
        }
    }

    CircleIconButton {
        objectName: "detailsBack"
        // The start corner: top right in right-to-left.
        anchors.left: parent.left
        anchors.leftMargin: 16
        y: 12
        tapAction: function () { Nav.close(page.routeId) }
    }

    // Save and Add.
    Row {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        readonly property real buttonWidth: (page.width - 32 - 12) / 2
        PressableScale {
            objectName: "saveButton"
            width: parent.buttonWidth
            height: 52
            tapAction: function () { details.toggleSave() }
            Rectangle {
                anchors.fill: parent
                radius: 16
                color: details.isSaved ? Qt.rgba(0.30, 0.69, 0.31, 0.18) : page.Theme.surface
                border.width: details.isSaved ? 2 : 1
                border.color: details.isSaved ? "#4CAF50" : page.Theme.border
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    Text { anchors.verticalCenter: parent.verticalCenter; text: details.isSaved ? "🔖" : "🏷️"; font.pixelSize: 16 }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        kind: Kit.Section
                        color: details.isSaved ? "#2E7D32" : page.Theme.textPrimary
                        text: details.isSaved ? Tr.t("suggestions.savedLabel") : Tr.t("common.save")
                    }
                }
            }
        }
        PrimaryButton {
            objectName: "addButton"
            width: parent.buttonWidth
            label: "+ " + Tr.t("common.add")
            busy: details.adding
            pressAction: function () { details.startAdd() }
        }
    }
}
