#pragma once

// The one rule by which the app's readers and the backend's day figures add
// up a meal, so that both say the same numbers.

#include <optional>

namespace mealfigures {

// The per-serving value that a total multiplies by the meal's quantity. A
// product meal stores its figures as whole numbers and keeps the product's
// own per-serving values in its portion; a total uses those, so it is rounded
// once (2.5 g x 2.5 is 6 g, not 3 g x 2.5 = 8 g). A stored value that is not
// the portion's value rounded (half away from zero) wins: it was changed since.
double exactPerServing(double stored, std::optional<double> portionValue);

} // namespace mealfigures
