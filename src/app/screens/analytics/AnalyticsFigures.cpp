/*
 * Computes what the analytics screens draw: day ranges and date labels, per-day calorie totals and
 * axis steps, averaged macros, weight points and statistics with a tone for the change, the steps
 * chart scale, and the BMI category lookup. Meals are totalled as each meal's exact value times
 * its quantity, and days are looked up by dayKey. Dates are formatted with a fixed US English
 * locale, so labels do not follow the device locale.
 */
#include "AnalyticsFigures.h"

#include "models/MealTotals.h"
#include "utils/DayKey.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace analytics {

namespace {
constexpr int kDefaultStepsGoal = 10000;
const QLocale &dateLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}
} // namespace

QList<QDate> periodDays(const QDate &today, int days)
{
    QList<QDate> out;
    // Oldest first and ending at today: 3 gives today-2, today-1 and today. Zero or negative days
    // give an empty list.
    for (int n = days - 1; n >= 0; --n) out.append(today.addDays(-n));
    return out;
}

QString shortDate(const QDate &date) { return dateLocale().toString(date, QStringLiteral("d/M")); }
QString fullDate(const QDate &date) { return dateLocale().toString(date, QStringLiteral("dd/MM/yyyy")); }

// 15 or more points label every 7th; fewer use the caller's interval.
int bottomLabelInterval(int points, int every) { return points >= 15 ? 7 : every; }

QString oneDecimal(double value)
{
    const double r = std::round(value * 10) / 10;
    // Testing r == 0 turns -0.0 into 0.0, so -0.04 prints "0.0" and not "-0.0".
    return QString::number(r == 0 ? 0.0 : r, 'f', 1);
}

// ---------------------------------------------------------------- calories

QList<CalorieDataPoint> caloriePoints(const QList<QDate> &days, const MealsOfDay &mealsOf)
{
    QList<CalorieDataPoint> out;
    out.reserve(days.size());
    for (const QDate &day : days) {
        double sum = 0;
        // A 250 kcal meal with quantity 2 adds 500.
        for (const MealModel &m : mealsOf(dayKey(day))) sum += exactCalories(m) * m.quantityValue();
        out.append({day, sum});
    }
    return out;
}

double _niceInterval(double maxValue)
{
    // A non-positive or NaN maximum gives 200. Otherwise the first listed step of at least a
    // quarter of the maximum is used: 1800 → 450 → 500. Past 4000 it rounds up to thousands: 6000
    // → 1500 → 2000.
    if (!(maxValue > 0)) return 200;
    const double q = maxValue / 4;
    for (double step : {100.0, 200.0, 250.0, 500.0, 1000.0})
        if (step >= q) return step;
    return std::ceil(q / 1000) * 1000;
}

// An empty chart is one step high, so the axis keeps a height.
double calorieTop(double maxValue, double step) { return maxValue > 0 ? maxValue : step; }

// ---------------------------------------------------------------- macros

MacroData macroData(const QList<MealModel> &meals, const QVariantMap &distribution)
{
    if (meals.isEmpty()) return MacroData::empty();
    struct Day {
        double energy = 0, protein = 0, carbs = 0, fat = 0;
    };
    QHash<QString, Day> days;
    QStringList order;
    for (const MealModel &m : meals) {
        const QDate d = dayOfKey(m.date);
        // A date that does not parse keeps its raw text as the key, so such meals still group
        // together.
        const QString key = d.isValid() ? dayKey(d) : m.date;
        // order keeps days in first-seen order, which QHash alone does not.
        if (!days.contains(key)) order.append(key);
        Day &day = days[key];
        const double q = m.quantityValue();
        day.energy += exactCalories(m) * q;
        day.protein += exactProtein(m) * q;
        day.carbs += exactCarbs(m) * q;
        day.fat += exactFat(m) * q;
    }
    MacroData out;
    int counted = 0;
    for (const QString &key : order) {
        const Day &day = days.value(key);
        // Days without positive calories are left out of the averages, even when they hold
        // protein.
        if (!(day.energy > 0)) continue;
        ++counted;
        out.avgCalories += day.energy;
        out.avgProtein += day.protein;
        out.avgCarbs += day.carbs;
        out.avgFat += day.fat;
    }
    // When no day counts, the sums stay 0 and are divided by 1.
    const int divisor = std::max(counted, 1);
    out.avgCalories /= divisor;
    out.avgProtein /= divisor;
    out.avgCarbs /= divisor;
    out.avgFat /= divisor;
    // Missing distribution keys read 0.
    out.proteinPercent = distribution.value(QStringLiteral("protein")).toDouble();
    out.carbsPercent = distribution.value(QStringLiteral("carbs")).toDouble();
    out.fatPercent = distribution.value(QStringLiteral("fat")).toDouble();
    return out;
}

// ---------------------------------------------------------------- weight

QList<WeightDataPoint> weightPoints(const QList<QDate> &days, const std::function<double(const QString &)> &weightOf)
{
    QList<WeightDataPoint> out;
    for (const QDate &day : days) {
        const double w = weightOf(dayKey(day));
        // A weight of 0 or less means no entry, and that day gets no point.
        if (w > 0) out.append({day, w});
    }
    return out;
}

WeightStats weightStats(const QList<WeightDataPoint> &points)
{
    WeightStats s;
    if (points.isEmpty()) return s;
    // min and max start from the first point so the loop only narrows them.
    s.min = s.max = points.constFirst().weight;
    double sum = 0;
    for (const WeightDataPoint &p : points) {
        s.min = std::min(s.min, p.weight);
        s.max = std::max(s.max, p.weight);
        sum += p.weight;
    }
    s.average = sum / double(points.size());
    // The change is last minus first in list order: 80 then 78 gives -2.
    s.change = points.constLast().weight - points.constFirst().weight;
    return s;
}

