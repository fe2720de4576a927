#pragma once

#include "models/MealModel.h"

#include "backend/MealFigures.h"

// The per-serving figures that totals multiply by a meal's `quantity`, by the
// rule the backend's day figures share (mealfigures::exactPerServing): a
// portion's exact value when the stored whole number was rounded from it.
double exactPerServing(const MealModel &meal, const QString &key, const records::Num &stored);

inline double exactCalories(const MealModel &m) { return exactPerServing(m, QStringLiteral("calories"), m.calories); }
inline double exactProtein(const MealModel &m) { return exactPerServing(m, QStringLiteral("protein"), m.protein); }
inline double exactCarbs(const MealModel &m) { return exactPerServing(m, QStringLiteral("carbs"), m.carbs); }
inline double exactFat(const MealModel &m) { return exactPerServing(m, QStringLiteral("fat"), m.fat); }

// A meal's figure as shown: the exact per-serving value times the quantity, rounded once.
inline qint64 shownTimes(double perServing, double quantity) { return mealfigures::whole(perServing * quantity); }
