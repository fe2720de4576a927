#pragma once

// The QML names of objects that C++ owns: the registry's controllers and the
// process-wide services. Each `create` hands QML the existing instance (never
// a copy) and keeps the ownership in C++, so the engine never deletes it.
// Types that QML creates itself declare QML_ELEMENT in their own headers.

#include "NelvoAppState.h"
#include "controllers/ActivityLogController.h"
#include "controllers/ExerciseSessionController.h"
#include "controllers/FitnessController.h"
#include "services/HealthService.h"
#include "controllers/FriendsController.h"
#include "controllers/GuideController.h"
#include "controllers/MealPlansController.h"
#include "controllers/NutriFeedbackController.h"
#include "controllers/RecipesController.h"
#include "controllers/SavedMealsController.h"
#include "controllers/WeightLogController.h"
#include "controllers/WorkoutPlansController.h"
#include "services/LocationService.h"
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
#include "coordinators/MealInputHandler.h"
#include "translations/I18n.h"
#include "services/AppToast.h"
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
// The root view's state, while the app's runtime holds one.
void setAppState(NelvoAppState *state);
NelvoAppState *appState();
} // namespace QmlRegistration

// A QML singleton `QmlName` over the C++ type `Type`: its `create` answers
// `instance`, an expression that may use `engine`.
#define NALVO_SINGLETON_INSTANCE(Type, QmlName, instance)                                                      \
    struct QmlName##Foreign {                                                                                  \
        Q_GADGET                                                                                               \
        QML_FOREIGN(Type)                                                                                      \
        QML_NAMED_ELEMENT(QmlName)                                                                             \
        QML_SINGLETON                                                                                          \
    public:                                                                                                    \
        static Type *create(QQmlEngine *engine, QJSEngine *)                                                   \
        {                                                                                                      \
            Q_UNUSED(engine)                                                                                   \
            return QmlRegistration::cppOwned(instance);                                                        \
        }                                                                                                      \
    };

// A registry-owned controller under its own name.
#define NALVO_REGISTRY_SINGLETON(Type) NALVO_SINGLETON_INSTANCE(Type, Type, Registry::find<Type>())

NALVO_REGISTRY_SINGLETON(ThemeController)
NALVO_REGISTRY_SINGLETON(LanguageController)
NALVO_REGISTRY_SINGLETON(SettingsController)
NALVO_REGISTRY_SINGLETON(AuthController)
NALVO_REGISTRY_SINGLETON(UserController)
NALVO_REGISTRY_SINGLETON(ActivityLogController)
NALVO_REGISTRY_SINGLETON(DietPlanController)
NALVO_REGISTRY_SINGLETON(AssistantController)
NALVO_REGISTRY_SINGLETON(ChatController)
NALVO_REGISTRY_SINGLETON(MealsController)
NALVO_REGISTRY_SINGLETON(NavigationController)
NALVO_REGISTRY_SINGLETON(MealInputHandler)
NALVO_REGISTRY_SINGLETON(ExerciseSessionController)
NALVO_REGISTRY_SINGLETON(FitnessController)
NALVO_REGISTRY_SINGLETON(FriendsController)
NALVO_REGISTRY_SINGLETON(GuideController)
NALVO_REGISTRY_SINGLETON(MealPlansController)
NALVO_REGISTRY_SINGLETON(NutriFeedbackController)
NALVO_REGISTRY_SINGLETON(RecipesController)
NALVO_REGISTRY_SINGLETON(SavedMealsController)
NALVO_REGISTRY_SINGLETON(WeightLogController)
NALVO_REGISTRY_SINGLETON(WorkoutPlansController)
NALVO_REGISTRY_SINGLETON(LocationService)

// Process-wide objects.
NALVO_SINGLETON_INSTANCE(Navigator, Nav, Navigator::instance())
NALVO_SINGLETON_INSTANCE(AppToast, Toast, AppToast::instance())
NALVO_SINGLETON_INSTANCE(Kit, Kit, Kit::instance())
NALVO_SINGLETON_INSTANCE(Haptics, Haptics, Haptics::instance())
// "ChromeController" follows whichever ChromeController the registry holds.
NALVO_SINGLETON_INSTANCE(ChromeAccess, ChromeController, ChromeAccess::instance())
NALVO_SINGLETON_INSTANCE(MealImages, MealImages, MealImages::instance())
// Per engine: the translations that AppRuntime::prepareEngine gave it; views
// call them through the singleton Tr (translations/Tr.qml).
NALVO_SINGLETON_INSTANCE(I18n, I18n, engine->findChild<I18n *>(QString(), Qt::FindDirectChildrenOnly))
// The root view's state, while the app's runtime holds one.
NALVO_SINGLETON_INSTANCE(NelvoAppState, App, QmlRegistration::appState())
