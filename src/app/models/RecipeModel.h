/*
 * Declares the recipe and meal-plan records as Q_GADGET value types, so their listed properties
 * can be read through Qt's meta-object system. Each part type has a static read that takes a
 * StrictReader, and the fromMap forms wrap a plain map in one, with the default document name used
 * in errors. RecipeModel keeps Arabic and English variants side by side, and its accessors pick
 * one by a flag. Every type compares member by member with a defaulted ==.
 */
#pragma once

#include "models/RecordReader.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// Per-serving nutrition of a recipe; every value the stored number rounded.
class RecipeNutrition {
    Q_GADGET
    Q_PROPERTY(int calories MEMBER calories)
    Q_PROPERTY(int protein MEMBER protein)
    Q_PROPERTY(int carbs MEMBER carbs)
    Q_PROPERTY(int fat MEMBER fat)
    Q_PROPERTY(int fiber MEMBER fiber)
    Q_PROPERTY(int sugar MEMBER sugar)
    Q_PROPERTY(int sodium MEMBER sodium)
public:
    int calories = 0;
    int protein = 0;
    int carbs = 0;
    int fat = 0;
    int fiber = 0;
    int sugar = 0;
    int sodium = 0; // mg

    static RecipeNutrition read(const records::StrictReader &r);
    bool operator==(const RecipeNutrition &) const = default;
};

// One ingredient, read either from a stored map or from parallel line and name lists; in the
// latter case amount holds the whole line and unit stays empty.
class RecipeIngredient {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString amount MEMBER amount)
    Q_PROPERTY(QString unit MEMBER unit)
    Q_PROPERTY(bool optional MEMBER optional)
public:
    QString name;
    QString amount;
    QString unit;
    bool optional = false;

    static RecipeIngredient fromMap(const QVariantMap &map, const QString &document = QStringLiteral("recipe ingredient"));
    static RecipeIngredient read(const records::StrictReader &r);
    records::OrderedFields toOrderedMap() const;  // name, amount, unit, optional
    QVariantMap toMap() const;
    bool operator==(const RecipeIngredient &) const = default;
};

// One step of a recipe.
class RecipeInstruction {
    Q_GADGET
    Q_PROPERTY(qint64 stepNumber MEMBER stepNumber)
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(int minutes MEMBER minutes)
public:
    // Taken from the instruction map's key; 1 when the key is not a whole number.
    qint64 stepNumber = 1;
    QString text;
    // From step_time_min at stepNumber - 1, else 0.
    int minutes = 0;

    // "15 minute" in the current language.
    QString time(const Translate &tr) const;
    // "Step 2".
    QString title(const Translate &tr) const;
    bool operator==(const RecipeInstruction &) const = default;
};

// A swap of one ingredient for another; stored notes are checked but not kept.
class RecipeSubstitution {
    Q_GADGET
    Q_PROPERTY(QString original MEMBER original)
    Q_PROPERTY(QString alternative MEMBER alternative)
public:
    QString original;
    QString alternative;

    static RecipeSubstitution fromMap(const QVariantMap &map, const QString &document = QStringLiteral("recipe substitution"));
    static RecipeSubstitution read(const records::StrictReader &r);
    bool operator==(const RecipeSubstitution &) const = default;
};

// One recipe of `recipes` or `user_recipes` (one format, read alike). Strict.
class RecipeModel {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString nameAr MEMBER nameAr)
    Q_PROPERTY(QString nameEn MEMBER nameEn)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(QString category MEMBER category)
    Q_PROPERTY(int prepTimeMin MEMBER prepTimeMin)
    Q_PROPERTY(int cookTimeMin MEMBER cookTimeMin)
    Q_PROPERTY(int servings MEMBER servings)
    Q_PROPERTY(QStringList tags MEMBER tags)
    Q_PROPERTY(QString coverImageUrl READ coverImageUrlText)
    Q_PROPERTY(QStringList imageUrls MEMBER imageUrls)
    Q_PROPERTY(RecipeNutrition nutrition MEMBER nutrition)
    Q_PROPERTY(QStringList tips MEMBER tips)
    Q_PROPERTY(QStringList nutritionBenefits MEMBER nutritionBenefits)
    Q_PROPERTY(bool isPublic MEMBER isPublic)
    Q_PROPERTY(bool isFeatured MEMBER isFeatured)
    Q_PROPERTY(double rating MEMBER rating)
