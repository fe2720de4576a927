#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <stdexcept>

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
    QVariantMap toMap() const;
};

// Thrown when a required input is absent ("Missing required fields").
class MissingFields : public std::runtime_error {
public:
    MissingFields() : std::runtime_error("Missing required fields") {}
};

// Halves away from zero.
int roundHalfAway(double value);

double activityFactor(const QString &activityLevel);

// `now` is the moment the age and the target date are measured from.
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
