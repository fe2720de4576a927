#pragma once

#include "controllers/UserController.h"
#include "screens/suggestions/RecipeDisplay.h"
#include "screens/suggestions/RecipeListPage.h"
#include "utils/KeyedMapModel.h"

#include <QCoroTask>

// "My Recipes": the user's own (coach) recipes, then the catalogue recipes
// bookmarked in the profile. Both lists follow the store and the profile; a
// removed card leaves when they say so.
class SavedRecipesScreenState : public RecipeListPage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(KeyedMapModel *ownRecipes READ ownRecipes CONSTANT)
    Q_PROPERTY(KeyedMapModel *savedRecipes READ savedRecipes CONSTANT)
public:
    explicit SavedRecipesScreenState(QObject *parent = nullptr);

    UserController *user() const { return m_user; }
    void setUser(UserController *user);

    KeyedMapModel *ownRecipes() const { return m_own; }
    KeyedMapModel *savedRecipes() const { return m_saved; }

    // Asks first, then removes the card's recipe.
    Q_INVOKABLE void askRemove(const QString &recipeId, bool isAi, const QString &name);
    QCoro::Task<void> _askRemove(QString recipeId, bool isAi, QString name);
    // Deletes an own recipe or drops a bookmark; the toast says whether it worked.
    QCoro::Task<bool> _remove(QString recipeId, bool isAi);

private:
    void refresh();

    QPointer<UserController> m_user;
    KeyedMapModel *m_own;
    KeyedMapModel *m_saved;
};
