#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <QtQml/qqmlregistration.h>

class RecipesController;
class RecipeModel;

// What the recipe list, collection and saved screens share: the store they
// follow, the back-to-top flag and opening a card's recipe page.
class RecipeListPage : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool showBackToTop READ showBackToTop NOTIFY showBackToTopChanged)
public:
    static constexpr double kBackToTopAfter = 300;

    bool showBackToTop() const { return m_showBackToTop; }
    // The page's scroll offset; the flag changes only when it crosses the line.
    Q_INVOKABLE void setScrollOffset(double offset);
    // Pushes the recipe page of a catalogue or own recipe.
    Q_INVOKABLE void openRecipe(const QString &recipeId) const;

signals:
    void showBackToTopChanged();

protected:
    explicit RecipeListPage(QObject *parent);
    // Calls refresh now and whenever the store's lists or the language change.
    void followStore(const std::function<void()> &refresh, bool withOwnRecipes = false);
    const RecipeModel *findRecipe(const QString &recipeId) const;

    QPointer<RecipesController> m_recipes;

private:
    bool m_showBackToTop = false;
};
