/*
 * Starts the ways a meal enters the log, plus the weight entry and the add-workout screen.
 * showMealTypeDialog either uses a given meal type or shows the type tiles and continues from the
 * dialog's result. _proceedWithMealType then picks the road with roadFor and either pushes a
 * screen with the meal type or opens a sheet. The weight entry runs as a coroutine: the sheet,
 * storing, then an optional calorie recalculation, with a loading overlay during each wait.
 */
#include "coordinators/MealInputHandler.h"

#include "controllers/AssistantController.h"
#include "controllers/GuideController.h"
#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/NavigationController.h"
#include "controllers/SavedMealsController.h"
#include "controllers/SettingsController.h"
#include "controllers/UserController.h"
#include "controllers/WeightLogController.h"
#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "controllers/WeightEntryStore.h"
#include "utils/ErrorText.h"
#include "services/AppToast.h"
#include "widgets/DescribeMealSheetState.h"
#include "services/LoadingOverlay.h"
#include "widgets/ManualEntrySheet.h"
#include "widgets/MealTypeTiles.h"
#include "coordinators/QuickActionPanel.h"
#include "widgets/SavedMealsSheetState.h"
#include "widgets/WeightRecordBottomSheet.h"

#include <QDebug>
#include <QVariantMap>

namespace {

// The route showAddWorkout pushes, together with the day's key.
const char *const kAddWorkoutRoute = "add-workout";

} // namespace

// The flags are checked in a fixed order, so the default isCamera true together with isBarcode
// true gives Barcode; all false gives Description.
MealInputHandler::Road MealInputHandler::roadFor(bool isCamera, bool isBarcode, bool isManualEntry, bool isSearch)
{
    if (isManualEntry) return Road::ManualEntry;
    if (isBarcode) return Road::Barcode;
    if (isCamera) return Road::Camera;
    if (isSearch) return Road::Search;
    return Road::Description;
}

MealInputHandler::MealInputHandler(const Sources &sources, QObject *parent)
    : QObject(parent), m_meals(sources.meals), m_user(sources.user), m_weights(sources.weights),
      m_settings(sources.settings), m_saved(sources.saved), m_navigation(sources.navigation),
      m_language(sources.language), m_guide(sources.guide), m_assistants(sources.assistants)
{
}

void MealInputHandler::showMealTypeDialog(bool isCamera, bool isBarcode, bool isManualEntry, bool isSearch,
                                          const QString &mealType)
{
    if (!mealType.isEmpty()) {
        _proceedWithMealType(mealType, isCamera, isBarcode, isManualEntry, isSearch);
        return;
    }
    const SettingsController *settings = m_settings;
    // The Ramadan tiles are used only when both the settings and the meals log exist and the log's
    // selected date is a Ramadan day.
    const bool ramadan = settings && m_meals && settings->isRamadanDay(m_meals->selectedDate());
    QVariantList tiles;
    for (const MealTypeTile &t : mealTypeTiles(ramadan))
        tiles.append(QVariantMap{{QStringLiteral("mealType"), t.mealType},
                                 {QStringLiteral("emoji"), t.emoji},
                                 {QStringLiteral("labelKey"), t.labelKey}});
    // The dialog can outlive the handler; the guarded pointer turns a late result into a no-op.
    QPointer<MealInputHandler> self(this);
    Navigator::instance()->open(
        Navigator::Dialog, QString::fromLatin1(mealTypeDialogSource), {{QStringLiteral("tiles"), tiles}}, true,
        [self, isCamera, isBarcode, isManualEntry, isSearch](const QVariant &result) {
            // Closed without a choice: no road starts.
            const QString chosen = result.toString();
            if (!self || chosen.isEmpty()) return;
            self->_proceedWithMealType(chosen, isCamera, isBarcode, isManualEntry, isSearch);
        });
}

