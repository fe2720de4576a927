#include "AppRuntime.h"

#include "NelvoAppState.h"
#include "controllers/AuthController.h"
#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/NavigationController.h"
#include "controllers/SettingsController.h"
#include "controllers/ThemeController.h"
#include "controllers/UserController.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "services/MealInputHandler.h"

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
}
