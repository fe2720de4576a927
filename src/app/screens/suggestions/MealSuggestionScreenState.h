#pragma once

#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/NutriFeedbackController.h"
#include "controllers/RecipesController.h"
#include "controllers/UserController.h"
#include "models/RecipeModel.h"
#include "utils/KeyedMapModel.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The plans tab: the half selector, and the nutrition half's figures for
// today (the device's local day): what is left of the goals, the recipes
// that fit it, the meal-slot carousels and the collections by tag.
class MealSuggestionScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(MealsController *meals READ meals WRITE setMeals REQUIRED)
    Q_PROPERTY(RecipesController *recipes READ recipes WRITE setRecipes REQUIRED)
    Q_PROPERTY(NutriFeedbackController *feedback READ feedback WRITE setFeedback REQUIRED)
    Q_PROPERTY(LanguageController *language READ language WRITE setLanguage REQUIRED)
    Q_PROPERTY(int selectedHalf READ selectedHalf WRITE setSelectedHalf NOTIFY selectedHalfChanged)
    Q_PROPERTY(int calorieGoal READ calorieGoal NOTIFY figuresChanged)
    Q_PROPERTY(int remainingCalories READ remainingCalories NOTIFY figuresChanged)
    Q_PROPERTY(double calorieProgress READ calorieProgress NOTIFY figuresChanged)
    Q_PROPERTY(QVariantList macros READ macros NOTIFY figuresChanged)
    Q_PROPERTY(int savedCount READ savedCount NOTIFY savedCountChanged)
    Q_PROPERTY(bool feedbackChecked READ feedbackChecked NOTIFY feedbackChanged)
    Q_PROPERTY(bool feedbackSubmitted READ feedbackSubmitted NOTIFY feedbackChanged)
    // "hidden", "goalReached", "almostThere" or "carousel".
    Q_PROPERTY(QString fitsState READ fitsState NOTIFY recipesChanged)
    // The kcal of the fits-now line; the kcal over the goal (-1: not over).
    Q_PROPERTY(int fitsKcal READ fitsKcal NOTIFY recipesChanged)
    Q_PROPERTY(int overBy READ overBy NOTIFY recipesChanged)
    // Card rows keyed by recipe id (see cardOf).
    Q_PROPERTY(KeyedMapModel *fitsNow READ fitsNow CONSTANT)
    // {key: slot, emoji, titleKey}; a slot's cards are slotRecipes(key).
    Q_PROPERTY(KeyedMapModel *slotCarousels READ slotCarousels CONSTANT)
    // {key: tag, nameKey, tag, icon, count}; made when the nutrition half is built.
    Q_PROPERTY(KeyedMapModel *collections READ collections CONSTANT)
public:
    struct Goals {
        double calories = 2000, protein = 150, carbs = 200, fat = 65;
    };
    struct Eaten {
        double calories = 0, protein = 0, carbs = 0, fat = 0;
    };
    enum class FitsKind { Hidden, GoalReached, AlmostThere, Carousel };
    struct FitsNow {
        FitsKind kind = FitsKind::Hidden;
        double target = 0, cap = 0, proteinHunger = 0;
        int kcal = 0;     // what is left as the header says it, or how far over when over
        bool over = false;
        QList<const RecipeModel *> recipes;
    };
    struct Slot {
        QString key;      // "breakfast", "lunch", "dinner", "snack"
        QString emoji;
        QList<const RecipeModel *> recipes;
    };
    struct Collection {
        QString nameKey, tag, icon;
        int count = 0;
    };
    // The catalogue as the nutrition half reads it.
    struct Catalogue {
        const QList<RecipeModel> *all = nullptr;
        const QList<RecipeModel> *breakfast = nullptr, *lunch = nullptr, *dinner = nullptr, *snack = nullptr,
                                 *dessert = nullptr;
    };
    static constexpr int kCarouselSize = 12;

    explicit MealSuggestionScreenState(QObject *parent = nullptr);

    UserController *user() const { return m_user; }
    void setUser(UserController *user);
    MealsController *meals() const { return m_meals; }
    void setMeals(MealsController *meals);
    RecipesController *recipes() const { return m_recipes; }
    void setRecipes(RecipesController *recipes);
    NutriFeedbackController *feedback() const { return m_feedback; }
    void setFeedback(NutriFeedbackController *feedback);
    LanguageController *language() const { return m_language; }
    void setLanguage(LanguageController *language);

    static FitsNow _fitsNow(const QList<RecipeModel> &catalogue, const Goals &goals, const Eaten &eaten);
    static QList<Slot> _slots(const Catalogue &catalogue, double calorieGoal);
    static QList<Collection> _collections(const QList<RecipeModel> &catalogue);
    static Goals goalsOf(const UserController *user);

    int selectedHalf() const { return m_selectedHalf; }
    void setSelectedHalf(int half);
    int calorieGoal() const { return int(m_goals.calories); }
    int remainingCalories() const;
    double calorieProgress() const;
    QVariantList macros() const;
    int savedCount() const;
    bool feedbackChecked() const;
    bool feedbackSubmitted() const;
    QString fitsState() const;
    int fitsKcal() const { return m_fits.kcal; }
    int overBy() const { return m_fits.over ? m_fits.kcal : -1; }
    KeyedMapModel *fitsNow() const { return m_fitsCards; }
    KeyedMapModel *slotCarousels() const { return m_slotCards; }
    Q_INVOKABLE KeyedMapModel *slotRecipes(const QString &slot) const { return m_slotRecipes.value(slot); }
    KeyedMapModel *collections() const { return m_collections; }

    // The card map of a recipe (name, picture, rating, calories, protein).
    static QVariantMap cardOf(const RecipeModel &recipe, bool english);

    Q_INVOKABLE void openRecipe(const QString &recipeId);
    Q_INVOKABLE void openSavedRecipes();
    Q_INVOKABLE void openFeedback();
    Q_INVOKABLE void openRecipeList();
    Q_INVOKABLE void openCollection(int index);

signals:
    void selectedHalfChanged();
    void figuresChanged();
    void savedCountChanged();
    void feedbackChanged();
    void recipesChanged();

private:
    void refreshFigures();
    void refreshRecipes();
    void buildCollections();

    QPointer<UserController> m_user;
    QPointer<MealsController> m_meals;
    QPointer<RecipesController> m_recipes;
    QPointer<NutriFeedbackController> m_feedback;
    QPointer<LanguageController> m_language;
    int m_selectedHalf = 0;
    Goals m_goals;
    Eaten m_eaten;
    FitsNow m_fits;
    KeyedMapModel *m_fitsCards;
    KeyedMapModel *m_slotCards;
    // A model per slot, kept while the slot comes and goes.
    QHash<QString, KeyedMapModel *> m_slotRecipes;
    KeyedMapModel *m_collections;
    QList<Collection> m_collectionData;
    // The recipes the cards show, by id, for opening one.
    QHash<QString, RecipeModel> m_shown;
};