double weightGridStep(const WeightStats &stats)
{
    const double spread = std::abs(stats.max - stats.min);
    // Compared at a tenth of a gram so 3.0 kg read from 80.0 and 77.0 stays 3.
    if (spread <= 3 + 1e-6) return 1;
    // Spreads above 8, such as 10 kg, use 5.
    if (spread <= 8 + 1e-6) return 2;
    return 5;
}

QString changeTone(double change, const std::optional<UserModel> &profile)
{
    // The change as shown: -0.04 reads 0.0 and is no change.
    if (std::round(change * 10) == 0) return QStringLiteral("textSecondary");
    int direction = 0; // -1 losing, +1 gaining
    // The goal text wins over weightChangePerWeek. With no profile, or neither signal, the tone is
    // "accent".
    if (profile) {
        const QString goal = profile->goalText();
        if (goal == QLatin1String("cutting")) direction = -1;
        else if (goal == QLatin1String("bulking")) direction = 1;
        else if (profile->weightChangePerWeekValue() < 0) direction = -1;
        else if (profile->weightChangePerWeekValue() > 0) direction = 1;
    }
    if (direction == 0) return QStringLiteral("accent");
    // A change in the goal's direction is "success": cutting with -1.2 is success, and +0.5 is
    // danger.
    return (change < 0) == (direction < 0) ? QStringLiteral("success") : QStringLiteral("danger");
}

QString signedChange(double change)
{
    const QString text = oneDecimal(change);
    // A plus is added only when the rounded tenth is positive: 1.26 gives "+1.3", while -0.8
    // already carries its sign.
    return std::round(change * 10) > 0 ? QLatin1Char('+') + text : text;
}

// ---------------------------------------------------------------- steps

StepsChart stepsChart(const QList<int> &stepsOldestFirst, std::optional<int> goal)
{
    StepsChart c;
    double best = 0;
    for (int s : stepsOldestFirst) {
        c.steps.append(s);
        best = std::max(best, double(s));
    }
    c.goal = goal.value_or(kDefaultStepsGoal);
    // The scale sits 20% above the goal unless the best day beats it: goal 8000 with best 7000
    // gives 9600, and best 12000 gives 12000.
    c.top = best <= c.goal ? c.goal * 1.2 : best;
    // A goal of 0 with no steps would give a scale of no height and grid
    // lines 0 apart: draw against the default goal's scale instead.
    if (!(c.top > 0)) c.top = kDefaultStepsGoal * 1.2;
    // Three grid bands cover the scale.
    c.gridInterval = c.top / 3;
    // 14 or more bars label every other bar.
    c.labelInterval = stepsOldestFirst.size() >= 14 ? 2 : 1;
    return c;
}

// ---------------------------------------------------------------- BMI

const QList<BMICategory> &bmiCategories()
{
    // Built once on first use. The ranges are contiguous and each includes its lower bound only.
    static const QList<BMICategory> list = [] {
        const double inf = std::numeric_limits<double>::infinity();
        const auto cat = [](double lo, double hi, const char *key, const char *color, const char *emoji) {
            const QString name = QStringLiteral("analytics.") + QLatin1String(key);
            return BMICategory{{lo, hi}, name, name + QStringLiteral("Desc"), QColor(QLatin1String(color)),
                               QString::fromUtf8(emoji)};
        };
        return QList<BMICategory>{
            cat(0, 16, "bmiSevereUnderweight", "#0D47A1", "🔵"),
            cat(16, 17, "bmiModerateUnderweight", "#1976D2", "🔵"),
            cat(17, 18.5, "bmiMildUnderweight", "#2196F3", "🔵"),
            cat(18.5, 25, "bmiHealthy", "#4CAF50", "🟢"),
            cat(25, 27, "bmiMildOverweight", "#FFB74D", "🟡"),
            cat(27, 30, "bmiModerateOverweight", "#F57C00", "🟡"),
            cat(30, 35, "bmiObeseClass1", "#EF5350", "🔴"),
            cat(35, 40, "bmiObeseClass2", "#E53935", "🔴"),
            cat(40, inf, "bmiObeseClass3", "#B71C1C", "🔴"),
        };
    }();
    return list;
}

double calculateBMI(const std::optional<UserModel> &profile)
{
    // A missing height or weight gives 0.
    if (!profile || !profile->height || !profile->currentWeight) return 0;
    const double height = *profile->height;
    if (!(height > 0)) return 0;
    // Height is in centimetres: 70 kg at 175 cm gives about 22.86.
    return *profile->currentWeight / ((height / 100) * (height / 100));
}

int getBMICategory(double bmi)
{
    const QList<BMICategory> &list = bmiCategories();
    for (int i = 0; i < list.size(); ++i)
        if (bmi >= list[i].range.min && bmi < list[i].range.max) return i;
    return 0;
}

double gaugePosition(double bmi)
{
    if (bmi < 16) return 0;
    if (bmi > 40) return 1;
    // 16..40 maps linearly onto 0..1, so 28 gives 0.5.
    return (bmi - 16) / 24;
}

QString bmiRangeText(const BMIRange &range, const QString &andAbove)
{
    const auto bound = [](double v) { return QString::number(v, 'f', 1); };
    // The open top range shows the caller's text, for example "40.0 - " followed by andAbove.
    return bound(range.min) + QStringLiteral(" - ") + (std::isinf(range.max) ? andAbove : bound(range.max));
}

} // namespace analytics
