/*
 * Keeps RecipeDisplay records for the store's catalogue, remade when the catalogue or language
 * changes, and narrows them by calorie range, selected tags and name query before sorting them
 * into the recipes row model. Every filter setter emits filtersChanged and rebuilds the rows at
 * once; tag changes also rebuild the chip model so its selected flags follow.
 */
#include "screens/suggestions/RecipesListScreenState.h"

#include "controllers/RecipesController.h"
#include "screens/suggestions/RecipeDetailsScreenState.h"
#include "translations/AppTranslations.h"

namespace {
bool isEnglish() { return AppTranslations::languageCode() == QLatin1String("en"); }
} // namespace

RecipesListScreenState::RecipesListScreenState(QObject *parent)
    : RecipeListPage(parent), m_tagChips(new KeyedMapModel(this)), m_rows(new KeyedMapModel(this))
{
    followStore([this] { refreshCatalogue(); });
}

QStringList RecipesListScreenState::tagChipIds()
{
    return {QStringLiteral("high-protein"), QStringLiteral("low-carb"), QStringLiteral("low-calorie"),
            QStringLiteral("breakfast"),    QStringLiteral("lunch"),    QStringLiteral("dinner"),
            QStringLiteral("snack"),        QStringLiteral("dessert"),  QStringLiteral("vegetarian"),
            QStringLiteral("vegan"),        QStringLiteral("dairy-free"), QStringLiteral("gulf"),
            QStringLiteral("levantine"),    QStringLiteral("air_fryer")};
}

QString RecipesListScreenState::translateTag(const QString &tag)
{
    // Lower-cased before the lookup, so "Low-Carb" finds the row of "low-carb".
    const QString key = RecipeDetailsScreenState::tagKey(tag.toLower());
    return key.isEmpty() ? tag : AppTranslations::tr(key);
}

void RecipesListScreenState::setCatalogue(const QList<RecipeModel> &catalogue)
{
    // Replacing m_display leaves earlier filteredRecipes pointers dangling, so the rows are
    // rebuilt straight after.
    m_display = RecipeDisplay::ofAll(catalogue, isEnglish(), RecipeDisplay::EmptyCover::FirstPicture);
    refreshChips();
    refreshList();
}

void RecipesListScreenState::refreshCatalogue()
{
    static const QList<RecipeModel> none;
    // With no store the page shows an empty catalogue rather than old cards.
    setCatalogue(m_recipes ? m_recipes->allRecipes() : none);
}

QList<const RecipeDisplay *> RecipesListScreenState::filteredRecipes() const
{
    QList<const RecipeDisplay *> kept;
    for (const RecipeDisplay &d : m_display) {
        // Both ends are inclusive: with 100..800, an 800 kcal recipe stays and an 801 kcal one
        // leaves.
        if (d.calories < m_rangeStart || d.calories > m_rangeEnd) continue;
        // A recipe stays if any one of its tags is selected: with "vegan" and "snack" chosen, a
        // recipe tagged only "Snack" is kept.
        if (!m_selectedLower.isEmpty()
            && std::none_of(d.tagsLower.cbegin(), d.tagsLower.cend(),
                            [&](const QString &tag) { return m_selectedLower.contains(tag); }))
            continue;
        // Substring match on the lowered name; an empty query keeps every recipe.
        if (!m_queryLower.isEmpty() && !d.nameLower.contains(m_queryLower)) continue;
        kept.append(&d);
    }
    return _sortRecipes(kept);
}

QList<const RecipeDisplay *> RecipesListScreenState::_sortRecipes(QList<const RecipeDisplay *> list) const
{
    return RecipeDisplay::sorted(std::move(list), m_sort);
}

// The rows are copied out of the display records here, before the pointers can go stale.
void RecipesListScreenState::refreshList() { m_rows->setRows(RecipeDisplay::rowsOf(filteredRecipes())); }

void RecipesListScreenState::refreshChips()
{
    QList<QVariantMap> chips;
    for (const QString &tag : tagChipIds())
        chips.append({{QStringLiteral("key"), tag},
                      {QStringLiteral("label"), translateTag(tag)},
                      {QStringLiteral("selected"), m_selectedTags.contains(tag)}});
    m_tagChips->setRows(chips);
}

void RecipesListScreenState::setQuery(const QString &query)
{
    if (query == m_query) return;
    m_query = query;
    m_queryLower = query.toLower();
    emit filtersChanged();
    refreshList();
}

void RecipesListScreenState::setSortOption(int option)
{
    // Indices outside none..fatLow and repeats are ignored without a signal.
    if (option < none || option > fatLow || option == m_sort) return;
    m_sort = option;
    emit filtersChanged();
    refreshList();
}

void RecipesListScreenState::toggleTag(const QString &tag)
{
    // removeOne reports whether the tag was there, so one call either drops it or adds it.
    if (!m_selectedTags.removeOne(tag)) m_selectedTags.append(tag);
    m_selectedLower.clear();
    for (const QString &t : std::as_const(m_selectedTags)) m_selectedLower.append(t.toLower());
    emit filtersChanged();
    refreshChips();
    refreshList();
}

void RecipesListScreenState::setRange(double start, double end)
{
    if (start == m_rangeStart && end == m_rangeEnd) return;
    m_rangeStart = start;
    m_rangeEnd = end;
    emit filtersChanged();
    refreshList();
}

void RecipesListScreenState::clearFilters()
{
    m_selectedTags.clear();
    m_selectedLower.clear();
    m_sort = none;
    m_rangeStart = kRangeStart;
    m_rangeEnd = kRangeEnd;
    m_query.clear();
    m_queryLower.clear();
    // Emits and rebuilds even when nothing had been set, so the view always resyncs.
    emit filtersChanged();
    refreshChips();
    refreshList();
}

void RecipesListScreenState::firstFrameShown()
{
    // The flag is set only once a store exists, so a call before the store arrives does not use up
    // the check.
    if (m_diagnosed || !m_recipes) return;
    m_diagnosed = true;
    m_recipes->testFirestoreConnection();
}
