/*
 * Turns the weight log into chart figures for the chosen period and hands them to QML through
 * property getters. _figures builds a set of Figures only on a cache miss: PeriodCache keys the
 * sets by period length and drops them all on a new day. _refresh empties the cache whenever the
 * records or the profile change. _prepareData then copies the current period's figures into the
 * members the getters read and emits changed().
 */
#include "WeightTrendChartState.h"

#include "controllers/UserController.h"
#include "controllers/WeightLogController.h"
#include "facility/Clock.h"
#include "translations/AppTranslations.h"
#include "utils/Repoint.h"
#include "widgets/charts/ChartGeometry.h"

#include <cmath>

namespace {
// One chart point as a map with x and y keys, the shape each series' points list holds.
QVariantMap point(double x, double y) { return {{"x", x}, {"y", y}}; }
} // namespace

WeightTrendChartState::WeightTrendChartState(QObject *parent) : QObject(parent) {}

void WeightTrendChartState::setUser(UserController *user)
{
    if (!repoint(m_user, user, this)) return;
    // Only a new, non-null user is connected; the figures are rebuilt at once because the tone
    // depends on the profile.
    if (user) connect(user, &UserController::profileChanged, this, &WeightTrendChartState::_refresh);
    _refresh();
}

void WeightTrendChartState::setWeights(WeightLogController *weights)
{
    if (!repoint(m_weights, weights, this)) return;
    if (weights) connect(weights, &WeightLogController::weightRecordsChanged, this, &WeightTrendChartState::_refresh);
    _refresh();
}

void WeightTrendChartState::setPeriod(int days)
{
    // Negative or unchanged periods are ignored, and the cache is kept, so a period already shown
    // today is reused without recomputing.
    if (days == m_period || days < 0) return;
    m_period = days;
    _prepareData();
}

void WeightTrendChartState::_refresh()
{
    m_cache.clear();
    _prepareData();
}

void WeightTrendChartState::_prepareData()
{
    // Read once so the cache's day and the dates of the figures agree, even across midnight.
    const QDate today = Clock::today();
    const Figures &f = m_cache.get(today, m_period, [&] { return _figures(today); });
    m_points = f.points;
    m_stats = f.stats;
    m_tone = f.tone;
    m_series = f.series;
    emit changed();
}

WeightTrendChartState::Figures WeightTrendChartState::_figures(const QDate &today) const
{
    Figures f;
    const WeightLogController *log = m_weights;
    // A missing log reads as 0.0 for every day of the period.
    f.points = analytics::weightPoints(analytics::periodDays(today, m_period), [log](const QString &key) {
        return log ? log->getWeightForDate(key).weight : 0.0;
    });
    f.stats = analytics::weightStats(f.points);
    f.tone = analytics::changeTone(f.stats.change, m_user ? m_user->userModel() : std::nullopt);

    QList<double> weights;
    QVariantList line;
    // The x value is the point's index, not its date; xLabels maps indices back to dates.
    for (int k = 0; k < f.points.size(); ++k) {
        weights.append(f.points[k].weight);
        line.append(point(k, f.points[k].weight));
    }
    // The trend first, under the line: 6 drawn and 4 left out at 2 wide.
    const QList<double> trend = charts::trendLine(weights);
    // An empty trend leaves the weight line as the only series.
    if (!trend.isEmpty()) {
        QVariantList t;
        for (int k = 0; k < trend.size(); ++k) t.append(point(k, trend[k]));
        f.series.append(QVariantMap{{"points", t}, {"tone", "muted"}, {"width", 2}, {"smooth", false},
                                    {"dash", QVariantList{3, 2}}});
    }
    f.series.append(QVariantMap{{"points", line}, {"tone", "accent"}, {"width", 3}, {"smooth", true}, {"area", true},
                                {"areaOpacity", 0.18}, {"dots", true}, {"dotRadius", 4}, {"touchedDotRadius", 6}});
    return f;
}

QVariantList WeightTrendChartState::xLabels() const
{
    QVariantList out;
    const int every = analytics::bottomLabelInterval(m_period, 2);
    for (int k = 0; k < m_points.size(); k += every)
        out.append(QVariantMap{{"x", k}, {"text", analytics::shortDate(m_points[k].date)}});
    return out;
}

QString WeightTrendChartState::changeIcon() const
{
    // Rounded to tenths to match the one-decimal text: a change of 0.04 gives 0.4, which rounds to
    // 0 and shows dash, while -0.06 gives -0.6, which rounds to -1 and shows down.
    const double tenths = std::round(m_stats.change * 10);
    return tenths > 0 ? QStringLiteral("up") : tenths < 0 ? QStringLiteral("down") : QStringLiteral("dash");
}

QString WeightTrendChartState::tooltipText(int index) const
{
    // An index outside the points gives an empty text, so a stale touch shows no tooltip.
    if (index < 0 || index >= m_points.size()) return {};
    const auto &p = m_points.at(index);
    return AppTranslations::tr(QStringLiteral("analytics.weightKg"), {{"weight", analytics::oneDecimal(p.weight)}}) +
           QLatin1Char('\n') + analytics::fullDate(p.date);
}
