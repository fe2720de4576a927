import QtQuick
import QtQuick.Layouts
import Nalvo

// The nutrition half of the plans tab.
Column {
    id: half
    objectName: "nutritionHalf"
    required property MealSuggestionScreenState suggestions
    spacing: 16

    // What is left of today.
    AppCard {
        objectName: "dietHeader"
        width: half.width
        Column {
            width: parent.width
            spacing: 10
            AppText { objectName: "remainingTodayLabel"; width: parent.width; kind: Kit.Caption; text: Tr.t("diet.remaining_today") }
            Row {
                objectName: "remainingRow"
                width: parent.width
                spacing: 8
                KitEmoji { emoji: "🔥"; size: 26; anchors.verticalCenter: parent.verticalCenter }
                AppText {
                    objectName: "remainingCalories"
                    anchors.verticalCenter: parent.verticalCenter
                    kind: Kit.Stat
                    text: half.suggestions.remainingCalories
                }
                AppText {
                    anchors.verticalCenter: parent.verticalCenter
                    kind: Kit.Caption
                    text: Tr.t("diet.kcal_left_of", { total: half.suggestions.calorieGoal })
                }
            }
            ProgressLine {
                width: parent.width
                progress: half.suggestions.calorieProgress
                fill: half.Theme.accent
                thickness: 8
            }
            Row {
                width: parent.width
                spacing: 12
                Repeater {
                    model: half.suggestions.macros
                    delegate: Column {
                        id: macro
                        required property var modelData
                        width: (half.width - 32 - 24) / 3
                        spacing: 4
                        AppText { width: parent.width; kind: Kit.Caption; text: Tr.t(macro.modelData.labelKey) }
                        AppText {
                            width: parent.width
                            kind: Kit.Section
                            text: macro.modelData.remaining + " " + Tr.t("diet.protein_short")
                        }
                        ProgressLine {
                            width: parent.width
                            progress: macro.modelData.progress
                            fill: macro.modelData.color
                            thickness: 4
                        }
                    }
                }
            }
        }
    }

    // My Recipes.
    AppCard {
        objectName: "savedRecipesPill"
        width: half.width
        verticalPadding: 12
        tapAction: function () { half.suggestions.openSavedRecipes() }
        RowLayout {
            width: parent.width
            spacing: 12
            KitEmoji { emoji: "🔖"; size: 22 }
            Column {
                Layout.fillWidth: true
                AppText { width: parent.width; kind: Kit.Section; text: Tr.t("suggestions.savedRecipesLabel") }
                AppText {
                    objectName: "savedCountLine"
                    width: parent.width
                    kind: Kit.Caption
                    text: half.suggestions.savedCount < 1 ? Tr.t("suggestions.noRecipes")
                                                     : Tr.t("suggestions.savedCount", { count: half.suggestions.savedCount })
                }
            }
            KitIcon { name: "chevron"; size: 18; color: half.Theme.textSecondary }
        }
    }

    // The opinion banner, or the thank-you card once feedback exists.
    Loader {
        width: half.width
        active: half.suggestions.feedbackChecked
        visible: active
        sourceComponent: half.suggestions.feedbackSubmitted ? thanksCard : opinionBanner
    }
    Component {
        id: opinionBanner
        PressableScale {
            objectName: "opinionBanner"
            width: half.width
            implicitHeight: bannerRow.implicitHeight + 32
            tapAction: function () { half.suggestions.openFeedback() }
            Rectangle {
                width: half.width
                height: bannerRow.implicitHeight + 32
                radius: 20
                color: half.Theme.accent
                RowLayout {
                    id: bannerRow
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12
                    KitEmoji { emoji: "✨"; size: 26 }
                    Column {
                        Layout.fillWidth: true
                        spacing: 2
                        AppText { width: parent.width; kind: Kit.Section; color: "white"; wrapMode: Text.Wrap; text: Tr.t("nutri_fb.banner_title") }
                        AppText { width: parent.width; kind: Kit.Caption; color: "white"; wrapMode: Text.Wrap; text: Tr.t("nutri_fb.banner_sub") }
                    }
                    KitIcon { name: "chevron"; size: 18; color: "white" }
                }
            }
        }
    }
    Component {
        id: thanksCard
        AppCard {
            objectName: "thanksCard"
            width: half.width
            RowLayout {
                width: parent.width
                spacing: 12
                KitEmoji { emoji: "👨‍🍳"; size: 26 }
                Column {
                    Layout.fillWidth: true
                    spacing: 2
                    AppText { width: parent.width; kind: Kit.Section; wrapMode: Text.Wrap; text: Tr.t("nutri_fb.thanks_title") }
                    AppText { width: parent.width; kind: Kit.Caption; wrapMode: Text.Wrap; text: Tr.t("nutri_fb.thanks_sub") }
                }
            }
        }
    }

    // Fits you right now.
    Loader {
        width: half.width
        active: half.suggestions.fitsState === "goalReached" || half.suggestions.fitsState === "almostThere"
        visible: active
        sourceComponent: AppCard {
            objectName: "fitsStateCard"
            width: half.width
            RowLayout {
                width: parent.width
                spacing: 12
                KitEmoji { emoji: half.suggestions.fitsState === "goalReached" ? "🎯" : "🍃"; size: 30 }
                Column {
                    Layout.fillWidth: true
                    spacing: 2
                    AppText {
                        width: parent.width
                        kind: Kit.Section
                        wrapMode: Text.Wrap
                        text: half.suggestions.fitsState === "goalReached" ? Tr.t("diet.goal_reached") : Tr.t("diet.almost_there")
                    }
                    AppText {
                        objectName: "fitsStateLine"
                        width: parent.width
                        kind: Kit.Caption
                        wrapMode: Text.Wrap
                        text: half.suggestions.fitsState === "almostThere" ? Tr.t("diet.almost_sub", { kcal: half.suggestions.fitsKcal })
                            : half.suggestions.overBy >= 0 ? Tr.t("diet.over_by", { kcal: half.suggestions.overBy })
                            : Tr.t("diet.goal_reached_sub")
                    }
                }
            }
        }
    }
    RecipeCarouselBlock {
        objectName: "fitsNowBlock"
        width: half.width
        visible: half.suggestions.fitsState === "carousel"
        emoji: "✨"
        title: Tr.t("diet.fits_now")
        subtitle: Tr.t("diet.fits_now_sub", { kcal: half.suggestions.fitsKcal })
        recipes: half.suggestions.fitsNow
        openAction: function (id) { half.suggestions.openRecipe(id) }
    }

    Repeater {
        model: half.suggestions.slotCarousels
        delegate: RecipeCarouselBlock {
            required property var row
            required property string key
            width: half.width
            emoji: row.emoji
            title: Tr.t(row.titleKey)
            recipes: half.suggestions.slotRecipes(key)
            openAction: function (id) { half.suggestions.openRecipe(id) }
        }
    }

    // Search Recipes.
    AppCard {
        objectName: "searchCard"
        width: half.width
        tapAction: function () { half.suggestions.openRecipeList() }
        RowLayout {
            width: parent.width
            spacing: 12
            KitEmoji { emoji: "🔍"; size: 24 }
            Column {
                Layout.fillWidth: true
                AppText { width: parent.width; kind: Kit.Section; text: Tr.t("suggestions.searchRecipes") }
                AppText { width: parent.width; kind: Kit.Caption; text: Tr.t("suggestions.exploreRecipes") }
            }
            KitIcon { name: "chevron"; size: 18; color: half.Theme.textSecondary }
        }
    }

    AppText { width: half.width; kind: Kit.Title; text: Tr.t("suggestions.browseByCategory") }

    AppText {
        width: half.width
        visible: half.suggestions.collections.count === 0
        horizontalAlignment: Text.AlignHCenter
        kind: Kit.Caption
        text: Tr.t("suggestions.noRecipesAvailable")
    }
    Grid {
        objectName: "collectionsGrid"
        columns: 2
        spacing: 12
        Repeater {
            model: half.suggestions.collections
            delegate: AppCard {
                id: collectionCard
                required property var row
                required property int index
                width: (half.width - 12) / 2
                height: width / 1.3
                padding: 14
                tapAction: function () { half.suggestions.openCollection(collectionCard.index) }
                Column {
                    width: parent.width
                    spacing: 8
                    Rectangle {
                        anchors.left: parent.left // the start edge: mirrored in right-to-left
                        width: 40
                        height: 40
                        radius: 12
                        color: Qt.rgba(half.Theme.accent.r, half.Theme.accent.g, half.Theme.accent.b, 0.15)
                        KitEmoji { anchors.centerIn: parent; emoji: collectionCard.row.icon; size: 22 }
                    }
                    AppText {
                        width: parent.width
                        kind: Kit.Section
                        elide: Text.ElideRight
                        text: Tr.t(collectionCard.row.nameKey)
                    }
                    AppText {
                        width: parent.width
                        kind: Kit.Caption
                        text: Tr.t("suggestions.recipeCount", { count: collectionCard.row.count })
                    }
                }
            }
        }
    }
}
