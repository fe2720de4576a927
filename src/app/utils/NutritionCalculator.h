#pragma once

#include <QDateTime>
#include <QJSValue>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>
#include <utility>

class QJSEngine;

// Daily calorie and macro targets from body data and the onboarding's answers
// (Mifflin-St Jeor, an activity factor, the weekly change as 7700 kcal per kg).
namespace nutrition {

struct Inputs {
    std::optional<QString> activityLevel;   // "0", "1-2", "3-5", "+6"; anything else counts as "0"
    std::optional<QDateTime> birthDate;
    std::optional<QString> gender;          // "male" (any case) or anything else (women)
    double currentWeight = 0;               // kg
    double height = 0;                      // cm
    double targetWeight = 0;                // kg
    double weeklyChange = 0;                // kg per week, negative when losing
    QString dietPreference;                 // "keto" (any case) switches the macro split
};

struct Targets {
    int calories = 0;
    int protein = 0;
    int carbs = 0;
    int fat = 0;
    int tdee = 0;
    QString goal;               // "bulking", "cutting", "maintenance"
    QDateTime targetDate;
    double totalWeightChange = 0;
    int weeksNeeded = 0;

    // calories, protein, carbs, fat, tdee, goal, targetDate, totalWeightChange, weeksNeeded
    QList<std::pair<QString, QVariant>> entries() const;
    QVariantMap toMap() const;
    // For views: an object whose keys keep the order above.
    QJSValue toJSValue(QJSEngine *engine) const;
};

// Thrown when a required input is absent ("Missing required fields").
class MissingFields : public std::runtime_error {
public:
    MissingFields() : std::runtime_error("Missing required fields") {}
};

// What a person can plausibly weigh, measure and be. Values outside (a
// damaged document, a slip of the finger) would give targets nobody can eat,
// or overflow, so they are refused rather than computed. A weekly change
// below 50 g would put the target date centuries away.
namespace bounds {
constexpr double kMinWeightKg = 20, kMaxWeightKg = 400;   // current and target weight
constexpr double kMinHeightCm = 50, kMaxHeightCm = 280;
constexpr int kMinAgeYears = 10, kMaxAgeYears = 120;
constexpr double kMinWeeklyChangeKg = 0.05, kMaxWeeklyChangeKg = 2; // in size; 0 (keeping) is allowed
} // namespace bounds

// Thrown when an input lies outside the bounds above ("Implausible <field>: <value>").
class ImplausibleInput : public std::invalid_argument {
public:
    ImplausibleInput(const QString &field, double value);
    QString field;
};

// Halves away from zero.
int roundHalfAway(double value);

double activityFactor(const QString &activityLevel);

// `now` is the moment the age and the target date are measured from. Throws
// MissingFields, then ImplausibleInput.
Targets calculate(const Inputs &in, const QDateTime &now);

// The day's macro goals raised by the share of the burned calories that each
// macro holds in the goals' energy.
struct Macros {
    int protein = 0;
    int carbs = 0;
    int fat = 0;
};
Macros shareBurnedCalories(int protein, int carbs, int fat, int burned);

} // namespace nutrition
