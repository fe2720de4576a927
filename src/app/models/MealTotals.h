#pragma once

#include "models/MealModel.h"

// The per-serving figures that totals multiply by a meal's `quantity`, by the
// rule the backend's day figures share (mealfigures::exactPerServing): a
// portion's exact value when the stored whole number was rounded from it.
double exactPerServing(const MealModel &meal, const QString &key, const records::Num &stored);

inline double exactCalories(const MealModel &m) { return exactPerServing(m, QStringLiteral("calories"), m.calories); }
inline double exactProtein(const MealModel &m) { return exactPerServing(m, QStringLiteral("protein"), m.protein); }
inline double exactCarbs(const MealModel &m) { return exactPerServing(m, QStringLiteral("carbs"), m.carbs); }
inline double exactFat(const MealModel &m) { return exactPerServing(m, QStringLiteral("fat"), m.fat); }
