#include "backend/MealFigures.h"

#include <cmath>

namespace mealfigures {

double exactPerServing(double stored, std::optional<double> portionValue)
{
    if (!portionValue || !std::isfinite(*portionValue)) return stored;
    return std::round(*portionValue) == stored ? *portionValue : stored;
}

} // namespace mealfigures
