/*
 * Computes daily calorie and macro targets, and shares burned calories across macros. calculate
 * checks the required fields first, then the bounds. It derives basal and total expenditure from
 * body data and an activity factor, and adjusts for the weekly change. It then clamps and rounds
 * the calories, splits them into macros by diet and goal, and dates the goal. Targets' entries
 * list feeds both the map and the JS object in one fixed order.
 */
#include "utils/NutritionCalculator.h"

#include <QJSEngine>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace nutrition {

int roundHalfAway(double value) { return int(std::round(value)); }

double activityFactor(const QString &activityLevel)
{
    // Any level other than these three, including "0", gets 1.2.
    if (activityLevel == QLatin1String("1-2")) return 1.375;
    if (activityLevel == QLatin1String("3-5")) return 1.55;
    if (activityLevel == QLatin1String("+6")) return 1.725;
    return 1.2;
}

QList<std::pair<QString, QVariant>> Targets::entries() const
{
    return {
        {QStringLiteral("calories"), calories},
        {QStringLiteral("protein"), protein},
        {QStringLiteral("carbs"), carbs},
        {QStringLiteral("fat"), fat},
        {QStringLiteral("tdee"), tdee},
        {QStringLiteral("goal"), goal},
        {QStringLiteral("targetDate"), targetDate},
        {QStringLiteral("totalWeightChange"), totalWeightChange},
        {QStringLiteral("weeksNeeded"), weeksNeeded},
    };
}

QVariantMap Targets::toMap() const
{
    QVariantMap map;
    // QVariantMap sorts its keys, so only the JS object keeps the entries' order.
    for (const auto &[key, value] : entries()) map.insert(key, value);
    return map;
}

QJSValue Targets::toJSValue(QJSEngine *engine) const
{
    QJSValue object = engine->newObject();
    for (const auto &[key, value] : entries()) object.setProperty(key, engine->toScriptValue(value));
    return object;
}

ImplausibleInput::ImplausibleInput(const QString &field, double value)
    : std::invalid_argument(QStringLiteral("Implausible %1: %2").arg(field).arg(value).toStdString()), field(field)
{
}

namespace {

// Written so that NaN fails too.
void requireWithin(const char *field, double value, double low, double high)
{
    if (!(value >= low && value <= high)) throw ImplausibleInput(QString::fromLatin1(field), value);
}

} // namespace

