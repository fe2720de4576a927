#include "utils/ChatRecipeMapper.h"

#include "facility/Clock.h"

#include <algorithm>

QVariantMap userRecipeDocFromModel(const RecipeModel &recipe, const QString &userId)
{
    QVariantList ingredients;
    for (const RecipeIngredient &ing : recipe.ingredientsAr) ingredients.append(ing.toMap());
    QList<RecipeInstruction> steps = recipe.instructionsAr;
    std::stable_sort(steps.begin(), steps.end(),
                     [](const RecipeInstruction &a, const RecipeInstruction &b) { return a.stepNumber < b.stepNumber; });
    QVariantMap instructions;
    QVariantList minutes;
    for (const RecipeInstruction &step : steps) {
        instructions.insert(QString::number(step.stepNumber), step.text);
        minutes.append(qint64(step.minutes));
    }
    const auto integer = [](int v) { return QVariant(qint64(v)); };
    QVariantMap doc;
    doc.insert(QStringLiteral("id"), recipe.id);
    doc.insert(QStringLiteral("name_ar"), recipe.nameAr);
    doc.insert(QStringLiteral("name"), recipe.nameEn);
    doc.insert(QStringLiteral("description_ar"), recipe.descriptionAr);
    doc.insert(QStringLiteral("description"), recipe.descriptionEn);
    doc.insert(QStringLiteral("category"), recipe.category);
    doc.insert(QStringLiteral("difficulty"), recipe.difficultyLevel);
    doc.insert(QStringLiteral("emoji"), recipe.emoji);
    doc.insert(QStringLiteral("servings"), integer(recipe.servings));
    doc.insert(QStringLiteral("prep_time_min"), integer(recipe.prepTimeMin));
    doc.insert(QStringLiteral("cook_time_min"), integer(recipe.cookTimeMin));
    doc.insert(QStringLiteral("tags"), recipe.tags);
    doc.insert(QStringLiteral("calories"), integer(recipe.nutrition.calories));
    doc.insert(QStringLiteral("protein_g"), integer(recipe.nutrition.protein));
    doc.insert(QStringLiteral("carbs_g"), integer(recipe.nutrition.carbs));
    doc.insert(QStringLiteral("fat_g"), integer(recipe.nutrition.fat));
    doc.insert(QStringLiteral("fiber_g"), integer(recipe.nutrition.fiber));
    doc.insert(QStringLiteral("sugar_g"), integer(recipe.nutrition.sugar));
    doc.insert(QStringLiteral("sodium_mg"), integer(recipe.nutrition.sodium));
    doc.insert(QStringLiteral("ingredients"), ingredients);
    doc.insert(QStringLiteral("instructions_ar"), instructions);
    doc.insert(QStringLiteral("step_time_min"), minutes);
    doc.insert(QStringLiteral("created_by"), recipe.createdBy);
    doc.insert(QStringLiteral("created_at"), recipe.createdAt.toString(Qt::ISODateWithMs));
    doc.insert(QStringLiteral("updated_at"), Clock::now().toString(Qt::ISODateWithMs));
    doc.insert(QStringLiteral("is_public"), recipe.isPublic);
    doc.insert(QStringLiteral("source"), recipe.source.value_or(QStringLiteral("coach_ai")));
    doc.insert(QStringLiteral("user_id"), userId);
    return doc;
}
