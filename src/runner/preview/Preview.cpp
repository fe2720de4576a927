#include "Preview.h"

#include "facility/Navigator.h"

#include <QUrl>

void qml_register_types_NalvoPreview();

void Preview::install()
{
    qml_register_types_NalvoPreview();
    auto *nav = Navigator::instance();
    const auto route = [nav](const char *name, const char *file) {
        nav->registerRoute(QString::fromLatin1(name), QUrl(QStringLiteral("qrc:/NalvoPreview/") + QLatin1String(file)));
    };
    // The UI kit's gallery.
    route("kit-gallery", "kit/KitGallery.qml");
    route("kit-gallery-inputs", "kit/KitGalleryInputs.qml");
    route("kit-gallery-rows", "kit/KitGalleryRows.qml");
    route("kit-gallery-stats", "kit/KitGalleryStats.qml");
    route("kit-gallery-media", "kit/KitGalleryMedia.qml");
    route("kit-gallery-light", "kit/KitGalleryLight.qml");
    route("kit-sheet", "kit/KitSheetDemo.qml");
    // Meal input roads.
    route("input-meal-type", "inputs/MealTypeDialogPreview.qml");
    route("input-describe", "inputs/DescribeMealSheetPreview.qml");
    route("input-manual-error", "inputs/ManualEntrySheetPreview.qml");
    route("input-quick-panel", "inputs/QuickActionPanelPreview.qml");
    route("input-weight", "inputs/WeightRecordBottomSheetPreview.qml");
    // Home dashboard.
    route("home-macro-dialog", "home/HomeMacroDialogPreview.qml");
    route("home-row-swiped", "home/HomeRowSwipedPreview.qml");
    route("home-meals", "home/HomeMealsPreview.qml");
    route("home-add-sheet", "home/HomeAddSheetPreview.qml");
    route("home-delete-sheet", "home/HomeDeleteSheetPreview.qml");
    route("home-failed-dialog", "home/HomeFailedDialogPreview.qml");
    route("home-review", "home/HomeReviewPreview.qml");
    // Logged-meal details and its number sheets.
    route("meal-details-photo", "home/MealDetailsPhotoPreview.qml");
    route("meal-details-product", "home/MealDetailsProductPreview.qml");
    route("meal-quantity-sheet", "home/MealQuantitySheetPreview.qml");
    route("meal-amount-sheet", "home/MealAmountSheetPreview.qml");
    route("meal-macro-sheet", "home/MealMacroSheetPreview.qml");
    route("day-summary", "home/DaySummaryPreview.qml");
    route("day-summary-dark", "home/DaySummaryDarkPreview.qml");
    // Settings: a sheet or dialog open, the end of the page, an editor in one
    // state, the statistics tab, a swiped row.
    route("settings-language", "settings/SettingsLanguagePreview.qml");
    route("settings-contact", "settings/SettingsContactPreview.qml");
    route("settings-delete", "settings/SettingsDeletePreview.qml");
    route("settings-bottom", "settings/SettingsBottomPreview.qml");
    route("personal-details-preview", "settings/PersonalDetailsPreview.qml");
    route("personal-details-rejected", "settings/PersonalDetailsRejectedPreview.qml");
    route("edit-goals-preview", "settings/EditGoalsPreview.qml");
    route("edit-goals-calories", "settings/EditGoalsCaloriesPreview.qml");
    route("edit-goals-over", "settings/EditGoalsOverPreview.qml");
    route("fitness-records-stats", "settings/FitnessRecordsStatsPreview.qml");
    route("weight-records-swiped", "settings/WeightRecordsSwipedPreview.qml");
    // Recipe suggestions and the recipe page.
    route("recipes-nutrition", "recipes/NutritionHalfPreview.qml");
    route("recipes-nutrition-end", "recipes/NutritionHalfEndPreview.qml");
    route("recipes-nutrition-thanks", "recipes/NutritionHalfThanksPreview.qml");
    route("recipe-page", "recipes/RecipeDetailsPreview.qml");
    route("recipe-page-no-picture", "recipes/RecipeNoPicturePreview.qml");
    route("recipe-page-tips-only", "recipes/RecipeTipsOnlyPreview.qml");
    route("recipe-page-end", "recipes/RecipePageEndPreview.qml");
    route("recipe-servings", "recipes/RecipeServingsPreview.qml");
    route("recipe-date", "recipes/RecipeDatePreview.qml");
    route("recipe-meal-type", "recipes/RecipeMealTypePreview.qml");
    route("recipe-fullscreen", "recipes/RecipeFullscreenPreview.qml");
    route("recipes-list-filtered", "recipes/RecipesListFilteredPreview.qml");
    route("recipes-list-no-match", "recipes/RecipesListNoMatchPreview.qml");
    route("collection-sorted", "recipes/CollectionSortedPreview.qml");
    route("collection-empty", "recipes/CollectionEmptyPreview.qml");
    route("my-recipes-remove", "recipes/MyRecipesRemovePreview.qml");
    // Workout screens in one state: a toast or a sheet shown, a selection made.
    route("gym-log-warning", "gym/LogWarningPreview.qml");
    route("gym-video-sheet", "gym/VideoSheetPreview.qml");
    route("gym-picker-selection", "gym/PickerSelectionPreview.qml");
    route("gym-picker-preview", "gym/PickerPreviewSheetPreview.qml");
    route("gym-target-editor", "gym/TargetEditorPreview.qml");
}
