#pragma once

// The QML names of objects that C++ owns: the registry's controllers and the
// process-wide services. Each `create` hands QML the existing instance (never
// a copy) and keeps the ownership in C++, so the engine never deletes it.
// Types that QML creates itself declare QML_ELEMENT in their own headers.

#include "NelvoAppState.h"
#include "controllers/ActivityLogController.h"
#include "controllers/AssistantController.h"
#include "controllers/AuthController.h"
#include "controllers/ChatController.h"
#include "controllers/DietPlanController.h"
#include "controllers/ChromeController.h"
#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/NavigationController.h"
#include "controllers/SettingsController.h"
#include "controllers/ThemeController.h"
#include "controllers/UserController.h"
#include "device/Haptics.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "services/MealInputHandler.h"
#include "translations/I18n.h"
#include "widgets/AppToast.h"
#include "widgets/MealImageProvider.h"
#include "widgets/kit/Kit.h"

#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace QmlRegistration {
template <class T> T *cppOwned(T *object)
{
    if (object) QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}
template <class T> T *fromRegistry() { return cppOwned(Registry::find<T>()); }
// The root view's state, while the app's runtime holds one.
void setAppState(NelvoAppState *state);
NelvoAppState *appState();
} // namespace QmlRegistration

// Registry-owned controllers.
struct ThemeControllerForeign {
    Q_GADGET
    QML_FOREIGN(ThemeController)
    QML_NAMED_ELEMENT(ThemeController)
    QML_SINGLETON
public:
    static ThemeController *create(QQmlEngine *, QJSEngine *) { return QmlRegistration::fromRegistry<ThemeController>(); }
};

struct LanguageControllerForeign {
    Q_GADGET
    QML_FOREIGN(LanguageController)
    QML_NAMED_ELEMENT(LanguageController)
    QML_SINGLETON
public:
    static LanguageController *create(QQmlEngine *, QJSEngine *)
    {
        return QmlRegistration::fromRegistry<LanguageController>();
    }
};

struct SettingsControllerForeign {
    Q_GADGET
    QML_FOREIGN(SettingsController)
    QML_NAMED_ELEMENT(SettingsController)
    QML_SINGLETON
public:
    static SettingsController *create(QQmlEngine *, QJSEngine *)
    {
        return QmlRegistration::fromRegistry<SettingsController>();
    }
};

struct AuthControllerForeign {
    Q_GADGET
    QML_FOREIGN(AuthController)
    QML_NAMED_ELEMENT(AuthController)
    QML_SINGLETON
public:
    static AuthController *create(QQmlEngine *, QJSEngine *) { return QmlRegistration::fromRegistry<AuthController>(); }
};

struct UserControllerForeign {
    Q_GADGET
    QML_FOREIGN(UserController)
    QML_NAMED_ELEMENT(UserController)
    QML_SINGLETON
public:
    static UserController *create(QQmlEngine *, QJSEngine *) { return QmlRegistration::fromRegistry<UserController>(); }
};

struct ActivityLogControllerForeign {
    Q_GADGET
    QML_FOREIGN(ActivityLogController)
    QML_NAMED_ELEMENT(ActivityLogController)
    QML_SINGLETON
public:
    static ActivityLogController *create(QQmlEngine *, QJSEngine *)
    {
        return QmlRegistration::fromRegistry<ActivityLogController>();
    }
};

struct DietPlanControllerForeign {
    Q_GADGET
    QML_FOREIGN(DietPlanController)
    QML_NAMED_ELEMENT(DietPlanController)
    QML_SINGLETON
public:
    static DietPlanController *create(QQmlEngine *, QJSEngine *) { return QmlRegistration::fromRegistry<DietPlanController>(); }
};

struct AssistantControllerForeign {
    Q_GADGET
    QML_FOREIGN(AssistantController)
    QML_NAMED_ELEMENT(AssistantController)
    QML_SINGLETON
public:
    static AssistantController *create(QQmlEngine *, QJSEngine *)
    {
        return QmlRegistration::fromRegistry<AssistantController>();
    }
};

