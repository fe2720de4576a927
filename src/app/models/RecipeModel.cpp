/*
 * Builds recipe and meal-plan records from stored documents with strict readers, and renders their
 * display texts in the current language. RecipeModel::fromFirestore opens one StrictReader on the
 * whole document and hands it to the part readers, so nutrition comes from top-level fields, while
 * each list item gets its own reader whose errors name its path. A field of the wrong type throws
 * RecordError, and then no record is returned. Several fields are only type-checked and then
 * dropped, so they can still refuse a document. Display methods take a Translate and show the raw
 * key when it is empty.
 */
#include "models/RecipeModel.h"

#include "facility/Clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

using records::OrderedFields;
using records::StrictReader;

namespace {

// Without a lookup function the key itself is shown, e.g. "recipes.minuteUnit".
QString translated(const Translate &tr, const QString &key) { return tr ? tr(key) : key; }

// Narrows a number that is already rounded or truncated to int, and fails the field when it lies
// outside int; e.g. 3000000000.0 fails, while 2147483647.0 passes because that bound is exact as a
// double.
int checkedInt(const StrictReader &r, const QString &key, double v)
{
    if (v < double(std::numeric_limits<int>::min()) || v > double(std::numeric_limits<int>::max()))
        r.fail(key, QStringLiteral("number %1 is out of range").arg(v));
    return int(v);
}

// A stored number rounded to the nearest integer (halves away from zero).
int roundedInt(const StrictReader &r, const QString &key, int fallback)
{
    // optReal gives nothing for a missing or null field, which takes the fallback; otherwise 2.5
    // gives 3 and -2.5 gives -3.
    const auto v = r.optReal(key);
    return v ? checkedInt(r, key, std::round(*v)) : fallback;
}

// A stored number with its fraction dropped.
int truncatedInt(const StrictReader &r, const QString &key, int fallback)
{
    // e.g. 12.9 gives 12 and -1.7 gives -1.
    const auto v = r.optReal(key);
    return v ? checkedInt(r, key, std::trunc(*v)) : fallback;
}

// Requires the field as text and refuses text that does not parse; both callers check has() first,
// so a missing or null field never gets here.
QDateTime isoDateTime(const StrictReader &r, const QString &key)
{
    const QString text = r.requiredText(key);
    const QDateTime dt = records::parseIsoDateTime(text);
    if (!dt.isValid()) r.fail(key, QStringLiteral("not an ISO-8601 date-time: %1").arg(text));
    return dt;
}

// Lines with their matching names and optional flags.
QList<RecipeIngredient> ingredientLines(const StrictReader &r, const QString &linesKey,
                                        const QString &namesKey, const QList<bool> &optionalFlags)
{
    // The lines list sets the count: a shorter names list leaves later names empty, a shorter
    // flags list leaves later flags false, and extra names or flags are ignored. E.g. 3 lines and
    // 2 names give a third ingredient with an empty name. unit is never set here.
    const QStringList lines = r.textList(linesKey);
    const QStringList names = r.textList(namesKey);
    QList<RecipeIngredient> out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        RecipeIngredient ing;
        ing.name = i < names.size() ? names.at(i) : QString();
        ing.amount = lines.at(i);
        ing.optional = i < optionalFlags.size() ? optionalFlags.at(i) : false;
        out.append(ing);
    }
    return out;
}

QList<RecipeInstruction> steps(const QVariantMap &map, const QList<int> &minutes)
{
    QList<RecipeInstruction> out;
    // QVariantMap walks its keys in text order, so "10" comes before "2"; the sort below restores
    // numeric order.
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        RecipeInstruction step;
        // A key that is not a whole number becomes step 1.
        step.stepNumber = records::_asInt(QVariant(it.key())).value_or(1);
        // A value that is not text still gives its text form, e.g. "{a: 1}".
        step.text = records::toText(it.value());
        const qint64 index = step.stepNumber - 1;
        // Step n takes minutes[n-1]; e.g. key "2" with minutes [5, 10] gives 10, while step 0, a
        // negative step or one past the list gives 0.
        step.minutes = step.stepNumber >= 1 && index < minutes.size() ? minutes.at(index) : 0;
        out.append(step);
    }
    // Stable, so steps with equal numbers keep their key order.
    std::stable_sort(out.begin(), out.end(),
                     [](const RecipeInstruction &a, const RecipeInstruction &b) { return a.stepNumber < b.stepNumber; });
    return out;
}

} // namespace

