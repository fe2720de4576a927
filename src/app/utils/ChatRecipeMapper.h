#pragma once

#include "models/MealModel.h"
#include "models/RecipeModel.h"
#include "models/RecordWriter.h"
#include "models/chat/ChatRecipeCardData.h"

#include <QVariantMap>

// The `user_recipes` document written back from a recipe: the stored name,
// description and difficulty, the main ingredient list, the Arabic steps by
// number with their minutes, and the owner.
QVariantMap userRecipeDocFromModel(const RecipeModel &recipe, const QString &userId);

// "ai_" and 16 characters from the 64-bit FNV-1a hash of the content
// signature, so the same recipe is found again in any reply.
QString chatRecipeDocId(const ChatRecipeCardData &recipe);
// The hash text of a signature: signed hexadecimal, padded to 16 in front.
QString chatRecipeHashText(const QString &signature);

// The `user_recipes` document for a chat recipe, keys in their stored order.
records::OrderedFields chatRecipeToDoc(const ChatRecipeCardData &recipe, const QString &docId,
                                       const std::optional<QString> &threadId, const QString &userId);

// The meal logged from a chat recipe: per-serving values, `quantity` servings.
MealModel chatRecipeToMeal(const ChatRecipeCardData &recipe, const QString &dayKey, const QString &mealType,
                           const QString &note, const QString &servingUnit, const QString &userId, double servings);
