#pragma once

// The one rule by which the app's readers and the backend's day figures add
// up a meal and show the totals, so that every screen says the same numbers.

#include <QtGlobal>

#include <optional>

namespace mealfigures {

// The per-serving value that a total multiplies by the meal's quantity. A
// product meal stores its figures as whole numbers and keeps the product's
// own per-serving values in its portion; a total uses those, so it is rounded
// once (2.5 g x 2.5 is 6 g, not 3 g x 2.5 = 8 g). A stored value that is not
// the portion's value rounded (half away from zero) wins: it was changed since.
double exactPerServing(double stored, std::optional<double> portionValue);

// A total as shown: the unrounded sum rounded once, halves away from zero.
// The sum's last bits depend on the order its meals were added in (one reader
// gets 376.5, another 376.49999999999994), so it is taken to a millionth
// first. Non-finite gives 0; beyond the qint64 range it saturates.
qint64 whole(double value);

// What is left of `budget` (a goal, or a goal and the calories burned) after
// `eaten`: the shown budget less the shown eaten figure, so that the two read
// side by side add up and a reader of the rounded figures (the widgets) says
// the same. Negative when over.
qint64 left(double budget, double eaten);

// The shown mean of `count` day totals that add up to `sum`; 0 for no day.
qint64 average(double sum, qint64 count);

} // namespace mealfigures
