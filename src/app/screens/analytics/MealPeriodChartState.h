#pragma once

#include "controllers/MealsController.h"

#include <QObject>
#include <QPointer>

// The base of the charts of the meal log over a period ending today, with
// a touched item: recomputed (prepare()) when the period changes and when
// the log changes while the chart is shown.
class MealPeriodChartState : public QObject {
    Q_OBJECT
    Q_PROPERTY(MealsController *meals READ meals WRITE setMeals REQUIRED)
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY changed)
    Q_PROPERTY(int touchedIndex READ touchedIndex WRITE setTouchedIndex NOTIFY changed)
public:
    explicit MealPeriodChartState(QObject *parent = nullptr);

    MealsController *meals() const { return m_meals; }
    void setMeals(MealsController *meals);

    int period() const { return m_period; }
    void setPeriod(int days);
    int touchedIndex() const { return m_touched; }
    void setTouchedIndex(int index);

signals:
    void changed();

protected:
    // Computes the figures of `m_period` days from `m_meals`, then emits changed().
    virtual void prepare() = 0;
    // The meal log (or the controller) changed: figures kept from it are stale.
    virtual void forget() {}

    QPointer<MealsController> m_meals;
    int m_period = 0;

private:
    int m_touched = -1;
};
