#include "controllers/FitnessController.h"

#include "controllers/UserController.h"
#include "services/HealthService.h"

FitnessController::FitnessController(QObject *parent)
    : QObject(parent), m_user(Registry::find<UserController>()), m_health(Registry::find<HealthService>())
{
    Q_ASSERT_X(m_user && m_health, "FitnessController", "UserController and HealthService must be registered first");
}

double FitnessController::getCaloriesBurnedForDate(const QString &dayKey) const
{
    if (!m_user) return 0;
    double total = 0;
    for (const ActivityModel &a : m_user->getActivitiesForDate(dayKey)) total += a.caloriesBurned;
    return total;
}

bool FitnessController::isHealthDataAvailable() const { return m_health->hasStepsPermission(); }

int FitnessController::getStepsForDate(const QString &dayKey)
{
    Q_UNUSED(dayKey);
    return 0;
}
