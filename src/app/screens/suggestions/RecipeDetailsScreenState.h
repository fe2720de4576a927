#pragma once

#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/RecipesController.h"
#include "controllers/UserController.h"
#include "models/MealModel.h"
#include "models/RecipeModel.h"

#include <QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The recipe page (the logged-meal page of the food log is another type):
// the recipe drawn for the interface language, nutrition for the chosen
// servings, the save button over both stores and the add flow of three
// dialogs (servings, day, meal type).
class RecipeDetailsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(MealsController *meals MEMBER m_meals REQUIRED)
    Q_PROPERTY(RecipesController *recipes READ recipes WRITE setRecipes REQUIRED)
    Q_PROPERTY(LanguageController *language READ language WRITE setLanguage REQUIRED)
    Q_PROPERTY(QVariant recipe READ recipeValue WRITE setRecipe NOTIFY recipeChanged)
    Q_PROPERTY(QVariantMap display READ display NOTIFY recipeChanged)
    Q_PROPERTY(int servings READ servings NOTIFY servingsChanged)
    Q_PROPERTY(QVariantMap adjusted READ adjusted NOTIFY servingsChanged)
    Q_PROPERTY(bool isSaved READ isSaved NOTIFY savedChanged)
    Q_PROPERTY(bool adding READ adding NOTIFY addingChanged)
public:
    struct Nutrition {
        int calories = 0, protein = 0, carbs = 0, fat = 0;
        bool operator==(const Nutrition &) const = default;
    };
    static constexpr int kDaysBack = 30;
    static constexpr int kDaysAhead = 3;

    explicit RecipeDetailsScreenState(QObject *parent = nullptr);

    UserController *user() const { return m_user; }
    void setUser(UserController *user);
    RecipesController *recipes() const { return m_recipes; }
    void setRecipes(RecipesController *recipes);
    LanguageController *language() const { return m_language; }
    void setLanguage(LanguageController *language);

    // The text of a tag chip: the table row of the tag as written, lower-cased,
    // with "-" as "_", or with "_" as "-"; else the tag itself.
    static QString translateTag(const QString &tag);
    // The translation key of a tag written exactly as in the table; empty when absent.
    static QString tagKey(const QString &tag);
    static QString _ingredientLabel(const RecipeIngredient &ingredient);
    static Nutrition _getAdjustedNutrition(const RecipeNutrition &perServing, int servings);
    // The date strip's days: 30 calendar days before today to 3 after.
    static QList<QDate> dateStrip(const QDate &today);
    // The strip's cells for the date dialog: key, weekday (or "Today"), day.
    static QVariantList dateStripCells(const QDate &today);
    static bool _isUserRecipe(const RecipeModel &recipe);
    // The meal logged for the recipe (no id: a new document).
    static MealModel mealFor(const RecipeModel &recipe, const QString &userId, const QString &dayKey,
                             const QString &mealType, int servings, bool english);

    QVariant recipeValue() const { return QVariant::fromValue(m_recipe); }
    void setRecipe(const QVariant &recipe);
    const RecipeModel &recipe() const { return m_recipe; }
    QVariantMap display() const;
    int servings() const { return m_servings; }
    QVariantMap adjusted() const;
    bool isSaved() const;
    bool adding() const { return m_adding; }

    Q_INVOKABLE void changeServings(int delta);
    Q_INVOKABLE void toggleSave();
    Q_INVOKABLE void startAdd();
    Q_INVOKABLE void showFullscreenImage();
    QCoro::Task<void> _toggleSave();
    QCoro::Task<void> _startAdd();
    // A call while a meal is being added is ignored.
    QCoro::Task<void> _addRecipeToMeals(QString dayKey, QString mealType);

signals:
    void recipeChanged();
    void servingsChanged();
    void savedChanged();
    void addingChanged();

private:
    void setServings(int servings);
    void setAdding(bool adding);

    RecipeModel m_recipe;
    int m_servings = 1;
    bool m_adding = false;
    QPointer<UserController> m_user;
    QPointer<MealsController> m_meals;
    QPointer<RecipesController> m_recipes;
    QPointer<LanguageController> m_language;
};
