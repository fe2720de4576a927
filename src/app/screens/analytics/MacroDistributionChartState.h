#pragma once

#include "screens/analytics/AnalyticsFigures.h"
#include "screens/analytics/MealPeriodChartState.h"
#include "screens/analytics/PeriodCache.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

// The macro shares of the period as a pie, its legend with grams per day
// and the daily-average box; the touched section. Recomputed when the
// period changes, on a touch and when the meal log changes.
class MacroDistributionChartState : public MealPeriodChartState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
    Q_PROPERTY(QList<double> shares READ shares NOTIFY changed)
    Q_PROPERTY(QStringList titles READ titles NOTIFY changed)
    Q_PROPERTY(QStringList colors READ colors CONSTANT)
    Q_PROPERTY(QVariantList legend READ legend NOTIFY changed)
    Q_PROPERTY(QVariantList averages READ averages NOTIFY changed)
public:
    explicit MacroDistributionChartState(QObject *parent = nullptr);

    bool hasData() const { return m_data.hasShares(); }
    const analytics::MacroData &data() const { return m_data; }
    QList<double> shares() const { return {m_data.proteinPercent, m_data.carbsPercent, m_data.fatPercent}; }
    // "33%" per section.
    QStringList titles() const;
    QStringList colors() const;
    // [{color, nameKey, grams}] for protein, carbohydrates and fat.
    QVariantList legend() const;
    // [{color, labelKey, value, unitKey}] for the three macros and calories.
    QVariantList averages() const;

private:
    void prepare() override { _prepareMacroData(); }
    void forget() override { m_cache.clear(); }
    void _prepareMacroData();

    PeriodCache<analytics::MacroData> m_cache;
    analytics::MacroData m_data;
};
