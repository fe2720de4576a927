#pragma once

// Logging categories, one per area. Quiet by default: only warnings and
// above show; QT_LOGGING_RULES turns an area on, for example
// QT_LOGGING_RULES="nalvo.meals.info=true" or "nalvo.*.debug=true".
// Use qCInfo for what happened, qCWarning for what went wrong, qCDebug for
// what fires on every key press or frame.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp)      // nalvo.app: start-up, lifecycle, scenarios
Q_DECLARE_LOGGING_CATEGORY(lcAuth)     // nalvo.auth: sign-in, sign-up, account deletion
Q_DECLARE_LOGGING_CATEGORY(lcMeals)    // nalvo.meals: the meal log, meal input, saved meals, recipes, meal plans
Q_DECLARE_LOGGING_CATEGORY(lcProfile)  // nalvo.profile: the profile, activity log, friends, reactions
Q_DECLARE_LOGGING_CATEGORY(lcFitness)  // nalvo.fitness: workouts, plans, exercise sessions
Q_DECLARE_LOGGING_CATEGORY(lcHealth)   // nalvo.health: steps and workouts read from the health store
Q_DECLARE_LOGGING_CATEGORY(lcCoach)    // nalvo.coach: chats, the assistant, feedback
Q_DECLARE_LOGGING_CATEGORY(lcSync)     // nalvo.sync: the widgets' shared store, retries, location
Q_DECLARE_LOGGING_CATEGORY(lcBackend)  // nalvo.backend: calls to the backend services and products
Q_DECLARE_LOGGING_CATEGORY(lcUi)       // nalvo.ui: screens and sheets
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // nalvo.settings: remote flags as read, language, theme
Q_DECLARE_LOGGING_CATEGORY(lcWeight)   // nalvo.weight: the weight keypad
Q_DECLARE_LOGGING_CATEGORY(lcCamera)   // nalvo.camera: camera start-up
