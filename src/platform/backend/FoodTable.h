#pragma once

// The backend stand-in's own small food table: what a described meal (or the
// note of a photo) contains, read from the phrases that name its foods.
//
// A description is cut into phrases ("a plate of rice with 2 eggs and a
// salad", "طبق رز مع بيضتين وسلطة"); each phrase may carry an amount (digits,
// Arabic-Indic digits, number words of both languages, Arabic dual forms,
// "and a half" / "ونص"), a unit (grams, kilos, millilitres, pieces, slices,
// plates, cups, spoons) and one or more food names. A food without an amount
// counts as one piece when it is counted in pieces, else as one usual portion.
//
// The analysis routes call analyzeText, then write completedAnalysisFields.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

struct FoodComponent {
    QString name;
    double calories = 0; // kcal
    double protein = 0;  // grams
    double carbs = 0;
    double fat = 0;
};

struct FoodAnalysis {
    QString name;  // in the requested language
    QString emoji;
    double calories = 0;
    double protein = 0;
    double carbs = 0;
    double fat = 0;
    int healthScore = 0; // 1..10
    QList<FoodComponent> components;
};

// One food found in a description.
struct FoodItem {
    QString food;        // the table's key ("rice", "egg", ...)
    double quantity = 1; // in `unit`
    QString unit;        // "g", "piece", "serving", or empty (none given)
    double grams = 0;    // what the quantity weighs
    bool operator==(const FoodItem &) const = default;
};

class FoodTable {
public:
    // The foods named in `text` (English or Arabic) with their amounts,
    // summed; names in `lang` ("en", anything else Arabic). Nothing when no
    // food is recognised.
    static std::optional<FoodAnalysis> analyzeText(const QString &text, const QString &lang);

    // The foods of a description in the order they are named.
    static QList<FoodItem> parse(const QString &text);

    // Lower case, Arabic letters unified (alef forms, taa marbuta, alef
    // maqsura, hamza, diacritics and tatweel), digits of any script as ASCII.
    static QString normalize(const QString &text);

    // Keys of the table (tests).
    static QStringList foodKeys();

    // Amounts beyond these are not taken as a meal (the phrase is ignored).
    static constexpr double kMaxItemGrams = 5000;
    static constexpr double kMaxQuantity = 100;
};

// The fields a finished analysis writes on its meal document. Described meals
// store whole calories; photo meals keep them as measured.
enum class CalorieFormat { Whole, AsMeasured };
QVariantMap completedAnalysisFields(const FoodAnalysis &a, CalorieFormat calories);
