#pragma once

#include "models/RecipeModel.h"

#include <QVariantMap>

// The `user_recipes` document written back from a recipe: the stored name,
// description and difficulty, the main ingredient list, the Arabic steps by
// number with their minutes, and the owner.
QVariantMap userRecipeDocFromModel(const RecipeModel &recipe, const QString &userId);
