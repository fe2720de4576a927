#pragma once

#include <QList>
#include <QString>

// One tile of the meal-type choice.
struct MealTypeTile {
    QString mealType; // what is stored: "breakfast", "lunch", "dinner", "snack"
    QString emoji;
    QString labelKey;
};

// The four tiles of the meal-type choice; Ramadan renames only the first two.
QList<MealTypeTile> mealTypeTiles(bool ramadan);
