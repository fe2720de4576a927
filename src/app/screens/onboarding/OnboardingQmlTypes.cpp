/*
 * Registers the questionnaire's QML types in the "Nalvo" 1.0 module once the application object
 * exists. Two singletons hand QML controllers looked up through Registry, and the rest are
 * page-state types that QML pages create for themselves.
 */
#include "controllers/AssistantController.h"
#include "controllers/DietPlanController.h"
#include "screens/onboarding/DietPlanSuccessState.h"
#include "screens/onboarding/LoadingScreenState.h"
#include "screens/onboarding/NotificationPermissionState.h"
#include "screens/onboarding/OnboardingFlow.h"
#include "screens/onboarding/PledgeScreenState.h"
#include "screens/onboarding/RecipeShowcaseState.h"
#include "screens/onboarding/SocialProofScreenState.h"
#include "screens/onboarding/WorkoutPrefsState.h"
#include "screens/onboarding/WorkoutTeaserState.h"
#include "widgets/EditMacroBottomSheet.h"

#include <QCoreApplication>
#include <QQmlEngine>

// The questionnaire's types and the coach personas it shows, for `import Nalvo 1.0`.
static void registerOnboardingQmlTypes()
{
    // The flow singleton comes from OnboardingFlow::create, so QML shares the object that C++ code
    // gets from instance().
    qmlRegisterSingletonType<OnboardingFlow>("Nalvo", 1, 0, "Onb", &OnboardingFlow::create);
    // QML gets the DietPlanController found through Registry rather than a new one. C++ ownership
    // stops the QML engine from deleting that object when it drops the singleton.
    qmlRegisterSingletonType<DietPlanController>("Nalvo", 1, 0, "DietPlanController",
                                                 [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                     auto *plan = Registry::find<DietPlanController>();
                                                     // Ownership is set only when a controller was found;
                                                     // otherwise the null result is returned as it is.
                                                     if (plan) QQmlEngine::setObjectOwnership(plan, QQmlEngine::CppOwnership);
                                                     return plan;
                                                 });
    // Same pattern as the diet plan singleton: the registered AssistantController is shared with
    // QML and stays owned by C++.
    qmlRegisterSingletonType<AssistantController>("Nalvo", 1, 0, "AssistantController",
                                                  [](QQmlEngine *, QJSEngine *) -> QObject * {
                                                      auto *a = Registry::find<AssistantController>();
                                                      if (a) QQmlEngine::setObjectOwnership(a, QQmlEngine::CppOwnership);
                                                      return a;
                                                  });
    qmlRegisterType<LoadingScreenState>("Nalvo", 1, 0, "LoadingScreenState");
    qmlRegisterType<DietPlanSuccessState>("Nalvo", 1, 0, "DietPlanSuccessState");
    qmlRegisterType<SocialProofScreenState>("Nalvo", 1, 0, "SocialProofScreenState");
    qmlRegisterType<PledgeScreenState>("Nalvo", 1, 0, "PledgeScreenState");
    qmlRegisterType<NotificationPermissionState>("Nalvo", 1, 0, "NotificationPermissionState");
    qmlRegisterType<RecipeShowcaseState>("Nalvo", 1, 0, "RecipeShowcaseState");
    qmlRegisterType<WorkoutTeaserState>("Nalvo", 1, 0, "WorkoutTeaserState");
    qmlRegisterType<WorkoutPrefsState>("Nalvo", 1, 0, "WorkoutPrefsState");
    qmlRegisterType<EditMacroBottomSheet>("Nalvo", 1, 0, "EditMacroBottomSheetState");
}
// Runs the registration right after QCoreApplication is constructed, before any QML engine loads
// the pages.
Q_COREAPP_STARTUP_FUNCTION(registerOnboardingQmlTypes)
