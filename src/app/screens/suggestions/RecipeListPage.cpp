#include "screens/suggestions/RecipeListPage.h"

#include "controllers/LanguageController.h"
#include "controllers/RecipesController.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"

RecipeListPage::RecipeListPage(QObject *parent) : QObject(parent), m_recipes(Registry::find<RecipesController>()) {}

void RecipeListPage::followStore(const std::function<void()> &refresh, bool withOwnRecipes)
{
    if (m_recipes) {
        connect(m_recipes, &RecipesController::catalogueChanged, this, refresh);
        if (withOwnRecipes) connect(m_recipes, &RecipesController::userRecipesChanged, this, refresh);
    }
    // Names, times and difficulties are in the interface language.
    if (auto *language = Registry::find<LanguageController>())
        connect(language, &LanguageController::localeChanged, this, refresh);
    refresh();
}

void RecipeListPage::setScrollOffset(double offset)
{
    const bool show = offset > kBackToTopAfter;
    if (show == m_showBackToTop) return;
    m_showBackToTop = show;
    emit showBackToTopChanged();
}

const RecipeModel *RecipeListPage::findRecipe(const QString &recipeId) const
{
    if (!m_recipes) return nullptr;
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
