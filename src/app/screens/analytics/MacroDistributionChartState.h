#pragma once

#include "screens/analytics/AnalyticsFigures.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariantList>

class MealsController;

// The macro shares of the period as a pie, its legend with grams per day
// and the daily-average box; the touched section. Recomputed when the
// period changes, on a touch and when the meal log changes.
class MacroDistributionChartState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY changed)
    Q_PROPERTY(int touchedIndex READ touchedIndex WRITE setTouchedIndex NOTIFY changed)
    Q_PROPERTY(bool hasData READ hasData NOTIFY changed)
    Q_PROPERTY(QList<double> shares READ shares NOTIFY changed)
    Q_PROPERTY(QStringList titles READ titles NOTIFY changed)
    Q_PROPERTY(QStringList colors READ colors CONSTANT)
    Q_PROPERTY(QVariantList legend READ legend NOTIFY changed)
    Q_PROPERTY(QVariantList averages READ averages NOTIFY changed)
public:
    explicit MacroDistributionChartState(QObject *parent = nullptr);

    int period() const { return m_period; }
    void setPeriod(int days);
    int touchedIndex() const { return m_touched; }
    void setTouchedIndex(int index);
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

signals:
    void changed();

private:
    void _prepareMacroData();

    QPointer<MealsController> m_meals;
    int m_period = 0;
    int m_touched = -1;
    analytics::MacroData m_data;
};
