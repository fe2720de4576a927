#pragma once

#include "models/RecipeModel.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>

// One recipe as the recipe lists read it. Made once per catalogue snapshot
// and language, so that a keystroke only filters and sorts these.
struct RecipeDisplay {
    // Where a card's picture comes from when the cover link is empty: the
    // lists fall back to the first picture, the saved screen keeps it empty.
    enum class EmptyCover { FirstPicture, StaysEmpty };

    QString id;
    QString nameLower;
    QStringList tagsLower;
    int calories = 0, protein = 0, carbs = 0, fat = 0;
    // What a card shows, keyed by "key" (the id) for the row models; a blank
    // emoji shows as the plate.
    QVariantMap row;

    static RecipeDisplay of(const RecipeModel &recipe, bool english, EmptyCover rule, bool isAi = false);
    static QList<RecipeDisplay> ofAll(const QList<RecipeModel> &recipes, bool english, EmptyCover rule,
                                      bool isAi = false);
    static QString coverOf(const RecipeModel &recipe, EmptyCover rule);
    // The orders of the lists' sort menus by menu index (none, calories up,
    // calories down, protein down, carbs up, fat up); 0 keeps the input order.
    static QList<const RecipeDisplay *> sorted(QList<const RecipeDisplay *> list, int option);
    static QStringList sortLabelKeys();
    static QList<QVariantMap> rowsOf(const QList<const RecipeDisplay *> &list);
};