Targets calculate(const Inputs &in, const QDateTime &now)
{
    Targets t;
    const double difference = in.targetWeight - in.currentWeight;
    t.totalWeightChange = std::abs(difference);

    // Missing fields are checked before any bound, so a profile lacking them throws MissingFields
    // even if its numbers are implausible.
    if (!in.gender || !in.birthDate || !in.activityLevel) throw MissingFields();

    t.goal = in.weeklyChange > 0   ? QStringLiteral("bulking")
             : in.weeklyChange < 0 ? QStringLiteral("cutting")
                                   : QStringLiteral("maintenance");

    // Whole days lived, in 24-hour periods, as a duration.
    const qint64 days = (now.toMSecsSinceEpoch() - in.birthDate->toMSecsSinceEpoch()) / 86400000;
    // Whole years as days / 365, ignoring leap days: 10957 days gives 30.
    const qint64 age = days / 365;

    requireWithin("currentWeight", in.currentWeight, bounds::kMinWeightKg, bounds::kMaxWeightKg);
    requireWithin("targetWeight", in.targetWeight, bounds::kMinWeightKg, bounds::kMaxWeightKg);
    requireWithin("height", in.height, bounds::kMinHeightCm, bounds::kMaxHeightCm);
    requireWithin("age", double(age), bounds::kMinAgeYears, bounds::kMaxAgeYears);
    if (in.weeklyChange != 0)
        requireWithin("weightChangePerWeek", std::abs(in.weeklyChange), bounds::kMinWeeklyChangeKg,
                      bounds::kMaxWeeklyChangeKg);

    const bool male = in.gender->toLower() == QLatin1String("male");
    // Example: male, 80 kg, 180 cm, age 30, level "3-5". Basal is 800 + 1125 - 150 + 5 = 1780, and
    // expenditure is 1780 * 1.55 = 2759, which becomes the tdee.
    const double basal = 10 * in.currentWeight + 6.25 * in.height - 5 * double(age) + (male ? 5 : -161);
    const double expenditure = basal * activityFactor(*in.activityLevel);
    t.tdee = roundHalfAway(expenditure);

    // Each kg per week is 7700 kcal spread over 7 days. At -0.5 kg a week that gives 2759 - 550 =
    // 2209, which is inside the male clamp and rounds to the nearest 50 as 2200.
    const double raw = expenditure + in.weeklyChange * 7700 / 7;
    const double clamped = male ? std::clamp(raw, 1600.0, 4500.0) : std::clamp(raw, 1400.0, 3500.0);
    const int calories = roundHalfAway(clamped / 50) * 50;

    if (in.dietPreference.toLower() == QLatin1String("keto")) {
        const bool highActivity = *in.activityLevel == QLatin1String("+6") || *in.activityLevel == QLatin1String("3-5");
        const double proteinFactor = male ? (highActivity ? 2.0 : 1.8) : (highActivity ? 1.8 : 1.6);
        t.protein = roundHalfAway(in.currentWeight * proteinFactor);
        const int fatFloor = male ? roundHalfAway(0.8 * in.currentWeight) : roundHalfAway(in.currentWeight);
        // Keto for the same male: protein is 2.0 * 80 = 160. Fat is (2200 - 640 - 100) / 9 =
        // 162.2, rounded to 162, which is above the floor of 64. The 100 kcal are the fixed 25 g
        // of carbs, so calories become 640 + 1458 + 100 = 2198.
        t.fat = std::max(roundHalfAway(double(calories - 4 * t.protein - 100) / 9), fatFloor);
        t.carbs = 25;
        t.calories = 4 * t.protein + 9 * t.fat + 100;
    } else {
        const bool cutting = t.goal == QLatin1String("cutting");
        double proteinShare, fatShare, carbsShare;
        if (male) {
            proteinShare = cutting ? 0.35 : 0.25;
            fatShare = cutting ? 0.30 : 0.25;
            carbsShare = cutting ? 0.35 : 0.50;
        } else {
            proteinShare = cutting ? 0.30 : 0.20;
            fatShare = cutting ? 0.35 : 0.30;
            carbsShare = cutting ? 0.35 : 0.50;
        }
        // For the cutting male above: protein 2200 * 0.35 / 4 = 192.5, rounded to 193; fat 2200 *
        // 0.30 / 9 = 73.3, rounded to 73; carbs 193. Rounding can leave the macros' energy off the
        // calorie figure.
        t.protein = roundHalfAway(calories * proteinShare / 4);
        t.fat = roundHalfAway(calories * fatShare / 9);
        t.carbs = roundHalfAway(calories * carbsShare / 4);
        t.calories = calories;
    }

    // Keeping the weight has no distance to cover: no weeks, and today.
    if (in.weeklyChange == 0) {
        t.weeksNeeded = 0;
        t.targetDate = now;
    } else {
        // Rounded up to whole weeks: 5 kg at 0.5 kg a week gives 10 weeks and a date 70 days on.
        t.weeksNeeded = int(std::ceil(t.totalWeightChange / std::abs(in.weeklyChange)));
        t.targetDate = now.addDays(qint64(t.weeksNeeded) * 7);
    }
    return t;
}

Macros shareBurnedCalories(int protein, int carbs, int fat, int burned)
{
    const double energy = 4.0 * protein + 4.0 * carbs + 9.0 * fat;
    // Zero goals would divide by zero below, so they come back unchanged.
    if (energy == 0) return {protein, carbs, fat};
    // Each macro gains its energy share of the burned calories, converted back to grams. Goals of
    // 150/200/70 g hold 600/800/630 of 2030 kcal, so 300 burned adds 22, 30 and 10 g.
    return {
        protein + roundHalfAway(4.0 * protein / energy * burned / 4),
        carbs + roundHalfAway(4.0 * carbs / energy * burned / 4),
        fat + roundHalfAway(9.0 * fat / energy * burned / 9),
    };
}

} // namespace nutrition
