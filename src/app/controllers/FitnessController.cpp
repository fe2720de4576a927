#include "controllers/FitnessController.h"

#include "cloud/Database.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "services/HealthService.h"
#include "utils/CloudAccess.h"
#include "utils/Console.h"
#include "utils/ErrorText.h"

#include <QPointer>

FitnessController::FitnessController(QObject *parent)
    : QObject(parent), m_user(Registry::find<UserController>()), m_health(Registry::find<HealthService>())
{
    Q_ASSERT_X(m_user && m_health, "FitnessController", "UserController and HealthService must be registered first");
    if (m_health) {
        connect(m_health, &HealthService::permissionChanged, this, &FitnessController::healthAccessChanged);
        connect(m_health, &HealthService::dailyStepsChanged, this, &FitnessController::stepsChanged);
    }
    m_refresh.setInterval(kHealthRefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &FitnessController::healthRefreshTick);
}

void FitnessController::onInit() { _initializeHealth(); }

// The refresh timer runs whether or not access is known yet: the service's
// start-up check may still be under way, and access may be granted later.
QCoro::Task<void> FitnessController::_initializeHealth()
{
    m_refresh.start();
    if (!m_health || !m_health->isAuthorized()) co_return;
    auto update = m_health->updateSteps();
    co_await update;
}

void FitnessController::healthRefreshTick()
{
    if (m_health && m_health->isAuthorized()) m_health->updateHealthData();
}

bool FitnessController::hasStepsPermission() const { return m_health && m_health->hasStepsPermission(); }

bool FitnessController::isHealthDataAvailable() const { return m_health && m_health->isAuthorized(); }

int FitnessController::getStepsForDate(const QString &dayKey)
{
    if (!hasStepsPermission()) return 0;
    const int cached = m_health->getStepsForDateFromCache(dayKey);
    if (cached != 0) return cached;
    const QStringList parts = dayKey.split(QLatin1Char('-'));
    bool ok = parts.size() == 3;
    int ymd[3] = {0, 0, 0};
    for (int i = 0; ok && i < 3; ++i) ymd[i] = parts[i].toInt(&ok);
    const QDate date(ymd[0], ymd[1], ymd[2]);
    if (!ok || !date.isValid()) {
        print(QStringLiteral("Error parsing date for steps fetch: FormatException: Invalid date format ") + dayKey);
        return 0;
    }
    m_health->getStepsForDate(date); // fills the cache later
    return 0;
}

double FitnessController::getCaloriesBurnedForDate(const QString &dayKey) const
{
    if (!m_user) return 0;
    double total = 0;
    for (const ActivityModel &a : m_user->getActivitiesForDate(dayKey)) total += a.caloriesBurned;
    return total;
}

QCoro::Task<void> FitnessController::addActivity(ActivityModel activity)
{
    try {
        auto add = m_user->addFitnessActivity(activity);
        co_await add;
        print(QStringLiteral("Activity added successfully"));
    } catch (const std::exception &e) {
        print(QStringLiteral("Error adding activity: ") + errorText(e));
        throw;
    }
}

// Create-only, checked in a transaction: the activity sheet's edit of this
// workout, or another account's document with the same id, stays as it is.
QCoro::Task<bool> FitnessController::addImportedActivity(ActivityModel activity)
{
    try {
        const QString id = activity.healthKitIdText();
        if (id.isEmpty()) throw std::invalid_argument("An imported activity needs its healthKitId");
        auto creating = createIfAbsent(QStringLiteral("fitness_activities/") + id, activity.toFirestore());
        const bool created = co_await creating;
        if (created) print(QStringLiteral("Activity added successfully"));
        co_return created;
    } catch (const std::exception &e) {
        print(QStringLiteral("Error adding activity: ") + errorText(e));
        throw;
    }
}
