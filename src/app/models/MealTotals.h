#pragma once

#include "models/MealModel.h"

// The per-serving figures that totals multiply by a meal's `quantity`. A
// portion keeps the values the stored whole numbers were rounded from; totals
// use those, so a total is rounded once (2.5 g x 2.5 is 6 g, not 3 g x 2.5 =
// 8 g). A stored value that is not the portion's one rounded wins.
double exactPerServing(const MealModel &meal, const QString &key, const records::Num &stored);

inline double exactCalories(const MealModel &m) { return exactPerServing(m, QStringLiteral("calories"), m.calories); }
inline double exactProtein(const MealModel &m) { return exactPerServing(m, QStringLiteral("protein"), m.protein); }
inline double exactCarbs(const MealModel &m) { return exactPerServing(m, QStringLiteral("carbs"), m.carbs); }
inline double exactFat(const MealModel &m) { return exactPerServing(m, QStringLiteral("fat"), m.fat); }
