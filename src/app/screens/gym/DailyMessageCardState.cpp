/*
 * Picks the translation key for the coach's daily message from the plans controller's active plan
 * id and its plan day for the meals log's selected date. The three setters each connect their
 * controller's relevant signals to `changed` and emit it once, so QML re-reads `messageKey`.
 * `messageKey` reads only the plans and meals controllers; the user controller serves only as a
 * `profileChanged` trigger.
 */
#include "screens/gym/DailyMessageCardState.h"

#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "controllers/WorkoutPlansController.h"
#include "utils/Repoint.h"

QString DailyMessageCardState::keyFor(const std::optional<QString> &activePlanId, const std::optional<PlanDay> &day)
{
    // A missing or empty plan id wins over any day, so a day with exercises still gets the no-plan
    // key.
    if (!activePlanId || activePlanId->isEmpty()) return QStringLiteral("gym.ai_message_noplan");
    // A workout needs at least one exercise and a type other than "rest"; a "rest" day with
    // exercises listed still gets the rest key.
    if (day && !day->exercises.isEmpty() && day->type != QLatin1String("rest")) return QStringLiteral("gym.ai_message_workout");
    return QStringLiteral("gym.ai_message_rest");
}

DailyMessageCardState::DailyMessageCardState(QObject *parent) : QObject(parent) {}

void DailyMessageCardState::setMeals(MealsController *meals)
{
    if (!repoint(m_meals, meals, this)) return;
    if (meals) connect(meals, &MealsController::selectedDateChanged, this, &DailyMessageCardState::changed);
    emit changed();
}

void DailyMessageCardState::setPlans(WorkoutPlansController *plans)
{
    if (!repoint(m_plans, plans, this)) return;
    if (plans) {
        connect(plans, &WorkoutPlansController::planDaysChanged, this, &DailyMessageCardState::changed);
        connect(plans, &WorkoutPlansController::currentPlanChanged, this, &DailyMessageCardState::changed);
    }
    emit changed();
}

void DailyMessageCardState::setUser(UserController *user)
{
    // The active plan id follows the profile's currentPlanId.
    if (!repoint(m_user, user, this)) return;
    if (user) connect(user, &UserController::profileChanged, this, &DailyMessageCardState::changed);
    emit changed();
}

QString DailyMessageCardState::messageKey() const
{
    // Without a plans controller the card always shows the no-plan message.
    if (!m_plans) return keyFor(std::nullopt, std::nullopt);
    // Without a meals controller an empty date goes to `planDay`.
    const QString date = m_meals ? m_meals->selectedDate() : QString();
    return keyFor(m_plans->activePlanId(), m_plans->planDay(date));
}
