/*
 * Turns recipes into stored records: userRecipeDocFromModel turns a saved RecipeModel into a
 * QVariantMap, chatRecipeToDoc turns a chat recipe card into an ordered field list whose id comes
 * from chatRecipeDocId, and chatRecipeToMeal turns a card into a MealModel logged for a day. Both
 * document builders write the same core fields (names, times, whole-number nutrition, ingredients,
 * instructions_ar, step_time_min). The model form adds fiber, sugar and sodium, and the chat form
 * adds thread_id and language.
 */
#include "utils/ChatRecipeMapper.h"

#include "cloud/Value.h"
#include "facility/Clock.h"
#include "models/NumberFormat.h"

#include <algorithm>

QVariantMap userRecipeDocFromModel(const RecipeModel &recipe, const QString &userId)
{
    QVariantList ingredients;
    for (const RecipeIngredient &ing : recipe.ingredientsAr) ingredients.append(ing.toMap());
    // Sorts a copy by step number; the stable sort keeps equal numbers in their given order. With
    // a repeated number, the map below keeps only the last text while minutes keeps one entry per
    // step.
    QList<RecipeInstruction> steps = recipe.instructionsAr;
    std::stable_sort(steps.begin(), steps.end(),
                     [](const RecipeInstruction &a, const RecipeInstruction &b) { return a.stepNumber < b.stepNumber; });
    QVariantMap instructions;
    QVariantList minutes;
    for (const RecipeInstruction &step : steps) {
        // QVariantMap orders keys as strings, so "10" comes before "2" in instructions, while
        // minutes follows numeric step order.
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
    // A recipe with no source is stored as "coach_ai".
    doc.insert(QStringLiteral("source"), recipe.source.value_or(QStringLiteral("coach_ai")));
    doc.insert(QStringLiteral("user_id"), userId);
    return doc;
}

QString chatRecipeHashText(const QString &signature)
{
    // 64-bit FNV-1a, taken over each UTF-16 code unit rather than each byte. The arithmetic wraps
    // modulo 2^64.
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const QChar unit : signature) {
        hash ^= unit.unicode();
        hash *= 0x100000001b3ULL;
    }
    // The top bit is read as a sign, so the hash is written as a signed 64-bit number in hex.
    // Example: 0xFFFFFFFFFFFFFFFF gives magnitude 1 and the text "-1". Padding puts zeros before
    // the '-' ("00000000000000-1") and never truncates, so a '-' with 16 digits gives 17
    // characters.
    const bool negative = hash >> 63;
    // Two's-complement magnitude; -2^63 stays 0x8000000000000000.
    const quint64 magnitude = negative ? ~hash + 1 : hash;
    QString text = QString::number(magnitude, 16);
    if (negative) text.prepend(QLatin1Char('-'));
    return text.rightJustified(16, QLatin1Char('0'));
}

QString chatRecipeDocId(const ChatRecipeCardData &recipe)
{
    // The same content signature always gives the same id.
    return QStringLiteral("ai_") + chatRecipeHashText(recipe.contentSignature());
}

namespace {

qint64 rounded(const std::optional<records::Num> &n)
{
    if (!n) return 0;
    // An integer is kept as it is, and a real is rounded half away from zero (12.5 gives 13, -2.5
    // gives -3). A missing value gives 0.
    return n->isInteger() ? n->intValue() : numfmt::roundHalfAwayFromZero(n->toDouble());
}

// Unlike rounded, this keeps a real value as it is.
records::Num orZero(const std::optional<records::Num> &n) { return n.value_or(records::Num::integer(0)); }

} // namespace

