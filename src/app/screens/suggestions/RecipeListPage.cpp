/*
 * Base of the recipe list screens: a subclass hands its refresh callback to followStore in its
 * constructor, and the store and language later assigned from QML connect their change signals to
 * that callback. It also keeps the back-to-top flag and resolves a card id to a recipe page.
 */
#include "screens/suggestions/RecipeListPage.h"

#include "controllers/LanguageController.h"
#include "controllers/RecipesController.h"
#include "facility/Navigator.h"
#include "utils/Repoint.h"

RecipeListPage::RecipeListPage(QObject *parent) : QObject(parent) {}

void RecipeListPage::followStore(std::function<void()> refresh, bool withOwnRecipes)
{
    m_refresh = std::move(refresh);
    m_withOwnRecipes = withOwnRecipes;
    // Refreshes at once, so the page has its models before any store is set.
    m_refresh();
}

void RecipeListPage::setStore(RecipesController *recipes)
{
    if (!repoint(m_recipes, recipes, this)) return;
    // With no callback nothing is connected; subclasses set it in their constructor, before QML
    // assigns the store.
    if (!m_refresh) return;
    if (recipes) {
        connect(recipes, &RecipesController::catalogueChanged, this, [this] { m_refresh(); });
        // User recipes are followed only for pages that asked for them.
        if (m_withOwnRecipes) connect(recipes, &RecipesController::userRecipesChanged, this, [this] { m_refresh(); });
    }
    m_refresh();
}

void RecipeListPage::setLanguage(LanguageController *language)
{
    // Names, times and difficulties are in the interface language.
    if (!repoint(m_language, language, this)) return;
    // Only connects: a new language causes no refresh now, only on its next localeChanged.
    if (m_refresh && language) connect(language, &LanguageController::localeChanged, this, [this] { m_refresh(); });
}

void RecipeListPage::setScrollOffset(double offset)
{
    // Strictly greater: an offset of exactly 300 still hides the button.
    const bool show = offset > kBackToTopAfter;
    if (show == m_showBackToTop) return;
    m_showBackToTop = show;
    emit showBackToTopChanged();
}

const RecipeModel *RecipeListPage::findRecipe(const QString &recipeId) const
{
    if (!m_recipes) return nullptr;
    // Own recipes are searched first, so an id present in both lists opens the own one.
    for (const QList<RecipeModel> *list : {&m_recipes->userRecipes(), &m_recipes->allRecipes()})
        for (const RecipeModel &r : *list)
            if (r.id == recipeId) return &r;
    return nullptr;
}

void RecipeListPage::openRecipe(const QString &recipeId) const
{
    if (const RecipeModel *recipe = findRecipe(recipeId))
        Navigator::instance()->push(QStringLiteral("recipe-details"),
                                    {{QStringLiteral("recipe"), QVariant::fromValue(*recipe)}});
}