struct ChatControllerForeign {
    Q_GADGET
    QML_FOREIGN(ChatController)
    QML_NAMED_ELEMENT(ChatController)
    QML_SINGLETON
public:
    static ChatController *create(QQmlEngine *, QJSEngine *) { return QmlRegistration::fromRegistry<ChatController>(); }
};

struct MealsControllerForeign {
    Q_GADGET
    QML_FOREIGN(MealsController)
    QML_NAMED_ELEMENT(MealsController)
    QML_SINGLETON
public:
    static MealsController *create(QQmlEngine *, QJSEngine *) { return QmlRegistration::fromRegistry<MealsController>(); }
};

struct NavigationControllerForeign {
    Q_GADGET
    QML_FOREIGN(NavigationController)
    QML_NAMED_ELEMENT(NavigationController)
    QML_SINGLETON
public:
    static NavigationController *create(QQmlEngine *, QJSEngine *)
    {
        return QmlRegistration::fromRegistry<NavigationController>();
    }
};

struct MealInputHandlerForeign {
    Q_GADGET
    QML_FOREIGN(MealInputHandler)
    QML_NAMED_ELEMENT(MealInputHandler)
    QML_SINGLETON
public:
    static MealInputHandler *create(QQmlEngine *, QJSEngine *) { return QmlRegistration::fromRegistry<MealInputHandler>(); }
};

// Process-wide objects.
struct NavForeign {
    Q_GADGET
    QML_FOREIGN(Navigator)
    QML_NAMED_ELEMENT(Nav)
    QML_SINGLETON
public:
    static Navigator *create(QQmlEngine *, QJSEngine *) { return QmlRegistration::cppOwned(Navigator::instance()); }
};

struct ToastForeign {
    Q_GADGET
    QML_FOREIGN(AppToast)
    QML_NAMED_ELEMENT(Toast)
    QML_SINGLETON
public:
    static AppToast *create(QQmlEngine *, QJSEngine *) { return QmlRegistration::cppOwned(AppToast::instance()); }
};

struct KitForeign {
    Q_GADGET
    QML_FOREIGN(Kit)
    QML_NAMED_ELEMENT(Kit)
    QML_SINGLETON
public:
    static Kit *create(QQmlEngine *, QJSEngine *) { return QmlRegistration::cppOwned(Kit::instance()); }
};

struct HapticsForeign {
    Q_GADGET
    QML_FOREIGN(Haptics)
    QML_NAMED_ELEMENT(Haptics)
    QML_SINGLETON
public:
    static Haptics *create(QQmlEngine *, QJSEngine *) { return QmlRegistration::cppOwned(Haptics::instance()); }
};

// "ChromeController" follows whichever ChromeController the registry holds.
struct ChromeAccessForeign {
    Q_GADGET
    QML_FOREIGN(ChromeAccess)
    QML_NAMED_ELEMENT(ChromeController)
    QML_SINGLETON
public:
    static ChromeAccess *create(QQmlEngine *, QJSEngine *) { return QmlRegistration::cppOwned(ChromeAccess::instance()); }
};

struct MealImagesForeign {
    Q_GADGET
    QML_FOREIGN(MealImages)
    QML_NAMED_ELEMENT(MealImages)
    QML_SINGLETON
public:
    static MealImages *create(QQmlEngine *, QJSEngine *) { return QmlRegistration::cppOwned(MealImages::instance()); }
};

// Per engine: the translations that AppRuntime::prepareEngine gave it; views
// call them through the singleton Tr (translations/Tr.qml).
struct I18nForeign {
    Q_GADGET
    QML_FOREIGN(I18n)
    QML_NAMED_ELEMENT(I18n)
    QML_SINGLETON
public:
    static I18n *create(QQmlEngine *engine, QJSEngine *)
    {
        return QmlRegistration::cppOwned(engine->findChild<I18n *>(QString(), Qt::FindDirectChildrenOnly));
    }
};

struct AppForeign {
    Q_GADGET
    QML_FOREIGN(NelvoAppState)
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON
public:
    static NelvoAppState *create(QQmlEngine *, QJSEngine *)
    {
        return QmlRegistration::cppOwned(QmlRegistration::appState());
    }
};
