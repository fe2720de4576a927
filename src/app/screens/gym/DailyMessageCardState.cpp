#include "screens/gym/DailyMessageCardState.h"

#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Registry.h"

QString DailyMessageCardState::keyFor(const std::optional<QString> &activePlanId, const std::optional<PlanDay> &day)
{
    if (!activePlanId || activePlanId->isEmpty()) return QStringLiteral("gym.ai_message_noplan");
    if (day && !day->exercises.isEmpty() && day->type != QLatin1String("rest")) return QStringLiteral("gym.ai_message_workout");
    return QStringLiteral("gym.ai_message_rest");
}

DailyMessageCardState::DailyMessageCardState(QObject *parent)
    : QObject(parent), m_meals(Registry::find<MealsController>()), m_plans(Registry::find<WorkoutPlansController>())
{
    if (m_meals) connect(m_meals, &MealsController::selectedDateChanged, this, &DailyMessageCardState::changed);
    if (m_plans) {
        connect(m_plans, &WorkoutPlansController::planDaysChanged, this, &DailyMessageCardState::changed);
        connect(m_plans, &WorkoutPlansController::currentPlanChanged, this, &DailyMessageCardState::changed);
    }
    // The active plan id follows the profile's currentPlanId.
    if (auto *user = Registry::find<UserController>())
        connect(user, &UserController::profileChanged, this, &DailyMessageCardState::changed);
}

QString DailyMessageCardState::messageKey() const
{
    if (!m_plans) return keyFor(std::nullopt, std::nullopt);
    const QString date = m_meals ? m_meals->selectedDate() : QString();
    return keyFor(m_plans->activePlanId(), m_plans->planDay(date));
}
