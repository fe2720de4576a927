#pragma once

#include "models/WorkoutPlanModels.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class MealsController;
class WorkoutPlansController;

// The coach's one-line message for the log's selected day: no plan yet, a
// workout day, or rest.
class DailyMessageCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString messageKey READ messageKey NOTIFY changed)
public:
    static QString keyFor(const std::optional<QString> &activePlanId, const std::optional<PlanDay> &day);

    explicit DailyMessageCardState(QObject *parent = nullptr);
    QString messageKey() const;

signals:
    void changed();

private:
    QPointer<MealsController> m_meals;
    QPointer<WorkoutPlansController> m_plans;
};
