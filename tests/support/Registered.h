/*
 * Builds a FitnessController and a MealInputHandler from the controllers a fixture has already
 * registered, as the app's runtime builds them from what it made before. Each source is looked up
 * with Registry::find when these functions run, so every controller a source field needs must be
 * registered beforehand; one registered later is not in the sources given. The new object is
 * handed to Registry::put and its result is returned.
 */
#pragma once

// Controllers built with what a fixture registered before them, as AppRuntime
// builds them with what it made before.

#include "controllers/ActivityLogController.h"
#include "controllers/AssistantController.h"
#include "controllers/GuideController.h"
#include "controllers/LanguageController.h"
#include "controllers/NavigationController.h"
#include "controllers/SavedMealsController.h"
#include "controllers/ExerciseSessionController.h"
#include "controllers/FitnessController.h"
#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/SettingsController.h"
#include "controllers/UserController.h"
#include "controllers/WeightLogController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Registry.h"
#include "services/HealthService.h"
#include "coordinators/MealInputHandler.h"

namespace registered {

inline FitnessController::Sources fitnessSources(HealthService *health)
{
    // Kept apart from fitness so a test can change a source before building the controller.
    FitnessController::Sources s;
    s.user = Registry::find<UserController>();
    s.activities = Registry::find<ActivityLogController>();
    s.sessions = Registry::find<ExerciseSessionController>();
    s.plans = Registry::find<WorkoutPlansController>();
    s.settings = Registry::find<SettingsController>();
    // Health comes from the caller rather than the Registry.
    s.health = health;
    s.language = Registry::find<LanguageController>();
    return s;
}

inline FitnessController *fitness(HealthService *health)
{
    // Goes through fitnessSources, so both ways of building get the same sources.
    return Registry::put(new FitnessController(fitnessSources(health)));
}

inline MealInputHandler *mealInput()
{
    // Nine sources, all looked up in the Registry; nothing comes from the caller.
    MealInputHandler::Sources s;
    s.meals = Registry::find<MealsController>();
    s.user = Registry::find<UserController>();
    s.weights = Registry::find<WeightLogController>();
    s.settings = Registry::find<SettingsController>();
    s.saved = Registry::find<SavedMealsController>();
    s.navigation = Registry::find<NavigationController>();
    s.language = Registry::find<LanguageController>();
    s.guide = Registry::find<GuideController>();
    s.assistants = Registry::find<AssistantController>();
    return Registry::put(new MealInputHandler(s));
}

} // namespace registered
