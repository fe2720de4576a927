/*
 * Builds the four meal-type tiles in a fixed order; Ramadan changes the breakfast emoji and the
 * lunch label key, never the stored meal type.
 */
#include "widgets/MealTypeTiles.h"

QList<MealTypeTile> mealTypeTiles(bool ramadan)
{
    return {
        {QStringLiteral("breakfast"), ramadan ? QStringLiteral("🌙") : QStringLiteral("\u2600\uFE0F"),
         QStringLiteral("meals.breakfast")},
        {QStringLiteral("lunch"), QStringLiteral("🍽️"), ramadan ? QStringLiteral("meals.suhoor") : QStringLiteral("meals.lunch")},
        {QStringLiteral("dinner"), QStringLiteral("🍱"), QStringLiteral("meals.dinner")},
        {QStringLiteral("snack"), QStringLiteral("🍪"), QStringLiteral("meals.snack")},
    };
}
