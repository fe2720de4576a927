/*
 * Ranks recipes by a score, highest first. The pointer overload scores each recipe and
 * stable-sorts the results; the value overload sorts pointers into its own input through it and
 * then copies the recipes out in that order.
 */
#include "services/RecipeFit.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

// Adds closeness to the target (weight 2), protein per 100 kcal capped at 15 and scaled by
// proteinHunger (up to 1.2 per unit), and rating out of 5 (up to 0.4), then takes off 1.5 above
// 110% of maxCalories. Example: target 500, 400 kcal, 30 g protein, rating 4.5, hunger 1, max 350
// gives 1.6 + 0.6 + 0.36 - 1.5 = 1.06.
double RecipeFit::_score(const RecipeModel &recipe, std::optional<double> maxCalories, double target,
                         double proteinHunger)
{
    const double cal = recipe.nutrition.calories;
    // Zero, negative or NaN calories score -1; the negated test is what catches NaN.
    if (!(cal > 0)) return -1.0;
    const double closeness = target > 0 ? std::clamp(1.0 - std::abs(cal - target) / target, 0.0, 1.0) : 0.0;
    const double density = std::clamp(recipe.nutrition.protein / cal * 100.0, 0.0, 15.0);
    const double rating = std::clamp(recipe.rating / 5.0, 0.0, 1.0);
    const double penalty = maxCalories && cal > *maxCalories * 1.1 ? 1.0 : 0.0;
    return 2.0 * closeness + (density / 15.0) * proteinHunger * 1.2 + rating * 0.4 - 1.5 * penalty;
}

QList<const RecipeModel *> RecipeFit::sortByFit(const QList<const RecipeModel *> &recipes, double target,
                                                std::optional<double> maxCalories, double proteinHunger)
{
    std::vector<std::pair<double, const RecipeModel *>> scored;
    scored.reserve(recipes.size());
    for (const RecipeModel *r : recipes) scored.emplace_back(_score(*r, maxCalories, target, proteinHunger), r);
    // The sort is stable, so equal scores keep the caller's order.
    std::stable_sort(scored.begin(), scored.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<const RecipeModel *> out;
    out.reserve(qsizetype(scored.size()));
    for (const auto &pair : scored) out.append(pair.second);
    return out;
}

QList<RecipeModel> RecipeFit::sortByFit(const QList<RecipeModel> &recipes, double target,
                                        std::optional<double> maxCalories, double proteinHunger)
{
    QList<const RecipeModel *> pointers;
    pointers.reserve(recipes.size());
    for (const RecipeModel &r : recipes) pointers.append(&r);
    QList<RecipeModel> out;
    out.reserve(recipes.size());
    for (const RecipeModel *r : sortByFit(pointers, target, maxCalories, proteinHunger)) out.append(*r);
    return out;
}
