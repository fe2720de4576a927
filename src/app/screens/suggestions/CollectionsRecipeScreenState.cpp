/*
 * Keeps the catalogue recipes of one tag and publishes them as sorted rows. Work happens at two
 * levels: refreshCatalogue rebuilds the member list from the store whenever the tag or the
 * catalogue changes, then hands over to refreshList. refreshList only reorders the existing
 * members into m_rows, which is all a sort change needs.
 */
#include "screens/suggestions/CollectionsRecipeScreenState.h"

#include "controllers/RecipesController.h"
#include "translations/AppTranslations.h"

CollectionsRecipeScreenState::CollectionsRecipeScreenState(QObject *parent)
    : RecipeListPage(parent), m_rows(new KeyedMapModel(this))
{
    followStore([this] { refreshCatalogue(); });
}

void CollectionsRecipeScreenState::setTag(const QString &tag)
{
    if (tag == m_tag) return;
    m_tag = tag;
    emit tagChanged();
    refreshCatalogue();
}

void CollectionsRecipeScreenState::setSortOption(int option)
{
    // Rejects any integer outside the SortOption range as well as a repeat, so m_sort only ever
    // holds one of the six enum values.
    if (option < none || option > fatLow || option == m_sort) return;
    m_sort = option;
    emit sortOptionChanged();
    refreshList();
}

void CollectionsRecipeScreenState::refreshCatalogue()
{
    m_members.clear();
    // Tags are matched by lowering both sides, so "Vegan" and "vegan" select the same recipes. An
    // empty tag or no store leaves the collection empty.
    const QString tag = m_tag.toLower();
    const bool english = AppTranslations::languageCode() == QLatin1String("en");
    if (m_recipes && !tag.isEmpty())
        for (const RecipeModel &r : m_recipes->allRecipes())
            if (std::any_of(r.tags.cbegin(), r.tags.cend(), [&](const QString &t) { return t.toLower() == tag; }))
                m_members.append(RecipeDisplay::of(r, english, RecipeDisplay::EmptyCover::FirstPicture));
    refreshList();
}

QList<const RecipeDisplay *> CollectionsRecipeScreenState::collectionRecipes() const
{
    QList<const RecipeDisplay *> list;
    // These pointers point into m_members and stay valid only until the next refreshCatalogue
    // clears that list.
    for (const RecipeDisplay &d : m_members) list.append(&d);
    return _sortRecipes(list);
}

QList<const RecipeDisplay *> CollectionsRecipeScreenState::_sortRecipes(QList<const RecipeDisplay *> list) const
{
    return RecipeDisplay::sorted(std::move(list), m_sort);
}

void CollectionsRecipeScreenState::refreshList() { m_rows->setRows(RecipeDisplay::rowsOf(collectionRecipes())); }
