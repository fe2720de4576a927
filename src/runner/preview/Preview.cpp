/*
 * Registers the preview QML types once per process and adds named routes to the navigator, each
 * mapping a name to a QML file. main calls install() only in screenshot mode, after the runtime
 * has started and before openRoute(), so a --route name resolves to one registered here. Most
 * routes go through the local helper to files under qrc:/NalvoPreview/; a few point at the app's
 * own screens under qrc:/Nalvo/.
 */
#include "Preview.h"

#include "facility/Navigator.h"
#include "screens/guide/GuideDemoMath.h"

#include <QUrl>

// Declared here without a header; install() calls it to make the NalvoPreview types known to QML.
void qml_register_types_NalvoPreview();

void Preview::install()
{
    // The types are the process's; the routes belong to each navigator.
    static const bool registered = (qml_register_types_NalvoPreview(), true);
    // The flag exists only to force the one-time call; Q_UNUSED silences the unused-variable
    // warning.
    Q_UNUSED(registered);
    // Looping demos and the tour's pulse hold still for the picture.
    GuideDemoMath::setHeldT(0.9);
    // Routes go to whichever navigator instance() returns at the time of this call.
    auto *nav = Navigator::instance();
    // Joins the prefix and the relative path: route("kit-gallery", "kit/KitGallery.qml") registers
    // qrc:/NalvoPreview/kit/KitGallery.qml under the name "kit-gallery". Both arguments are read
    // as Latin-1.
    const auto route = [nav](const char *name, const char *file) {
        nav->registerRoute(QString::fromLatin1(name), QUrl(QStringLiteral("qrc:/NalvoPreview/") + QLatin1String(file)));
    };
    // The UI kit's gallery.
    route("kit-gallery", "kit/KitGallery.qml");
    // The guide: its sheets, the tour at a step, the guide page scrolled.
    route("guide-welcome", "guide/GuideWelcomePreview.qml");
    route("guide-nalvo2", "guide/GuideNalvo2Preview.qml");
    route("guide-scrolled", "guide/GuideScrolledPreview.qml");
    // Route names count from 1 while file names keep the step index. Step 0 becomes "guide-tour-1"
    // with GuideTour0Preview.qml, and step 8 becomes "guide-tour-9" with GuideTour8Preview.qml.
    // Only steps 0, 1, 3, 8 and 9 get routes.
    for (int step : {0, 1, 3, 8, 9})
        nav->registerRoute(QStringLiteral("guide-tour-%1").arg(step + 1), QUrl(QStringLiteral("qrc:/NalvoPreview/guide/GuideTour%1Preview.qml").arg(step)));
    // Each further gallery page is its own file and route; "kit-gallery" opens only
    // kit/KitGallery.qml.
    route("kit-gallery-inputs", "kit/KitGalleryInputs.qml");
    route("kit-gallery-rows", "kit/KitGalleryRows.qml");
    route("kit-gallery-stats", "kit/KitGalleryStats.qml");
    route("kit-gallery-media", "kit/KitGalleryMedia.qml");
    route("kit-gallery-light", "kit/KitGalleryLight.qml");
    route("kit-sheet", "kit/KitSheetDemo.qml");
    // Meal input roads.
    route("input-meal-type", "inputs/MealTypeDialogPreview.qml");
    route("input-describe", "inputs/DescribeMealSheetPreview.qml");
    // The route name gives the state shown, not the file: "input-manual-error" opens
    // ManualEntrySheetPreview.qml.
    route("input-manual-error", "inputs/ManualEntrySheetPreview.qml");
    route("input-quick-panel", "inputs/QuickActionPanelPreview.qml");
    route("input-weight", "inputs/WeightRecordBottomSheetPreview.qml");
    // Saved meals sheet.
    route("saved-search", "saved/SavedSearchPreview.qml");
    route("saved-selection", "saved/SavedSelectionPreview.qml");
    route("saved-name-group", "saved/SavedNameGroupPreview.qml");
    route("saved-groups", "saved/SavedGroupsPreview.qml");
    route("saved-pick", "saved/SavedPickPreview.qml");
    // Home dashboard.
    route("home-macro-dialog", "home/HomeMacroDialogPreview.qml");
    route("home-row-swiped", "home/HomeRowSwipedPreview.qml");
    route("home-meals", "home/HomeMealsPreview.qml");
    route("home-add-sheet", "home/HomeAddSheetPreview.qml");
    route("home-delete-sheet", "home/HomeDeleteSheetPreview.qml");
    route("home-failed-dialog", "home/HomeFailedDialogPreview.qml");
    route("home-review", "home/HomeReviewPreview.qml");
    // The vital-data tab, its sheets and dialogs, and the steps history.
    route("vital-tab", "home/VitalTabPreview.qml");
    // The training routes share the home/ folder with the vital-data ones, so their files sit
    // under qrc:/NalvoPreview/home/.
    route("training-tab", "home/TrainingTabPreview.qml");
    route("training-activity", "home/TrainingActivityPreview.qml");
    route("training-activity-edit", "home/TrainingActivityEditPreview.qml");
    route("training-activity-delete", "home/TrainingActivityDeletePreview.qml");
    route("training-activity-half", "home/TrainingActivityHalfPreview.qml");
    route("training-activity-tall", "home/TrainingActivityTallPreview.qml");
    route("training-lift", "home/TrainingLiftPreview.qml");
    route("training-lift-edit", "home/TrainingLiftEditPreview.qml");
    route("training-lift-delete", "home/TrainingLiftDeletePreview.qml");
    // Kept in home/ like the training routes around it.
    route("add-workout-type", "home/AddWorkoutTypePreview.qml");
    route("vital-weight", "home/VitalWeightPreview.qml");
    route("vital-water-sheet", "home/VitalWaterSheetPreview.qml");
    route("vital-water-log", "home/VitalWaterLogPreview.qml");
    route("vital-water-delete", "home/VitalWaterDeletePreview.qml");
    route("vital-goal-dialog", "home/VitalGoalDialogPreview.qml");
    route("vital-troubleshoot", "home/VitalTroubleshootPreview.qml");
    route("vital-settings-dialog", "home/VitalSettingsDialogPreview.qml");
    route("steps-history-7", "home/StepsHistory7Preview.qml");
    route("steps-history-30", "home/StepsHistory30Preview.qml");
    route("steps-history-90", "home/StepsHistory90Preview.qml");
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
    // A name ending in "-preview" still maps to a plain file: "personal-details-preview" opens
    // settings/PersonalDetailsPreview.qml.
    route("personal-details-preview", "settings/PersonalDetailsPreview.qml");
    route("personal-details-rejected", "settings/PersonalDetailsRejectedPreview.qml");
    route("edit-goals-preview", "settings/EditGoalsPreview.qml");
    route("edit-goals-calories", "settings/EditGoalsCaloriesPreview.qml");
    route("edit-goals-over", "settings/EditGoalsOverPreview.qml");
    route("fitness-records-stats", "settings/FitnessRecordsStatsPreview.qml");
    route("weight-records-swiped", "settings/WeightRecordsSwipedPreview.qml");
    route("widgets-showcase-preview", "settings/WidgetsShowcasePreview.qml");
    route("widgets-showcase-long", "settings/WidgetsShowcaseLongPreview.qml");
    // Recipe suggestions and the recipe page.
    route("recipes-nutrition", "recipes/NutritionHalfPreview.qml");
    route("recipes-nutrition-end", "recipes/NutritionHalfEndPreview.qml");
    route("recipes-nutrition-thanks", "recipes/NutritionHalfThanksPreview.qml");
    // "recipe-page" opens RecipeDetailsPreview.qml; each "recipe-page-" variant below has a file
    // of its own.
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
    // The plans routes sit in gym/ with the workout screens.
    route("plans-tab", "gym/PlansTabPreview.qml");
    route("plans-end", "gym/PlansEndPreview.qml");
    route("plans-rest", "gym/PlansRestPreview.qml");
    route("plans-edit", "gym/PlansEditPreview.qml");
    route("plans-swap", "gym/PlansSwapPreview.qml");
    route("plans-future", "gym/PlansApplyFuturePreview.qml");
    // The "ppl" suffix appears only in the route name; the file is plain PlanBuilderPreview.qml.
    route("plan-builder-ppl", "gym/PlanBuilderPreview.qml");
    route("plan-builder-end", "gym/PlanBuilderEndPreview.qml");
    route("plan-start-date", "gym/PlanStartDatePreview.qml");
    // Product roads: screens that open only from a lookup, and details.
    route("product-details", "products/ProductDetailsPreview.qml");
    // Registered directly, not through route(). The URL is the app's own screen under
    // qrc:/Nalvo/screens/camera/, so the route opens that screen file itself rather than a preview
    // file.
    nav->registerRoute(QStringLiteral("barcode-processing"), QUrl(QStringLiteral("qrc:/Nalvo/screens/camera/BarcodeProcessingScreen.qml")));
    nav->registerRoute(QStringLiteral("invalid-barcode"), QUrl(QStringLiteral("qrc:/Nalvo/screens/camera/InvalidBarcodeScreen.qml")));
    // The meal camera with its help sheet, and with a photo taken under its notes sheet.
    route("meal-camera-help", "products/MealCameraHelpPreview.qml");
    route("meal-camera-notes", "products/MealCameraNotesPreview.qml");
    // The missing-product flow: its screens with the scenario's props, and
    // the steps a launcher sets up (a verdict, a refused product, the details).
    for (const char *screen : {"ProductNotFoundScreen", "ProductPhotoInstructionsScreen", "ProductFrontPhotoBufferScreen",
                               "ProductNutritionPhotoBufferScreen", "ProductFrontPhotoScreen", "ProductNutritionPhotoScreen",
                               "ProductSubmissionScreen", "ProductReviewScreen", "ProductAddingScreen"})
        nav->registerRoute(QString::fromLatin1(screen), QUrl(QStringLiteral("qrc:/Nalvo/screens/camera/%1.qml").arg(QLatin1String(screen))));
    // Unlike the nine screens registered just above, this one goes through route(). Those screens
    // keep their own names as route names, so "ProductNotFoundScreen" maps to
    // qrc:/Nalvo/screens/camera/ProductNotFoundScreen.qml.
    route("product-flow", "products/ProductFlowPreview.qml");
    // Friends and the timeline.
    route("friends-settings", "friends/FriendsGroupPreview.qml");
    route("friends-username", "friends/UsernameSheetPreview.qml");
    route("friends-username-taken", "friends/UsernameTakenPreview.qml");
    route("friends-add", "friends/AddFriendPreview.qml");
    route("friends-requests", "friends/FriendshipsPreview.qml");
    route("friends-requests-processing", "friends/FriendshipsProcessingPreview.qml");
    route("friends-requests-outgoing", "friends/FriendshipsOutgoingPreview.qml");
    route("friends-list", "friends/FriendshipsFriendsPreview.qml");
    route("timeline-friends", "friends/TimelineFriendsPreview.qml");
    route("timeline-picker", "friends/TimelinePickerPreview.qml");
    route("timeline-details", "friends/TimelineDetailsPreview.qml");
    // Analytics tab: 3 and 14 days, a touched bar, a touched pie section, the BMI dialog.
    route("analytics-3-days", "analytics/AnalyticsThreeDaysPreview.qml");
    // Day counts are spelled out in the file names: "analytics-14-days" maps to
    // AnalyticsFourteenDaysPreview.qml.
    route("analytics-14-days", "analytics/AnalyticsFourteenDaysPreview.qml");
    route("analytics-touched-bar", "analytics/AnalyticsTouchedBarPreview.qml");
    route("analytics-touched-pie", "analytics/AnalyticsTouchedPiePreview.qml");
    // Like every route above, this one is added again each time install() runs, unlike the
    // one-time type registration.
    route("analytics-bmi-dialog", "analytics/AnalyticsBmiDialogPreview.qml");
}