void MealInputHandler::_proceedWithMealType(const QString &mealType, bool isCamera, bool isBarcode,
                                            bool isManualEntry, bool isSearch)
{
    const QVariantMap props{{QStringLiteral("mealType"), mealType}};
    auto *nav = Navigator::instance();
    switch (roadFor(isCamera, isBarcode, isManualEntry, isSearch)) {
    // Each case returns. The manual and description roads open sheets; the others push a screen
    // that carries the meal type.
    case Road::ManualEntry: ManualEntrySheet::show(mealType, m_user, m_meals); return;
    case Road::Barcode: nav->push(QString::fromLatin1(barcodeSource), props); return;
    case Road::Camera: nav->push(QString::fromLatin1(cameraSource), props); return;
    case Road::Search: nav->push(QString::fromLatin1(searchSource), props); return;
    case Road::Description: showFoodDescriptionSheet(mealType); return;
    }
}

void MealInputHandler::showFoodDescriptionSheet(const QString &mealType)
{
    // Each opening starts empty and not busy; the state ends with the sheet.
    auto *state = new DescribeMealSheetState(mealType, m_meals, this);
    // The state is parented to the handler and deleted later when the sheet closes. The route id
    // is set after open returns, so the state can refer to its own sheet.
    const int id = Navigator::instance()->open(Navigator::Sheet, QString::fromLatin1(describeSheetSource),
                                               {{QStringLiteral("state"), QVariant::fromValue<QObject *>(state)}}, true,
                                               [state](const QVariant &) { state->deleteLater(); });
    state->setRouteId(id);
}

QObject *MealInputHandler::showManualEntrySheet(const QString &mealType)
{
    return ManualEntrySheet::show(mealType, m_user, m_meals);
}

QObject *MealInputHandler::showSavedMeals()
{
    return SavedMealsSheetState::show(m_meals, m_saved, m_settings);
}

void MealInputHandler::showAddWorkout(const QString &dayKey)
{
    Navigator::instance()->push(QString::fromLatin1(kAddWorkoutRoute), {{QStringLiteral("dayKey"), dayKey}});
}

// The task is discarded, so the panel runs on its own and this returns at once.
void MealInputHandler::showQuickActionPanel() { quickActionPanel(); }

QCoro::Task<void> MealInputHandler::quickActionPanel()
{
    return ::showQuickActionPanel({this, m_navigation, m_meals, m_language, m_settings, m_guide, m_assistants});
}

void MealInputHandler::showWeightInputDialog() { runWeightInput(); }

QCoro::Task<void> MealInputHandler::runWeightInput()
{
    // These guarded copies are rechecked after each wait, because the controllers can be destroyed
    // while a sheet or a write is pending.
    QPointer<UserController> user = m_user;
    QPointer<WeightLogController> weights = m_weights;
    if (!user || !user->userModel() || !user->userModel()->currentWeight) co_return;
    // The profile is copied before any wait, so later changes to the user model do not affect this
    // entry.
    const UserModel profile = *user->userModel();

    auto sheet = WeightRecordBottomSheet::show(*profile.currentWeight);
    const std::optional<WeightEntry> entry = co_await sheet;
    // Dismissing the sheet gives no entry and ends the run.
    if (!entry || !user) co_return;

    auto *nav = Navigator::instance();
    int overlay = 0;
    // The id is cleared after closing, so a later call, such as the one in the catch, does not
    // close the overlay twice.
    const auto closeOverlay = [&overlay, nav] {
        if (overlay) nav->close(overlay);
        overlay = 0;
    };
    try {
        overlay = LoadingOverlay::open();
        auto storing = storeWeightEntry(user, weights, profile.userId, *entry);
        const bool newest = co_await storing;
        closeOverlay();
        // The recalculation offer is shown only when storing reports true.
        if (!newest || !user) co_return;
        auto dialog = user->showRecalculateCaloriesDialog();
        const bool recompute = co_await dialog;
        if (recompute && user) {
            overlay = LoadingOverlay::open();
            auto recalculateAndUpdateCalories = user->recalculateAndUpdateCalories();
            co_await recalculateAndUpdateCalories;
            closeOverlay();
        }
    } catch (const std::exception &e) {
        // Any std::exception from storing or recalculating closes an open overlay and is logged
        // under the meals category, then shown as a toast.
        closeOverlay();
        const QString error = errorText(e);
        qCWarning(lcMeals).noquote() << QString::fromLatin1("Error updating weight: ") + error;
        AppToast::show(QString::fromLatin1("Error"), QString::fromLatin1("Failed to update weight: ") + error);
    }
}