records::OrderedFields chatRecipeToDoc(const ChatRecipeCardData &recipe, const QString &docId,
                                       const std::optional<QString> &threadId, const QString &userId)
{
    QVariantList ingredients;
    for (const ChatRecipeIngredient &ing : recipe.ingredients) {
        // Each ingredient is marked as not optional, and a missing unit is stored as an empty
        // string.
        const records::OrderedFields item{{QStringLiteral("name"), ing.name},
                                          {QStringLiteral("amount"), ing.amountLabel()},
                                          {QStringLiteral("unit"), ing.unit.value_or(QString())},
                                          {QStringLiteral("optional"), false}};
        ingredients.append(QVariant::fromValue(item));
    }
    records::OrderedFields steps;
    // Steps are numbered from 1 by position, and OrderedFields keeps them in that order: ["a",
    // "b"] gives "1": "a", "2": "b".
    for (int i = 0; i < recipe.steps.size(); ++i) steps.append({QString::number(i + 1), recipe.steps.at(i)});
    // Read once, so created_at and updated_at are equal. The format carries milliseconds and no
    // time-zone suffix.
    const QString now = Clock::now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    const auto integer = [](qint64 v) { return QVariant(v); };
    // Fields the card lacks get fixed values: empty descriptions and category, "beginner", one
    // serving, zero times, no tags, no step times, and not public. A missing thread is stored as
    // the cloud null value.
    return {
        {QStringLiteral("id"), docId},
        {QStringLiteral("name_ar"), recipe.title},
        {QStringLiteral("name"), recipe.title},
        {QStringLiteral("description_ar"), QString()},
        {QStringLiteral("description"), QString()},
        {QStringLiteral("category"), QString()},
        {QStringLiteral("difficulty"), QStringLiteral("beginner")},
        {QStringLiteral("emoji"), recipe.emoji.value_or(QStringLiteral("🍽️"))},
        {QStringLiteral("servings"), integer(recipe.servings.value_or(1))},
        {QStringLiteral("prep_time_min"), integer(recipe.prepTimeMin.value_or(0))},
        {QStringLiteral("cook_time_min"), integer(recipe.cookTimeMin.value_or(0))},
        {QStringLiteral("tags"), QVariantList()},
        {QStringLiteral("calories"), integer(rounded(recipe.macros.calories))},
        {QStringLiteral("protein_g"), integer(rounded(recipe.macros.protein))},
        {QStringLiteral("carbs_g"), integer(rounded(recipe.macros.carbs))},
        {QStringLiteral("fat_g"), integer(rounded(recipe.macros.fat))},
        {QStringLiteral("ingredients"), ingredients},
        {QStringLiteral("instructions_ar"), QVariant::fromValue(steps)},
        {QStringLiteral("step_time_min"), QVariantList()},
        {QStringLiteral("created_by"), userId},
        {QStringLiteral("created_at"), now},
        {QStringLiteral("updated_at"), now},
        {QStringLiteral("is_public"), false},
        {QStringLiteral("source"), QStringLiteral("coach_ai")},
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("thread_id"), threadId ? QVariant(*threadId) : cloud::nullValue()},
        {QStringLiteral("language"), recipe.language},
    };
}

MealModel chatRecipeToMeal(const ChatRecipeCardData &recipe, const QString &dayKey, const QString &mealType,
                           const QString &note, const QString &servingUnit, const QString &userId, double servings)
{
    MealModel meal = MealModel::create();
    meal.userId = userId;
    meal.date = dayKey;
    meal.name = recipe.title;
    // The meal's macros are whole numbers, while portion.per below keeps the card's values
    // unrounded.
    meal.calories = records::Num::integer(rounded(recipe.macros.calories));
    meal.protein = records::Num::integer(rounded(recipe.macros.protein));
    meal.carbs = records::Num::integer(rounded(recipe.macros.carbs));
    meal.fat = records::Num::integer(rounded(recipe.macros.fat));
    meal.mealType = mealType;
    meal.source = QStringLiteral("recipe");
    meal.emoji = QStringLiteral("🍽️");
    // quantity and portion.amount both hold the servings eaten. Example: 1.5 of a 4-serving recipe
    // gives amount 1.5 and servingsTotal 4.
    meal.quantity = records::Num::real(servings);
    meal.notes = note;
    meal.healthScore = records::Num::integer(0);
    meal.status = QStringLiteral("completed");
    MealPortion portion;
    portion.unit = servingUnit;
    portion.servingSize = records::Num::integer(1);
    // A recipe without a servings count is taken as one serving.
    portion.servingsTotal = records::Num::real(recipe.servings ? double(*recipe.servings) : 1.0);
    portion.amount = records::Num::real(servings);
    portion.mode = QStringLiteral("servings");
    portion.per = {{QStringLiteral("calories"), orZero(recipe.macros.calories)},
                   {QStringLiteral("protein"), orZero(recipe.macros.protein)},
                   {QStringLiteral("carbs"), orZero(recipe.macros.carbs)},
                   {QStringLiteral("fat"), orZero(recipe.macros.fat)}};
    meal.portion = portion;
    return meal;
}