public:
    QString id;
    QString nameAr;
    QString nameEn;
    QString descriptionAr;
    QString descriptionEn;
    QString emoji = QStringLiteral("🍽️");
    QString category;
    // difficulty() turns beginner, intermediate and advanced into translated labels.
    QString difficultyLevel = QStringLiteral("beginner"); // as stored
    int prepTimeMin = 0;
    int cookTimeMin = 0;
    int servings = 1;
    QStringList tags;
    // Empty when the field is missing or null.
    std::optional<QString> coverImageUrl;
    QStringList imageUrls;
    RecipeNutrition nutrition;
    QList<RecipeIngredient> ingredientsAr;   // also the list built from `ingredients` maps
    // Filled only from ingredient_line_en.
    QList<RecipeIngredient> ingredientsEn;
    QList<RecipeInstruction> instructionsAr;
    QList<RecipeInstruction> instructionsEn;
    QStringList tips;
    QStringList nutritionBenefits;
    QList<RecipeSubstitution> substitutions;
    QString createdBy;
    // Set to the time of reading when the document has none.
    QDateTime createdAt;
    bool isPublic = true;
    bool isFeatured = false;
    // Any stored number, as a real.
    double rating = 0;
    std::optional<QString> source;

    // Throws RecordError on a field of the wrong type; id is the document id unless an id field
    // overrides it.
    static RecipeModel fromFirestore(const QString &id, const QVariantMap &data,
                                     const QString &collection = QStringLiteral("recipes"));

    // Language-aware accessors (`english`: the UI language is English).
    Q_INVOKABLE QString name(bool english) const;
    Q_INVOKABLE QString description(bool english) const;
    QList<RecipeIngredient> ingredients(bool english) const;
    QList<RecipeInstruction> instructions(bool english) const;
    QString difficulty(const Translate &tr) const;
    QString prepTime(const Translate &tr) const;
    QString cookTime(const Translate &tr) const;
    QString totalTime(const Translate &tr) const;

    // Upper-cases the first character of every blank-separated word.
    static QString titleCase(const QString &text);

    // Lets the optional URL be a text property; an absent URL gives "".
    QString coverImageUrlText() const { return coverImageUrl.value_or(QString()); }
    bool operator==(const RecipeModel &) const = default;
};

// One planned meal of a `meal_plans` day.
class PlannedMeal {
    Q_GADGET
    Q_PROPERTY(QString recipeId MEMBER recipeId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString slot MEMBER slot)
    Q_PROPERTY(int calories MEMBER calories)
    Q_PROPERTY(int protein MEMBER protein)
    Q_PROPERTY(int carbs MEMBER carbs)
    Q_PROPERTY(int fat MEMBER fat)
    Q_PROPERTY(double servings MEMBER servings)
public:
    QString recipeId;
    QString name;
    // Not exposed as a property.
    std::optional<QString> imageUrl;
    QString slot = QStringLiteral("snack");
    int calories = 0;
    int protein = 0;
    int carbs = 0;
    int fat = 0;
    // Kept as a real, so fractional servings survive.
    double servings = 1;

    static PlannedMeal fromMap(const QVariantMap &map, const QString &document = QStringLiteral("planned meal"));
    static PlannedMeal read(const records::StrictReader &r);
    bool operator==(const PlannedMeal &) const = default;
};

// One day of `meal_plans`. The meals are validated and not kept.
class MealPlanDay {
    Q_GADGET
    Q_PROPERTY(QString date MEMBER date)
public:
    QString date; // day key; the store skips days whose date is empty

    // Reads and checks userId and every meal, but keeps only the date.
    static MealPlanDay fromFirestore(const QString &id, const QVariantMap &data);
    bool operator==(const MealPlanDay &) const = default;
};
