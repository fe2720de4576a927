#include "AppRuntime.h"

#include "NelvoAppState.h"
#include "controllers/AuthController.h"
#include "controllers/ChromeController.h"
#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/NavigationController.h"
#include "controllers/SettingsController.h"
#include "controllers/ThemeController.h"
#include "controllers/UserController.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "screens/home/HomeScreenState.h"
#include "screens/home/MealListItemState.h"
#include "screens/home/MealListModel.h"
#include "screens/home/RecordedMealsState.h"
#include "screens/settings/EditGoalsScreenState.h"
#include "screens/settings/FitnessRecordsScreenState.h"
#include "screens/settings/PersonalDetailsScreenState.h"
#include "screens/settings/SettingsScreenState.h"
#include "screens/settings/WeightRecordsScreenState.h"
#include "services/MealInputHandler.h"
#include "utils/KeyedMapModel.h"
#include "widgets/charts/LineChartState.h"
#include "device/Haptics.h"
#include "screens/home/MainNavigationState.h"
#include "widgets/MealImageProvider.h"
#include "widgets/kit/Kit.h"
#include "widgets/kit/KitGallerySamples.h"

#include <QQmlEngine>

namespace {
// A registered controller, reachable from QML as a singleton that returns
// the registry's instance.
template <class T> void controllerSingleton(const char *name)
{
    qmlRegisterSingletonType<T>("Nalvo", 1, 0, name, [](QQmlEngine *, QJSEngine *) -> QObject * {
        T *object = Registry::find<T>();
        if (object) QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
        return object;
    });
}
// A process-wide object as a QML singleton.
template <class T> void objectSingleton(const char *name, T *object)
{
    qmlRegisterSingletonType<T>("Nalvo", 1, 0, name, [object](QQmlEngine *, QJSEngine *) -> QObject * {
        QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
        return object;
    });
}
} // namespace

void AppRuntime::registerQmlTypes()
{
    static bool done = false;
    if (done) return;
    done = true;
    controllerSingleton<ThemeController>("ThemeController");
    controllerSingleton<LanguageController>("LanguageController");
    controllerSingleton<SettingsController>("SettingsController");
    controllerSingleton<AuthController>("AuthController");
    controllerSingleton<UserController>("UserController");
    controllerSingleton<MealsController>("MealsController");
    controllerSingleton<NavigationController>("NavigationController");
    controllerSingleton<MealInputHandler>("MealInputHandler");
    qmlRegisterUncreatableType<NelvoAppState>("Nalvo", 1, 0, "NelvoAppState", QStringLiteral("root view state"));
    qmlRegisterUncreatableType<Navigator>("Nalvo", 1, 0, "Navigator", QStringLiteral("the root navigator"));
    // UI kit, main navigation, meal images.
    objectSingleton("Kit", Kit::instance());
    objectSingleton("Haptics", Haptics::instance());
    objectSingleton("ChromeController", ChromeAccess::instance());
    objectSingleton("MealImages", MealImages::instance());
    qmlRegisterUncreatableType<GlobalKey>("Nalvo", 1, 0, "GlobalKey", QStringLiteral("held by NavigationController"));
    qmlRegisterType<MainNavigationState>("Nalvo", 1, 0, "MainNavigationState");
    qmlRegisterType<ProfileAvatarState>("Nalvo", 1, 0, "ProfileAvatarState");
    qmlRegisterType<KitGallerySamples>("Nalvo", 1, 0, "KitGallerySamples");
    // Home dashboard and meals tab.
    qmlRegisterType<HomeScreenState>("Nalvo", 1, 0, "HomeScreenState");
    qmlRegisterType<RecordedMealsState>("Nalvo", 1, 0, "RecordedMealsState");
    qmlRegisterType<MealListItemState>("Nalvo", 1, 0, "MealListItemState");
    qmlRegisterUncreatableType<DateStripModel>("Nalvo", 1, 0, "DateStripModel", QStringLiteral("held by HomeScreenState"));
    qmlRegisterUncreatableType<MacroCardsModel>("Nalvo", 1, 0, "MacroCardsModel", QStringLiteral("held by HomeScreenState"));
    qmlRegisterUncreatableType<MealSectionsModel>("Nalvo", 1, 0, "MealSectionsModel", QStringLiteral("held by RecordedMealsState"));
    qmlRegisterUncreatableType<MealListModel>("Nalvo", 1, 0, "MealListModel", QStringLiteral("held by MealSectionsModel"));
    // Chart kit; settings records pages.
    qmlRegisterType<LineChartState>("Nalvo", 1, 0, "LineChartState");
    qmlRegisterUncreatableType<KeyedMapModel>("Nalvo", 1, 0, "KeyedMapModel", QStringLiteral("held by a page state"));
    qmlRegisterType<WeightRecordsScreenState>("Nalvo", 1, 0, "WeightRecordsScreenState");
    qmlRegisterType<FitnessRecordsScreenState>("Nalvo", 1, 0, "FitnessRecordsScreenState");
    qmlRegisterType<SettingsScreenState>("Nalvo", 1, 0, "SettingsScreenState");
    qmlRegisterType<EditGoalsScreenState>("Nalvo", 1, 0, "EditGoalsScreenState");
    qmlRegisterType<PersonalDetailsScreenState>("Nalvo", 1, 0, "PersonalDetailsScreenState");
}
