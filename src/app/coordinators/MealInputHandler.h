#pragma once

#include "facility/Registry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <QCoroTask>

class AssistantController;
class GuideController;
class LanguageController;
class MealsController;
class NavigationController;
class SavedMealsController;
class SettingsController;
class UserController;
class WeightLogController;

// Starts every road by which a meal enters the log: it asks for the meal type
// unless the caller knows it, then opens the photo, barcode, product-search,
// manual-entry or description road. It owns the description road, opens the
// saved meals sheet and runs the weight entry. Every road logs into the
// selected day of MealsController.
class MealInputHandler : public QObject, public Registrable {
    Q_OBJECT
public:
    enum class Road { ManualEntry, Barcode, Camera, Search, Description };

    // The screens and sheets of the roads.
    static constexpr const char *mealTypeDialogSource = "qrc:/Nalvo/widgets/MealTypeDialog.qml";
    static constexpr const char *describeSheetSource = "qrc:/Nalvo/widgets/DescribeMealSheet.qml";
    static constexpr const char *cameraSource = "qrc:/Nalvo/screens/camera/CameraScreen.qml";
    static constexpr const char *barcodeSource = "qrc:/Nalvo/screens/camera/BarcodeScannerScreen.qml";
    static constexpr const char *searchSource = "qrc:/Nalvo/screens/search/ProductSearchScreen.qml";

    // The first road whose flag holds, in the order manual entry, barcode,
    // camera, search; the description road when none does.
    static Road roadFor(bool isCamera, bool isBarcode, bool isManualEntry, bool isSearch);

    // The log the roads write to and the profile are needed; the rest may be
    // null (the road or tile that uses one then does without).
    struct Sources {
        MealsController *meals = nullptr;
        UserController *user = nullptr;
        WeightLogController *weights = nullptr;
        SettingsController *settings = nullptr;     // Ramadan names, remote flags
        SavedMealsController *saved = nullptr;      // the saved meals sheet
        NavigationController *navigation = nullptr; // the panel's coach tile
        LanguageController *language = nullptr;     // the coach's name
        GuideController *guide = nullptr;           // the panel's one-time coach hint
        AssistantController *assistants = nullptr;  // the coach's picture and name
    };
    explicit MealInputHandler(const Sources &sources, QObject *parent = nullptr);

    // With a meal type, goes straight to the road; otherwise asks for it first.
    Q_INVOKABLE void showMealTypeDialog(bool isCamera = true, bool isBarcode = false, bool isManualEntry = false,
                                        bool isSearch = false, const QString &mealType = QString());
    Q_INVOKABLE void showFoodDescriptionSheet(const QString &mealType);
    // The saved meals sheet; its state (until the sheet closes).
    Q_INVOKABLE QObject *showSavedMeals();
    // Starts the weight entry and returns at once.
    Q_INVOKABLE void showWeightInputDialog();
    // The weight entry itself: the sheet, the record, the profile's current
    // weight and the offer to recompute the daily targets.
    QCoro::Task<void> runWeightInput();
    // The menu of the main navigation's add button.
    Q_INVOKABLE void showQuickActionPanel();
    // The same; completes when the panel has closed.
    QCoro::Task<void> quickActionPanel();
    // The manual road with a known meal type; the sheet it opened (until it closes).
    Q_INVOKABLE QObject *showManualEntrySheet(const QString &mealType);
    // The activity screen of the training log for a day.
    Q_INVOKABLE void showAddWorkout(const QString &dayKey);

private:
    void _proceedWithMealType(const QString &mealType, bool isCamera, bool isBarcode, bool isManualEntry,
                              bool isSearch);

    QPointer<MealsController> m_meals;
    QPointer<UserController> m_user;
    QPointer<WeightLogController> m_weights;
    QPointer<SettingsController> m_settings;
    QPointer<SavedMealsController> m_saved;
    QPointer<NavigationController> m_navigation;
    QPointer<LanguageController> m_language;
    QPointer<GuideController> m_guide;
    QPointer<AssistantController> m_assistants;
};
