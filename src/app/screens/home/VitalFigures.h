#pragma once

#include <QDate>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

// The figures of the vital-data tab and the steps history, free of any view.
namespace vital {

constexpr int kDefaultStepsGoal = 10000;
constexpr int kMinStepsGoal = 1000;
constexpr int kMaxWaterEntryMl = 5000;
constexpr int kMaxWaterDayMl = 9000;

// ---------------------------------------------------------------- water
// Litres to whole millilitres, rounded: 1.1 l is 1100 ml, not a real a little above.
int litresToMl(double litres);
// Millilitres as litres with exactly two decimals ("0.29").
QString litresText(int ml);
// Whether the amount field may hold this text: digits, one point, two decimals.
bool waterTextAllowed(const QString &text);
// The field's text as litres; none when it is not a number ("", ".").
std::optional<double> waterTextValue(const QString &text);
enum class WaterCheck { Ok, PerEntry, PerDay };
// Both limits compared in whole millilitres.
WaterCheck checkWater(int dayTotalMl, double litres);
// "07:05"
QString clockTime(const QDateTime &moment);

// ---------------------------------------------------------------- steps
// "#,###": comma thousands, no decimals; 0 is "0".
QString groupSteps(qint64 n);
// A stored goal of 0 or below would make the ratio infinite: the default then.
int effectiveGoal(std::optional<int> stored);
// The goal field's text without commas as a goal; none when below 1000 or not a number.
std::optional<int> parseGoal(const QString &text);

struct StepsRing {
    double value = 0;      // 0..1
    bool green = false;    // only above the goal
    bool achieved = false; // at the goal or above
    int remaining = 0;
    bool problem = false;  // no steps shown
};
StepsRing stepsRing(int steps, int goal);

struct HistoryFigures {
    int average = 0;
    int goalDays = 0;
    int best = 0;
    double ceiling = 0;
};
HistoryFigures historyFigures(const QList<int> &steps, int goal);
// `period` calendar days ending today, today first.
QList<QDate> historyDays(const QDate &today, int period);
// Every how many days the chart writes a date.
int historyLabelStep(int period);

// ---------------------------------------------------------------- weight
enum class Trend { Grey, Green, Orange };
Trend weightTrend(double start, double goal, double change);
QString trendTone(Trend trend);
// The badge shows a change of at least 0.1 kg.
bool showWeightBadge(double change);
// The points of the newest weights on a w x h canvas; mirrored puts the
// first weight at the right edge.
QList<QPointF> sparklinePoints(const QList<double> &weights, const QSizeF &size, bool mirrored);

} // namespace vital