// ---- parts ---------------------------------------------------------------------

RecipeNutrition RecipeNutrition::read(const StrictReader &r)
{
    // Reads top-level fields of the recipe document, not a nested map; each missing or null value
    // is 0.
    RecipeNutrition n;
    n.calories = roundedInt(r, QStringLiteral("calories"), 0);
    n.protein = roundedInt(r, QStringLiteral("protein_g"), 0);
    n.carbs = roundedInt(r, QStringLiteral("carbs_g"), 0);
    n.fat = roundedInt(r, QStringLiteral("fat_g"), 0);
    n.fiber = roundedInt(r, QStringLiteral("fiber_g"), 0);
    n.sugar = roundedInt(r, QStringLiteral("sugar_g"), 0);
    n.sodium = roundedInt(r, QStringLiteral("sodium_mg"), 0);
    return n;
}

RecipeIngredient RecipeIngredient::read(const StrictReader &r)
{
    RecipeIngredient ing;
    // Missing or null fields give "" and false; a field of another type throws.
    ing.name = r.text(QStringLiteral("name"));
    ing.amount = r.text(QStringLiteral("amount"));
    ing.unit = r.text(QStringLiteral("unit"));
    ing.optional = r.boolean(QStringLiteral("optional"), false);
    return ing;
}

RecipeIngredient RecipeIngredient::fromMap(const QVariantMap &map, const QString &document)
{
    // The document name only labels errors.
    return read(StrictReader(document, map));
}

OrderedFields RecipeIngredient::toOrderedMap() const
{
    // Key order is part of the format.
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("amount"), amount},
        {QStringLiteral("unit"), unit},
        {QStringLiteral("optional"), optional},
    };
}

// Key order is lost in the plain map.
QVariantMap RecipeIngredient::toMap() const { return records::toVariantMap(toOrderedMap()); }

QString RecipeInstruction::time(const Translate &tr) const
{
    // e.g. 15 minutes gives "15 " followed by the translated unit.
    return QString::number(minutes) + QLatin1Char(' ') + translated(tr, QStringLiteral("recipes.minuteUnit"));
}

QString RecipeInstruction::title(const Translate &tr) const
{
    // Every @stepNumber in the translated text is replaced, e.g. by "2" for step 2.
    return translated(tr, QStringLiteral("recipes.stepTitle"))
        .replace(QStringLiteral("@stepNumber"), QString::number(stepNumber));
}

RecipeSubstitution RecipeSubstitution::read(const StrictReader &r)
{
    RecipeSubstitution s;
    s.original = r.text(QStringLiteral("original"));
    s.alternative = r.text(QStringLiteral("alternative"));
    // A notes field that is not text still refuses the substitution.
    r.optText(QStringLiteral("notes")); // validated, not kept
    return s;
}

RecipeSubstitution RecipeSubstitution::fromMap(const QVariantMap &map, const QString &document)
{
    return read(StrictReader(document, map));
}

// ---- RecipeModel -----------------------------------------------------------------

