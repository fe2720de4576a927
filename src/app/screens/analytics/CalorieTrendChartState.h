#pragma once

#include "screens/analytics/AnalyticsFigures.h"
#include "screens/analytics/MealPeriodChartState.h"
#include "screens/analytics/PeriodCache.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

// The daily calories of the period as bars: the values, the scale and its
// step, the date labels and the touched bar with its tooltip. Recomputed
// when the period changes, when a bar is touched and when the meal log
// changes while the tab is shown.
class CalorieTrendChartState : public MealPeriodChartState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(QList<double> values READ values NOTIFY changed)
    Q_PROPERTY(double maxValue READ maxValue NOTIFY changed)
    Q_PROPERTY(double top READ top NOTIFY changed)
    Q_PROPERTY(double step READ step NOTIFY changed)
    Q_PROPERTY(QVariantList xLabels READ xLabels NOTIFY changed)
public:
    explicit CalorieTrendChartState(QObject *parent = nullptr);

    bool isEmpty() const { return m_points.isEmpty(); }
    QList<double> values() const;
    double maxValue() const { return m_max; }
    double top() const { return analytics::calorieTop(m_max, step()); }
    double step() const { return analytics::_niceInterval(m_max); }
    QVariantList xLabels() const;
    const QList<analytics::CalorieDataPoint> &points() const { return m_points; }

    // "@count calories" and the date under it; empty for no bar.
    Q_INVOKABLE QString tooltipText(int index) const;
    // The left axis: the value as a whole number, nothing at 0.
    Q_INVOKABLE QString axisText(double value) const;

private:
    void prepare() override { _prepareData(); }
    void forget() override { m_cache.clear(); }
    void _prepareData();

    PeriodCache<QList<analytics::CalorieDataPoint>> m_cache;
    QList<analytics::CalorieDataPoint> m_points;
    double m_max = 0;
};
