/*
 * Turns the period's meal log into one calorie bar per day, with MealPeriodChartState deciding
 * when _prepareData runs. Points come from m_cache, keyed by today and the period, so switching
 * back to a period shown before reuses them until forget clears the cache.
 */
#include "CalorieTrendChartState.h"

#include "backend/MealFigures.h"

#include "controllers/MealsController.h"
#include "facility/Clock.h"
#include "translations/AppTranslations.h"
#include "models/NumberFormat.h"

CalorieTrendChartState::CalorieTrendChartState(QObject *parent) : MealPeriodChartState(parent) {}

void CalorieTrendChartState::_prepareData()
{
    const MealsController *meals = m_meals;
    const QDate today = Clock::today();
    m_points = m_cache.get(today, m_period, [&] {
        return analytics::caloriePoints(analytics::periodDays(today, m_period), [meals](const QString &key) {
            return meals ? meals->getMealsByDate(key) : QList<MealModel>{};
        });
    });
    m_max = 0;
    // The highest day is recomputed even from cached points, since top and step are derived from
    // it.
    for (const auto &p : m_points) m_max = std::max(m_max, p.calories);
    emit changed();
}

QList<double> CalorieTrendChartState::values() const
{
    QList<double> out;
    out.reserve(m_points.size());
    for (const auto &p : m_points) out.append(p.calories);
    return out;
}

QVariantList CalorieTrendChartState::xLabels() const
{
    QVariantList out;
    // Every second bar is labelled: 7 points give labels at 0, 2, 4 and 6.
    for (int i = 0; i < m_points.size(); i += 2) out.append(QVariantMap{{"index", i}, {"text", m_points[i].shortDate()}});
    return out;
}

QString CalorieTrendChartState::tooltipText(int index) const
{
    if (index < 0 || index >= m_points.size()) return {};
    const auto &p = m_points.at(index);
    return AppTranslations::tr(QStringLiteral("analytics.caloriesValue"),
                               {{"count", QString::number(mealfigures::whole(p.calories))}}) +
           QLatin1Char('\n') + p.formattedDate();
}

QString CalorieTrendChartState::axisText(double value) const
{
    if (value == 0) return {};
    return QString::number(numfmt::roundHalfAwayFromZero(value));
}
