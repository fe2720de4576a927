#pragma once

#include "models/RecipeModel.h"

#include <QList>
#include <optional>

// Orders recipes by how well one serving fits a calorie target, leaning to
// protein-dense recipes while protein is missing and rewarding good ratings.
// Stateless and pure.
class RecipeFit {
public:
    static QList<RecipeModel> sortByFit(const QList<RecipeModel> &recipes, double target,
                                        std::optional<double> maxCalories = std::nullopt,
                                        double proteinHunger = 0);
    // The same order over pointers into the caller's list (no copies).
    static QList<const RecipeModel *> sortByFit(const QList<const RecipeModel *> &recipes, double target,
                                                std::optional<double> maxCalories = std::nullopt,
                                                double proteinHunger = 0);

    static double _score(const RecipeModel &recipe, std::optional<double> maxCalories, double target,
                         double proteinHunger);
};
