/*
 * Turns unrounded meal sums into the whole numbers every reader shows, rounding once by the rule
 * in whole().
 */
#include "backend/MealFigures.h"

#include <cmath>
#include <limits>

namespace mealfigures {

double exactPerServing(double stored, std::optional<double> portionValue)
{
    if (!portionValue || !std::isfinite(*portionValue)) return stored;
    return std::round(*portionValue) == stored ? *portionValue : stored;
}

qint64 whole(double value)
{
    if (!std::isfinite(value)) return 0;
    // Within 2^53 / 10^6 the millionths are exact; beyond, the value has no fraction to speak of.
    const double settled = std::abs(value) < 9e9 ? std::round(value * 1e6) / 1e6 : value;
    const double r = std::round(settled);
    if (r >= 9223372036854775808.0) return std::numeric_limits<qint64>::max();
    if (r < -9223372036854775808.0) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r);
}

// Rounding each side first keeps the figures consistent: budget 2000.4 and eaten 1500.6 show 2000
// and 1501, so left is 499.
qint64 left(double budget, double eaten) { return whole(budget) - whole(eaten); }

qint64 average(double sum, qint64 count) { return count > 0 ? whole(sum / double(count)) : 0; }

} // namespace mealfigures