RecipeModel RecipeModel::fromFirestore(const QString &docId, const QVariantMap &data, const QString &collection)
{
    // Errors name the document as collection/id, e.g. "recipes/abc".
    const StrictReader r(collection + QLatin1Char('/') + docId, data);
    RecipeModel m;
    // An id field that is present and not null wins over the document id.
    m.id = r.text(QStringLiteral("id"), docId);
    m.nameAr = r.text(QStringLiteral("name_ar"));
    // name is used when it is present and not null; otherwise name_en_original is used.
    m.nameEn = r.has(QStringLiteral("name")) ? r.text(QStringLiteral("name"))
                                             : r.text(QStringLiteral("name_en_original"));
    m.descriptionAr = r.text(QStringLiteral("description_ar"));
    m.descriptionEn = r.text(QStringLiteral("description"));
    m.emoji = r.text(QStringLiteral("emoji"));
    // An empty stored emoji also gets the default.
    if (m.emoji.isEmpty()) m.emoji = QStringLiteral("🍽️");
    m.category = r.text(QStringLiteral("category"));
    m.difficultyLevel = r.text(QStringLiteral("difficulty"), QStringLiteral("beginner"));
    m.prepTimeMin = truncatedInt(r, QStringLiteral("prep_time_min"), 0);
    m.cookTimeMin = truncatedInt(r, QStringLiteral("cook_time_min"), 0);
    // Read with int32, not rounded or truncated like the times and nutrition.
    m.servings = r.int32(QStringLiteral("servings"), 1);
    m.tags = r.textList(QStringLiteral("tags"));
    m.coverImageUrl = r.optText(QStringLiteral("cover_image_url"));
    m.imageUrls = r.textList(QStringLiteral("image_urls"));
    m.nutrition = RecipeNutrition::read(r);

    // One flag list serves both languages' line lists, matched by index; each flag must be a
    // boolean.
    QList<bool> optionalFlags;
    const QVariantList flags = r.list(QStringLiteral("ingredient_optional"));
    for (qsizetype i = 0; i < flags.size(); ++i)
        optionalFlags.append(r.boolValue(QStringLiteral("ingredient_optional[%1]").arg(i), flags.at(i)));
    // Line lists win over ingredient maps; each map item must be a map, and its errors name its
    // index.
    if (r.has(QStringLiteral("ingredient_line_ar"))) {
        m.ingredientsAr = ingredientLines(r, QStringLiteral("ingredient_line_ar"),
                                          QStringLiteral("ingredient_names_ar"), optionalFlags);
    } else {
        const QVariantList maps = r.list(QStringLiteral("ingredients"));
        for (qsizetype i = 0; i < maps.size(); ++i)
            m.ingredientsAr.append(RecipeIngredient::read(r.item(QStringLiteral("ingredients"), i, maps.at(i))));
    }
    // English has no map form; without lines it stays empty, and ingredients(true) then falls back
    // to the Arabic list.
    if (r.has(QStringLiteral("ingredient_line_en")))
        m.ingredientsEn = ingredientLines(r, QStringLiteral("ingredient_line_en"),
                                          QStringLiteral("ingredient_names"), optionalFlags);

    // Each step time must be a stored integer that fits int; one list serves both languages.
    QList<int> minutes;
    const QVariantList times = r.list(QStringLiteral("step_time_min"));
    for (qsizetype i = 0; i < times.size(); ++i) {
        const QString field = QStringLiteral("step_time_min[%1]").arg(i);
        minutes.append(checkedInt(r, field, double(r.integerValue(field, times.at(i)))));
    }
    // optMap refuses a value that is not a map here.
    if (const auto ar = r.optMap(QStringLiteral("instructions_ar"))) m.instructionsAr = steps(*ar, minutes);
    // instructions is read raw: any value that is not a map is ignored rather than refused.
    const QVariant en = r.raw(QStringLiteral("instructions"));
    if (cloud::valueType(en) == cloud::ValueType::Map) m.instructionsEn = steps(en.toMap(), minutes);

    m.tips = r.textList(QStringLiteral("tips"));
    m.nutritionBenefits = r.textList(QStringLiteral("nutritionBenefits"));
    const QVariantList subs = r.list(QStringLiteral("substitutions"));
    for (qsizetype i = 0; i < subs.size(); ++i)
        m.substitutions.append(RecipeSubstitution::read(r.item(QStringLiteral("substitutions"), i, subs.at(i))));
    m.createdBy = r.text(QStringLiteral("created_by"));
    // Without created_at the time of reading is used, so the value depends on when the document is
    // read.
    m.createdAt = r.has(QStringLiteral("created_at")) ? isoDateTime(r, QStringLiteral("created_at")) : Clock::now();
    m.isPublic = r.boolean(QStringLiteral("is_public"), true);
    m.isFeatured = r.boolean(QStringLiteral("isFeatured"), false);
    // Any number, integer or real, is accepted.
    m.rating = r.real(QStringLiteral("rating"), 0);
    m.source = r.optText(QStringLiteral("source"));

    // Validated, not kept.
    const QVariantMap reactions = r.map(QStringLiteral("reactions"));
    // Every reaction value must be text; the error names reactions.<key>.
    for (auto it = reactions.cbegin(); it != reactions.cend(); ++it)
        r.textValue(QStringLiteral("reactions.") + it.key(), it.value());
    // updated_at must parse as ISO-8601 when present.
    if (r.has(QStringLiteral("updated_at"))) isoDateTime(r, QStringLiteral("updated_at"));
    // Each check below can still throw and refuse the whole recipe.
    r.optBoolean(QStringLiteral("isVerified"));
    r.optInteger(QStringLiteral("ratingsCount"));
    r.optInteger(QStringLiteral("savesCount"));
    r.optInteger(QStringLiteral("makesCount"));
    r.optText(QStringLiteral("video_url"));
    r.textList(QStringLiteral("allergens"));
    r.text(QStringLiteral("status"), QStringLiteral("published"));
    return m;
}

