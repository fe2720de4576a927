/*
 * Declares the QML-facing state for the recipe card and the add-to-meal sheet. Both take a recipe
 * as a QVariant that holds ChatRecipeCardData. The card requires a RecipesController, and the
 * sheet requires a MealsController and a UserController. In the card, display follows
 * recipeChanged, saved follows savedChanged and the fold properties follow expandedChanged. In the
 * sheet, servings, servingsText and canDecrease share servingsChanged.
 */
#pragma once

#include "models/chat/ChatRecipeCardData.h"

#include <QCoroTask>
#include "controllers/MealsController.h"
#include "controllers/RecipesController.h"
#include "controllers/UserController.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QVariantMap>


// The recipe card: what it shows, its saved state (derived from the user's
// recipes every time, so every card of the same content agrees) and its fold.
class RecipeCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RecipesController *recipes READ recipes WRITE setRecipes REQUIRED)
    Q_PROPERTY(QVariant recipe READ recipeValue WRITE setRecipe NOTIFY recipeChanged)
    Q_PROPERTY(QString threadId MEMBER m_threadId)
    Q_PROPERTY(QVariantMap display READ display NOTIFY recipeChanged)
    Q_PROPERTY(bool saved READ saved NOTIFY savedChanged)
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
    Q_PROPERTY(QStringList shownSteps READ shownSteps NOTIFY expandedChanged)
    Q_PROPERTY(QString foldText READ foldText NOTIFY expandedChanged) // empty: no toggle
public:
    explicit RecipeCardState(QObject *parent = nullptr);

    RecipesController *recipes() const { return m_recipes; }
    void setRecipes(RecipesController *recipes);

    // Wraps a copy of the held recipe in the form that setRecipe reads back with
    // value<ChatRecipeCardData>.
    QVariant recipeValue() const { return QVariant::fromValue(m_recipe); }
    void setRecipe(const QVariant &recipe);
    QVariantMap display() const;
    bool saved() const;
    bool expanded() const { return m_expanded; }
    QStringList shownSteps() const;
    QString foldText() const;

    Q_INVOKABLE void toggleFold();
    Q_INVOKABLE void toggleSave();
    Q_INVOKABLE void addToMeal();

    // "2 g · Oats", "0.5 · Oats", "Oats".
    static QString ingredientLine(const ChatRecipeIngredient &ing);

signals:
    void recipeChanged();
    void savedChanged();
    void expandedChanged();

private:
    QCoro::Task<void> _toggleSave();
    ChatRecipeCardData m_recipe;
    // Passed to saveChatRecipe as the thread; empty means none.
    QString m_threadId;
    // setRecipe does not reset this, so the fold state carries over to a new recipe.
    bool m_expanded = false;
    // A destroyed controller reads as null here, and saved() then returns false.
    QPointer<RecipesController> m_recipes;
};

// The sheet that logs a chat recipe: servings in half steps, four meal types.
class AddRecipeToMealSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MealsController *meals MEMBER m_meals REQUIRED)
    Q_PROPERTY(UserController *user MEMBER m_user REQUIRED)
    Q_PROPERTY(QVariant recipe READ recipeValue WRITE setRecipe NOTIFY recipeChanged)
    Q_PROPERTY(QString title READ title NOTIFY recipeChanged)
    Q_PROPERTY(double servings READ servings NOTIFY servingsChanged)
    Q_PROPERTY(QString servingsText READ servingsText NOTIFY servingsChanged)
    Q_PROPERTY(bool canDecrease READ canDecrease NOTIFY servingsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(int routeId MEMBER m_routeId)
public:
    explicit AddRecipeToMealSheetState(QObject *parent = nullptr);


    // Opens the sheet for a recipe on the app's navigator.
    static void show(const ChatRecipeCardData &recipe);

    QVariant recipeValue() const { return QVariant::fromValue(m_recipe); }
    void setRecipe(const QVariant &recipe);
    QString title() const { return m_recipe.title; }
    double servings() const { return m_servings; }
    QString servingsText() const;
    // Matches the floor in changeServings: decreasing is offered only above half a serving.
    bool canDecrease() const { return m_servings > 0.5; }
    bool busy() const { return m_busy; }

    Q_INVOKABLE void changeServings(int halfSteps);
    Q_INVOKABLE void logMeal(const QString &mealType);

signals:
    void recipeChanged();
    void servingsChanged();
    void busyChanged();

private:
    QCoro::Task<void> _logMeal(QString mealType);
    void setBusy(bool busy);
    ChatRecipeCardData m_recipe;
    // Starts at one serving and moves in steps of 0.5.
    double m_servings = 1;
    bool m_busy = false;
    // Route of the sheet to close after logging; -1 means none, and the sheet then stays open.
    int m_routeId = -1;
    QPointer<MealsController> m_meals;
    QPointer<UserController> m_user;
};
