// The refresh of today's steps and the import of the last week's workouts,
// one refresh at a time, and the names of the workouts' kinds.

#include "services/HealthService.h"
#include "services/health/HealthLines.h"
#include "services/health/SportCatalog.h"

#include "facility/Clock.h"
#include "translations/AppTranslations.h"
#include "utils/Bounded.h"
#include "utils/ErrorText.h"

#include <QPointer>

using health::DataType;

QCoro::Task<void> HealthService::updateHealthData()
{
    if (!m_available || !m_authorized) {
        qCInfo(lcHealth).noquote() << QStringLiteral(
            "Health data update skipped - service not available or not authorized");
        co_return;
    }
    const QDateTime now = Clock::now();
    // The workout decision is made now: no import yet, or one more than kWorkoutSyncGapSecs ago,
    // means import; a refresh within the gap only reads steps.
    const bool syncWorkouts = !m_lastWorkoutSync || m_lastWorkoutSync->secsTo(now) > kWorkoutSyncGapSecs;
    qCInfo(lcHealth).noquote() << QStringLiteral("Last workout sync: ")
                                      + (m_lastWorkoutSync ? m_lastWorkoutSync->toString(Qt::ISODate)
                                                           : QStringLiteral("never"));
    qCInfo(lcHealth).noquote() << QStringLiteral("Time since last sync: ")
                                      + (m_lastWorkoutSync
                                             ? QString::number(m_lastWorkoutSync->secsTo(now)) + QStringLiteral("s")
                                             : QStringLiteral("N/A"));
    qCInfo(lcHealth).noquote() << QStringLiteral("Should sync workouts: ") + yesNo(syncWorkouts);
    QPointer<HealthService> self(this);
    // Refreshes pass through m_updateLock one at a time, and this returns once the work is queued.
    // The queued function checks self when it finally runs, since the service may be gone by then,
    // and hands back an empty task instead.
    m_updateLock.enqueue([self, syncWorkouts]() -> QCoro::Task<void> {
        if (!self) return []() -> QCoro::Task<void> { co_return; }();
        return self->_refreshTask(syncWorkouts);
    });
}

QCoro::Task<void> HealthService::_refreshTask(bool syncWorkouts)
{
    QPointer<HealthService> self(this);
    try {
        qCInfo(lcHealth).noquote() << QStringLiteral("Starting health data update...");
        auto steps = updateSteps();
        co_await steps;
        if (!self) co_return;
        if (syncWorkouts && userId().isEmpty()) {
            // The check at start often outruns the profile: an import that
            // cannot store anything must not hold the next one off for a minute.
            qCInfo(lcHealth).noquote() << QStringLiteral("Skipping workout sync - no user profile loaded yet");
        } else if (syncWorkouts) {
            qCInfo(lcHealth).noquote() << QStringLiteral("Starting workout sync...");
            auto workouts = _syncWorkouts();
            co_await workouts;
            if (!self) co_return;
            // Stamped after any import that ran, including one that timed out or failed, since
            // _syncWorkouts catches its own errors; a skip for a missing user leaves the stamp
            // untouched.
            m_lastWorkoutSync = Clock::now();
        } else {
            qCInfo(lcHealth).noquote() << QStringLiteral("Skipping workout sync - last sync was too recent");
        }
    } catch (const std::exception &e) {
        qCWarning(lcHealth).noquote() << QStringLiteral("Error during health data update: ") + errorText(e);
    }
}

// Both delegate to the sport catalog; keyOf supplies the translation key that _mapWorkoutType
// uses.
QString HealthService::sportKey(const QString &kind) { return sports::keyOf(kind); }

QString HealthService::workoutCategory(const QString &kind) { return sports::categoryOf(kind); }

QString HealthService::_mapWorkoutType(const QString &kind)
{
    qCInfo(lcHealth).noquote() << QStringLiteral("Mapping workout type: ") + kind;
    // An unknown kind is only logged, and its name still comes from whatever key sportKey returns.
    if (!sports::isKnown(kind)) qCInfo(lcHealth).noquote() << QStringLiteral("Unknown workout type: ") + kind;
    return AppTranslations::tr(sportKey(kind));
}

QCoro::Task<void> HealthService::_syncWorkouts()
{
    QPointer<HealthService> self(this);
    const auto source = m_source;
    try {
        const QDateTime end = Clock::now();
        // The 7 days (604800 s) up to now, with the read bounded by workoutFetchMs.
        const QDateTime start = end.addSecs(-604800);
        qCInfo(lcHealth).noquote() << QStringLiteral("Fetching workouts between ") + start.toString(Qt::ISODate)
                                          + QStringLiteral(" and ") + end.toString(Qt::ISODate);
        auto read = within(source->samples(DataType::Workouts, start, end), m_waits.workoutFetchMs);
        const std::optional<QList<health::Sample>> fetched = co_await read;
        if (!self) co_return;
        if (!fetched) qCWarning(lcHealth).noquote() << QStringLiteral("Workout fetch timed out");
        // A timeout yields an empty list, which is still emitted.
        const QList<health::Sample> workouts = fetched.value_or(QList<health::Sample>());
        qCInfo(lcHealth).noquote() << QStringLiteral("Found ") + QString::number(workouts.size())
                                          + QStringLiteral(" workouts in Health");

        // Nothing here stores the workouts; importing is left to the slots connected to
        // workoutsRead.
        emit workoutsRead(workouts); // imported by whoever listens
    } catch (const std::exception &e) {
        qCWarning(lcHealth).noquote() << QStringLiteral("Error during workout sync: ") + errorText(e);
    }
}
