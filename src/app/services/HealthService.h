#pragma once

#include "facility/Registry.h"
#include "health/HealthSource.h"
#include "models/HealthRecords.h"
#include "utils/AsyncLock.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QVariantMap>

#include <QCoroTask>

#include <array>
#include <memory>
#include <optional>

// Steps and workouts from the device's health store, read only: which data
// types the app may read, the step count of every day asked for (kept in
// memory and archived per day in `steps`), the refresh of today's steps, the
// 90-day archive backfill once per start and the import of the last week's
// workouts as fitness activities.
class HealthService : public QObject, public Registrable {
    Q_OBJECT
    Q_PROPERTY(bool isAvailable READ isAvailable NOTIFY availabilityChanged)
    Q_PROPERTY(bool isAuthorized READ isAuthorized NOTIFY permissionChanged)
    Q_PROPERTY(bool hasStepsPermission READ hasStepsPermission NOTIFY permissionChanged)
    Q_PROPERTY(bool stepsAuthorized READ hasStepsPermission NOTIFY permissionChanged)
    Q_PROPERTY(QVariantMap dailySteps READ dailyStepsValue NOTIFY dailyStepsChanged)
public:
    // Bounded waits; tests shorten them.
    struct Waits {
        int quickProbeMs = 500;
        int todayStepsMs = 10000;
        int probeAnswerMs = 5000;    // a request waits this long for the data-read probe
        int archiveReadMs = 5000;    // backfill, per day
        int backfillReadMs = 15000;  // backfill, per day
        int workoutFetchMs = 30000;
        int readyPollMs = 500;
        int readyPolls = 30;
    };
    static constexpr qint64 kTodayThrottleSecs = 5;
    static constexpr qint64 kOtherDayThrottleSecs = 30;
    static constexpr qint64 kWorkoutSyncGapSecs = 60;
    static constexpr int kBackfillDays = 90;

    // Reads the health file of the data folder.
    explicit HealthService(QObject *parent = nullptr);
    explicit HealthService(std::shared_ptr<health::HealthSource> source, QObject *parent = nullptr);
    ~HealthService() override;

    bool isAvailable() const { return m_available; }
    bool isConfigured() const { return m_available; }
    bool isAuthorized() const { return m_authorized; }
    bool hasStepsPermission() const { return m_flags[0]; }
    bool typeAuthorized(health::DataType type) const { return m_flags[int(type)]; }
    std::optional<QDateTime> lastWorkoutSync() const { return m_lastWorkoutSync; }
    void setWaits(const Waits &waits) { m_waits = waits; }

    // Started after registration and not waited for: configures the source,
    // follows the app's returns to the front and makes the quick probe.
    QCoro::Task<void> init();
    QCoro::Task<void> checkGranularPermissions();
    // {success, shouldOpenSettings, message}
    QCoro::Task<QVariantMap> requestAuthorizationWithContext();
    QCoro::Task<bool> openHealthSettings();

    // The cached count of a day key, 0 when absent.
    Q_INVOKABLE int getStepsForDateFromCache(const QString &dayKey) const { return m_dailySteps.value(dayKey, 0); }
    // The step count of a local calendar day, read at its local midnight.
    virtual QCoro::Task<int> getStepsForDate(const QDate &date);
    // The step count of the local day of `moment`; `moment` is the archived time stamp.
    QCoro::Task<int> getStepsForDate(const QDateTime &moment);
    virtual QCoro::Task<std::optional<StepsModel>> getStepsFromFirestore(QString userId, QString dayKey);
    QCoro::Task<void> saveStepsToFirestore(StepsModel model);
    QCoro::Task<void> updateSteps();
    // Refreshes today's steps and imports workouts when access is granted;
    // completes once the refresh is queued.
    virtual QCoro::Task<void> updateHealthData();
    QCoro::Task<void> ensureHistoricalDataSynced();
    // The profile's user, who owns the steps archive; empty when none is loaded.
    void setUserId(const QString &uid);

    // The translated sport name of a workout kind ("TraditionalStrengthTraining").
    static QString _mapWorkoutType(const QString &kind);
    // "strength", "flexibility" or "cardio".
    static QString workoutCategory(const QString &kind);
    // The translation key of a kind; "health.sport.workout" when unknown.
    static QString sportKey(const QString &kind);

signals:
    void availabilityChanged();
    void permissionChanged();
    void dailyStepsChanged();
    // Today's count was read again (the widgets show it).
    void todayStepsUpdated();
    // The last week's workouts as the store gave them, for import.
    void workoutsRead(const QList<health::Sample> &workouts);

private:
    QCoro::Task<void> _initializePermissionsInBackground();
    QCoro::Task<void> _startHistoricalSyncWhenReady();
    void _setupAppLifecycleListener();
    QCoro::Task<void> _checkGranular(bool waitForProbe);
    QCoro::Task<void> _checkPermissionsByDataFetch(QList<health::DataType> types);
    void _resetAllPermissions();
    QCoro::Task<int> _fetchStepsFromHealthKit(QDateTime date, QString key);
    // The store changed under the app: the days held are read again.
    void _onStoreChanged();
    QCoro::Task<void> _rereadHeldDays();
    QCoro::Task<void> archiveSteps(QString key, QDateTime date, int steps);
    QCoro::Task<void> _refreshTask(bool syncWorkouts);
    QCoro::Task<void> _syncWorkouts();

    void setFlags(const std::array<bool, 6> &flags);
    void setAuthorized(bool authorized);
    void cacheSteps(const QString &key, int steps);
    QString userId() const;
    QVariantMap dailyStepsValue() const;

    std::shared_ptr<health::HealthSource> m_source;
    Waits m_waits;
    bool m_available = false;
    bool m_authorized = false;
    std::array<bool, 6> m_flags{};
    QString m_userId;
    QMap<QString, int> m_dailySteps;
    QHash<QString, QDateTime> m_lastStepsFetch;
    std::optional<QDateTime> m_lastWorkoutSync;
    AsyncLock m_updateLock;
    bool m_lifecycleObserved = false;
};
