/*
 * Builds, once per recipe and language, the lowered name, lowered tags, macros and the QVariantMap
 * row a card binds to. ofAll maps a whole list, sorted reorders pointers into such a list by a
 * sort-menu index, and rowsOf copies the rows back out for a list model. The pointers given to
 * sorted and rowsOf point into a list the caller keeps, so that list must stay unchanged until
 * rowsOf has copied the rows.
 */
#include "screens/suggestions/RecipeDisplay.h"

#include "translations/AppTranslations.h"

#include <algorithm>

QString RecipeDisplay::coverOf(const RecipeModel &recipe, EmptyCover rule)
{
    // A present cover link wins unless it is empty under FirstPicture; an absent link always falls
    // back. E.g. a cover of "" gives "" with StaysEmpty, and with FirstPicture gives the first of
    // imageUrls, or "" when there are none.
    if (recipe.coverImageUrl && (rule == EmptyCover::StaysEmpty || !recipe.coverImageUrl->isEmpty()))
        return *recipe.coverImageUrl;
    return recipe.imageUrls.isEmpty() ? QString() : recipe.imageUrls.constFirst();
}

RecipeDisplay RecipeDisplay::of(const RecipeModel &recipe, bool english, EmptyCover rule, bool isAi)
{
    const auto tr = [](const QString &key) { return AppTranslations::tr(key); };
    RecipeDisplay d;
    d.id = recipe.id;
    const QString name = recipe.name(english);
    // Lower-cased copies let the list's search and tag filters compare without lowering anything
    // again on each keystroke.
    d.nameLower = name.toLower();
    for (const QString &tag : recipe.tags) d.tagsLower.append(tag.toLower());
    d.calories = recipe.nutrition.calories;
    d.protein = recipe.nutrition.protein;
    d.carbs = recipe.nutrition.carbs;
    d.fat = recipe.nutrition.fat;
    // "total_minutes" adds the two times in 64 bits, so two large int values cannot overflow the
    // sum.
    d.row = {
        {QStringLiteral("key"), recipe.id},
        {QStringLiteral("id"), recipe.id},
        {QStringLiteral("name"), name},
        {QStringLiteral("emoji"), recipe.emoji.trimmed().isEmpty() ? QStringLiteral("🍽️") : recipe.emoji.trimmed()},
        {QStringLiteral("cover_image_url"), coverOf(recipe, rule)},
        {QStringLiteral("calories"), d.calories},
        {QStringLiteral("protein"), d.protein},
        {QStringLiteral("carbs"), d.carbs},
        {QStringLiteral("fat"), d.fat},
        {QStringLiteral("time"), recipe.totalTime(tr)},
        {QStringLiteral("total_minutes"), qint64(recipe.prepTimeMin) + recipe.cookTimeMin},
        {QStringLiteral("difficulty"), recipe.difficulty(tr)},
        {QStringLiteral("category"), recipe.category},
        {QStringLiteral("tags"), recipe.tags},
        {QStringLiteral("servings"), recipe.servings},
        {QStringLiteral("description"), recipe.description(english)},
        {QStringLiteral("is_ai"), isAi},
    };
    return d;
}

QList<RecipeDisplay> RecipeDisplay::ofAll(const QList<RecipeModel> &recipes, bool english, EmptyCover rule, bool isAi)
{
    QList<RecipeDisplay> out;
    out.reserve(recipes.size());
    for (const RecipeModel &r : recipes) out.append(of(r, english, rule, isAi));
    return out;
}

QList<const RecipeDisplay *> RecipeDisplay::sorted(QList<const RecipeDisplay *> list, int option)
{
    using D = const RecipeDisplay *;
    const auto by = [&](auto key, bool ascending) {
        // stable_sort keeps the input order among equal values, so two 300 kcal recipes stay in
        // catalogue order under either calorie sort.
        std::stable_sort(list.begin(), list.end(),
                         [&](D a, D b) { return ascending ? key(a) < key(b) : key(a) > key(b); });
    };
    switch (option) {
    case 1: by([](D d) { return d->calories; }, true); break;
    case 2: by([](D d) { return d->calories; }, false); break;
    case 3: by([](D d) { return d->protein; }, false); break;
    case 4: by([](D d) { return d->carbs; }, true); break;
    case 5: by([](D d) { return d->fat; }, true); break;
    // Any index outside 1..5, including 0, returns the list unchanged.
    default: break;
    }
    return list;
}

QStringList RecipeDisplay::sortLabelKeys()
{
    // The keys are in the same order as the indices sorted accepts, so a menu index picks both its
    // label and its order.
    return {QStringLiteral("suggestions.sortDefault"),      QStringLiteral("suggestions.sortLowCalories"),
            QStringLiteral("suggestions.sortHighCalories"), QStringLiteral("suggestions.sortHighProtein"),
            QStringLiteral("suggestions.sortLowCarb"),      QStringLiteral("suggestions.sortLowFat")};
}

QList<QVariantMap> RecipeDisplay::rowsOf(const QList<const RecipeDisplay *> &list)
{
    QList<QVariantMap> rows;
    rows.reserve(list.size());
    for (const RecipeDisplay *d : list) rows.append(d->row);
    return rows;
}
