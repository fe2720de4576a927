/*
 * Declares the QML element behind the daily message card. `messageKey` is computed on each read,
 * and `changed` is its only notify signal. The three controllers are required properties held
 * weakly.
 */
#pragma once

#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "controllers/WorkoutPlansController.h"
#include "models/WorkoutPlanModels.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The coach's one-line message for the log's selected day: no plan yet, a
// workout day, or rest.
class DailyMessageCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MealsController *meals READ meals WRITE setMeals REQUIRED)
    Q_PROPERTY(WorkoutPlansController *plans READ plans WRITE setPlans REQUIRED)
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(QString messageKey READ messageKey NOTIFY changed)
public:
    // Static and free of controller state, so the choice can be tested with plain values.
    static QString keyFor(const std::optional<QString> &activePlanId, const std::optional<PlanDay> &day);

    explicit DailyMessageCardState(QObject *parent = nullptr);

    MealsController *meals() const { return m_meals; }
    void setMeals(MealsController *meals);
    WorkoutPlansController *plans() const { return m_plans; }
    void setPlans(WorkoutPlansController *plans);
    UserController *user() const { return m_user; }
    void setUser(UserController *user);
    QString messageKey() const;

signals:
    // Emitted by each setter and forwarded from the controllers' signals.
    void changed();

private:
    // A destroyed controller reads as null here, and `messageKey` then falls back as if it had
    // never been set.
    QPointer<MealsController> m_meals;
    QPointer<WorkoutPlansController> m_plans;
    QPointer<UserController> m_user;
};
