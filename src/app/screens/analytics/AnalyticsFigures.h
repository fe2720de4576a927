#pragma once

#include "models/MealModel.h"
#include "models/UserModel.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

// The figures of the analytics tab and its charts, apart from any view so
// they can be checked with a fixed clock. Periods end today and step back by
// calendar dates, so a day of 23 or 25 hours is neither skipped nor repeated.
namespace analytics {

// The days of a period ending on `today`, oldest first.
QList<QDate> periodDays(const QDate &today, int days);
// "7/3" and "07/03/2026", always with Western digits.
QString shortDate(const QDate &date);
QString fullDate(const QDate &date);
// A label at every `interval`-th index from 0 on.
int bottomLabelInterval(int points, int every);

// ---------------------------------------------------------------- calories

struct CalorieDataPoint {
    QDate date;
    double calories = 0; // the day's calories × quantity
    QString shortDate() const { return analytics::shortDate(date); }
    QString formattedDate() const { return fullDate(date); }
};

// One point per day of the period, oldest first; `mealsOf` gives a day
// key's meals.
using MealsOfDay = std::function<QList<MealModel>(const QString &dayKey)>;
QList<CalorieDataPoint> caloriePoints(const QList<QDate> &days, const MealsOfDay &mealsOf);
// The axis step for a highest day of `maxValue`: a quarter of it rounded up
// to 100, 200, 250, 500, 1000 or whole thousands; 200 when nothing is eaten.
double _niceInterval(double maxValue);
// The top of the calories scale: the highest day, or one step when every day is 0.
double calorieTop(double maxValue, double step);

// ---------------------------------------------------------------- macros

struct MacroData {
    double proteinPercent = 0, carbsPercent = 0, fatPercent = 0;
    double avgCalories = 0, avgProtein = 0, avgCarbs = 0, avgFat = 0;
    static MacroData empty() { return {}; }
    bool hasShares() const { return proteinPercent > 0 || carbsPercent > 0 || fatPercent > 0; }
};

// Averages over the days whose meals have calories; the shares as given
// (MealsController::getMacroDistribution).
MacroData macroData(const QList<MealModel> &meals, const QVariantMap &distribution);

// ---------------------------------------------------------------- weight

struct WeightDataPoint {
    QDate date;
    double weight = 0;
};

struct WeightStats {
    double min = 0, max = 0, average = 0, change = 0;
};

// The weighed days of the period, oldest first; `weightOf` gives a day key's
// weight (0 for none).
QList<WeightDataPoint> weightPoints(const QList<QDate> &days, const std::function<double(const QString &)> &weightOf);
WeightStats weightStats(const QList<WeightDataPoint> &points);
// 1 up to a spread of 3 kg, 2 up to 8, else 5.
double weightGridStep(const WeightStats &stats);
// The theme role of the change: "textSecondary" at 0; "success" or "danger"
// when it goes with or against the user's direction, "accent" with none.
// The direction is the stored `goal` when it says "cutting" or "bulking",
// else the sign of `weightChangePerWeek` (what the app's own writers store).
QString changeTone(double change, const std::optional<UserModel> &profile);
// "+0.5", "-1.1", "0.0".
QString signedChange(double change);

// ---------------------------------------------------------------- steps

struct StepsChart {
    QList<double> steps; // oldest first
    double goal = 0;
    double top = 0;
    double gridInterval = 0;
    int labelInterval = 1;
};
// `goal`: the profile's daily steps goal, none without a profile (10,000).
StepsChart stepsChart(const QList<int> &stepsOldestFirst, std::optional<int> goal);

// ---------------------------------------------------------------- BMI

struct BMIRange {
    double min = 0;
    double max = 0; // exclusive; infinity for the last
};

struct BMICategory {
    BMIRange range;
    QString nameKey;
    QString descriptionKey;
    QColor color;
    QString emoji;
};

const QList<BMICategory> &bmiCategories();
// 0 without a profile, height or weight, or with a height of 0 or less.
double calculateBMI(const std::optional<UserModel> &profile);
// The index of the first category holding the BMI; 0 below every range.
int getBMICategory(double bmi);
// 0 at 16 and below, 1 at 40 and above, linear between.
double gaugePosition(double bmi);
// "16.0 - 17.0"; the last range's upper bound is `andAbove`.
QString bmiRangeText(const BMIRange &range, const QString &andAbove);

// Rounded to one decimal, never "-0.0".
QString oneDecimal(double value);

} // namespace analytics
