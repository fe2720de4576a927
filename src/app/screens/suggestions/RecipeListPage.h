#pragma once

#include "controllers/LanguageController.h"
#include "controllers/RecipesController.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <QtQml/qqmlregistration.h>

class RecipeModel;

// What the recipe list, collection and saved screens share: the store they
// follow, the back-to-top flag and opening a card's recipe page.
class RecipeListPage : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(RecipesController *store READ store WRITE setStore REQUIRED)
    Q_PROPERTY(LanguageController *language READ language WRITE setLanguage REQUIRED)
    Q_PROPERTY(bool showBackToTop READ showBackToTop NOTIFY showBackToTopChanged)
public:
    static constexpr double kBackToTopAfter = 300;

    RecipesController *store() const { return m_recipes; }
    void setStore(RecipesController *store);
    LanguageController *language() const { return m_language; }
    void setLanguage(LanguageController *language);

    bool showBackToTop() const { return m_showBackToTop; }
    // The page's scroll offset; the flag changes only when it crosses the line.
    Q_INVOKABLE void setScrollOffset(double offset);
    // Pushes the recipe page of a catalogue or own recipe.
    Q_INVOKABLE void openRecipe(const QString &recipeId) const;

signals:
    void showBackToTopChanged();

protected:
    explicit RecipeListPage(QObject *parent);
    // Calls refresh now and whenever the store's lists or the language change
    // (the store and the language are followed once they are handed in).
    void followStore(std::function<void()> refresh, bool withOwnRecipes = false);
    const RecipeModel *findRecipe(const QString &recipeId) const;

    QPointer<RecipesController> m_recipes;

private:
    QPointer<LanguageController> m_language;
    std::function<void()> m_refresh;
    bool m_withOwnRecipes = false;
    bool m_showBackToTop = false;
};