QString RecipeModel::titleCase(const QString &text)
{
    // Splitting on single blanks keeps empty pieces, so runs of blanks survive the join, and only
    // first letters change; e.g. "olive  OIL" gives "Olive  OIL".
    QStringList pieces = text.split(QLatin1Char(' '));
    for (QString &piece : pieces)
        if (!piece.isEmpty()) piece = piece.left(1).toUpper() + piece.mid(1);
    return pieces.join(QLatin1Char(' '));
}

QString RecipeModel::name(bool english) const
{
    // English only when it is stored, and then title-cased; otherwise the Arabic name, which may
    // itself be empty.
    if (english && !nameEn.isEmpty()) return titleCase(nameEn);
    return nameAr;
}

QString RecipeModel::description(bool english) const
{
    if (english && !descriptionEn.isEmpty()) return descriptionEn;
    return descriptionAr;
}

QList<RecipeIngredient> RecipeModel::ingredients(bool english) const
{
    // Falls back when the English list is empty, e.g. for a recipe that has only
    // ingredient_line_ar.
    if (english && !ingredientsEn.isEmpty()) return ingredientsEn;
    return ingredientsAr;
}

QList<RecipeInstruction> RecipeModel::instructions(bool english) const
{
    if (english && !instructionsEn.isEmpty()) return instructionsEn;
    return instructionsAr;
}

QString RecipeModel::difficulty(const Translate &tr) const
{
    if (difficultyLevel == QLatin1String("beginner")) return translated(tr, QStringLiteral("recipes.difficultyEasy"));
    if (difficultyLevel == QLatin1String("intermediate")) return translated(tr, QStringLiteral("recipes.difficultyMedium"));
    if (difficultyLevel == QLatin1String("advanced")) return translated(tr, QStringLiteral("recipes.difficultyHard"));
    // Any other stored level is shown as stored.
    return difficultyLevel;
}

QString RecipeModel::prepTime(const Translate &tr) const
{
    return QString::number(prepTimeMin) + QLatin1Char(' ') + translated(tr, QStringLiteral("recipes.minuteUnit"));
}

QString RecipeModel::cookTime(const Translate &tr) const
{
    return QString::number(cookTimeMin) + QLatin1Char(' ') + translated(tr, QStringLiteral("recipes.minuteUnit"));
}

QString RecipeModel::totalTime(const Translate &tr) const
{
    // The sum is taken in 64 bits, so two large int times cannot overflow; e.g. 10 and 25 replace
    // @total with "35".
    return translated(tr, QStringLiteral("recipes.minutesDuration"))
        .replace(QStringLiteral("@total"), QString::number(qint64(prepTimeMin) + cookTimeMin));
}

// ---- meal plans ----------------------------------------------------------------------

PlannedMeal PlannedMeal::read(const StrictReader &r)
{
    PlannedMeal p;
    p.recipeId = r.text(QStringLiteral("recipeId"));
    p.name = r.text(QStringLiteral("name"));
    p.imageUrl = r.optText(QStringLiteral("imageUrl"));
    // slot defaults to snack; macros are rounded like recipe nutrition, while servings stays a
    // real.
    p.slot = r.text(QStringLiteral("slot"), QStringLiteral("snack"));
    p.calories = roundedInt(r, QStringLiteral("calories"), 0);
    p.protein = roundedInt(r, QStringLiteral("protein"), 0);
    p.carbs = roundedInt(r, QStringLiteral("carbs"), 0);
    p.fat = roundedInt(r, QStringLiteral("fat"), 0);
    p.servings = r.real(QStringLiteral("servings"), 1);
    return p;
}

PlannedMeal PlannedMeal::fromMap(const QVariantMap &map, const QString &document)
{
    return read(StrictReader(document, map));
}

MealPlanDay MealPlanDay::fromFirestore(const QString &id, const QVariantMap &data)
{
    const StrictReader r(QStringLiteral("meal_plans/") + id, data);
    MealPlanDay d;
    // userId must be text when present; it is not kept.
    r.text(QStringLiteral("userId"));
    d.date = r.text(QStringLiteral("date"));
    const QVariantList meals = r.list(QStringLiteral("meals"));
    for (qsizetype i = 0; i < meals.size(); ++i)
        PlannedMeal::read(r.item(QStringLiteral("meals"), i, meals.at(i)));
    return d;
}
