/*
 * Pure helpers that turn raw vital data into what the tab shows: water amounts parsed, checked and
 * printed, step counts grouped, ring and history figures, and the colour and sparkline for the
 * weight trend. Water is converted to whole millilitres before any limit check, so comparisons are
 * made on integers. Every step figure passes its goal through effectiveGoal, so a missing or
 * non-positive goal never reaches a division.
 */
#include "VitalFigures.h"

#include "models/NumberFormat.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vital {

// Rounding instead of truncating keeps a product that lands a hair below a whole number, such as
// one a little under 500, from losing a millilitre.
int litresToMl(double litres) { return int(numfmt::roundHalfAwayFromZero(litres * 1000)); }

// 1234 ml prints "1.23", and 290 ml prints "0.29".
QString litresText(int ml) { return QString::number(ml / 1000.0, 'f', 2); }

bool waterTextAllowed(const QString &text)
{
    // Every part of the pattern is optional, so "", "." and "12." are accepted while typing, and
    // "12.345" is refused; waterTextValue is what rejects the incomplete texts.
    static const QRegularExpression pattern(QStringLiteral("^\\d*\\.?\\d{0,2}$"));
    return pattern.match(text).hasMatch();
}

std::optional<double> waterTextValue(const QString &text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

WaterCheck checkWater(int dayTotalMl, double litres)
{
    const int ml = litresToMl(litres);
    // The per-entry limit is tested first: 6 l reports PerEntry even on a day that would also go
    // over. A day of 8000 ml plus 1.5 l gives 9500 ml and reports PerDay.
    if (ml > kMaxWaterEntryMl) return WaterCheck::PerEntry;
    // The sum is taken in qint64, so a very large day total cannot overflow int.
    if (qint64(dayTotalMl) + ml > kMaxWaterDayMl) return WaterCheck::PerDay;
    return WaterCheck::Ok;
}

QString clockTime(const QDateTime &moment) { return moment.toString(QStringLiteral("HH:mm")); }

QString groupSteps(qint64 n)
{
    // Commas are inserted every three digits from the right, stopping before index 0: "1234567"
    // becomes "1234,567" at index 4, then "1,234,567" at index 1, and "123456" gets only one
    // comma.
    QString digits = QString::number(n < 0 ? -n : n);
    for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return n < 0 ? QStringLiteral("-") + digits : digits;
}

int effectiveGoal(std::optional<int> stored)
{
    // nullopt, 0 or a negative goal all give 10000.
    return stored && *stored > 0 ? *stored : kDefaultStepsGoal;
}

std::optional<int> parseGoal(const QString &text)
{
    QString plain = text;
    plain.remove(QLatin1Char(','));
    bool ok = false;
    const int v = plain.toInt(&ok);
    // "12,000" parses to 12000, while "999" or "abc" give nullopt.
    if (!ok || v < kMinStepsGoal) return std::nullopt;
    return v;
}

StepsRing stepsRing(int steps, int goal)
{
    goal = effectiveGoal(goal);
    StepsRing r;
    // With a goal of 10000, 12000 steps give ratio 1.2: value 1, green and achieved, remaining 0.
    // Exactly 10000 is achieved but not green, and 4000 gives value 0.4 with 6000 remaining.
    const double ratio = double(steps) / goal;
    r.value = std::clamp(ratio, 0.0, 1.0);
    r.green = ratio > 1;
    r.achieved = ratio >= 1;
    r.remaining = std::max(0, goal - steps);
    r.problem = steps == 0;
    return r;
}

HistoryFigures historyFigures(const QList<int> &steps, int goal)
{
    goal = effectiveGoal(goal);
    HistoryFigures f;
    qint64 sum = 0;
    for (int s : steps) {
        sum += s;
        // A day counts when it reaches the goal exactly or more.
        if (s >= goal) ++f.goalDays;
        f.best = std::max(f.best, s);
    }
    // An empty list leaves the average at 0, and the ceiling then becomes goal * 1.2.
    if (!steps.isEmpty()) f.average = int(numfmt::roundHalfAwayFromZero(double(sum) / steps.size()));
    // For days {8000, 12000, 10000} and a goal of 10000, the average is 10000, goalDays is 2 and
    // best is 12000, so the ceiling is 12000. A best of 9000 would give 12000 from goal * 1.2
    // instead.
    f.ceiling = f.best <= goal ? goal * 1.2 : f.best;
    return f;
}

QList<QDate> historyDays(const QDate &today, int period)
{
    QList<QDate> days;
    // A period of 0 or less gives an empty list.
    for (int i = 0; i < period; ++i) days.append(today.addDays(-i));
    return days;
}

// 7 days give a label every day, up to 30 give one every 5 days, and longer periods give one every
// 15 days.
int historyLabelStep(int period) { return period <= 7 ? 1 : period <= 30 ? 5 : 15; }

Trend weightTrend(double start, double goal, double change)
{
    if (change == 0) return Trend::Grey;
    // A change toward the goal is Green whatever its size. For start 80 and goal 70, -1 is Green,
    // +0.3 is Grey and +1 is Orange. When start equals goal, no change counts as toward it.
    if ((start > goal && change < 0) || (start < goal && change > 0)) return Trend::Green;
    return std::abs(change) < 0.5 ? Trend::Grey : Trend::Orange;
}

QString trendTone(Trend trend)
{
    switch (trend) {
    case Trend::Green: return QStringLiteral("success");
    case Trend::Orange: return QStringLiteral("warning");
    case Trend::Grey: break;
    }
    return QStringLiteral("muted");
}

// The 1e-9 margin lets differences such as 70.1 - 70.0, which is 0.0999999… in double, still show
// the badge.
bool showWeightBadge(double change) { return change != 0 && std::abs(change) >= 0.1 - 1e-9; }

QList<QPointF> sparklinePoints(const QList<double> &weights, const QSizeF &size, bool mirrored)
{
    QList<QPointF> points;
    const int n = int(weights.size());
    if (n < 2) return points;
    const auto [lo, hi] = std::minmax_element(weights.begin(), weights.end());
    // Pads the range by 10% above and below, so the extremes sit inside the canvas. For {70, 72},
    // pad is 0.2, low is 69.8 and range is 2.4, so 70 plots at 0.2/2.4 of the height from the
    // bottom.
    const double pad = (*hi - *lo) * 0.1;
    const double low = *lo - pad;
    const double range = (*hi + pad) - low;
    for (int i = 0; i < n; ++i) {
        // The points are spaced evenly from x = 0 to the full width; mirroring flips them so the
        // first weight sits at the right edge.
        double x = double(i) / (n - 1) * size.width();
        if (mirrored) x = size.width() - x;
        // When all weights are equal the range is 0, and every point is drawn at half height.
        const double v = range > 0 ? (weights[i] - low) / range : 0.5;
        points.append(QPointF(x, size.height() - v * size.height()));
    }
    return points;
}

} // namespace vital
