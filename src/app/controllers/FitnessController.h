#pragma once

#include "facility/Registry.h"
#include "models/HealthRecords.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoroTask>

class HealthService;
class UserController;

class FitnessController : public QObject, public Registrable {
    Q_OBJECT
public:
    static constexpr int kHealthRefreshMs = 30 * 60 * 1000;

    // Needs UserController and HealthService registered first.
    explicit FitnessController(QObject *parent = nullptr);
    void onInit() override;
    HealthService *healthService() const { return m_health; }
    UserController *userController() const { return m_user; }

    // The health service's steps access and its overall access
    // (healthAccessChanged follows both).
    Q_INVOKABLE bool hasStepsPermission() const;
    Q_INVOKABLE bool isHealthDataAvailable() const;
    // Steps of a day ("yyyy-MM-dd") at once: the cached count, else 0 and a
    // read in the background (stepsChanged follows when it lands).
    Q_INVOKABLE int getStepsForDate(const QString &dayKey);
    // Calories burned on a day ("yyyy-MM-dd"): the day's fitness activities.
    // Never fails.
    Q_INVOKABLE double getCaloriesBurnedForDate(const QString &dayKey) const;
    // Stores an activity (one with a healthKitId replaces that document);
    // rethrows a failure.
    QCoro::Task<void> addActivity(ActivityModel activity);
    // An imported workout, stored under its healthKitId only when no document
    // has that id; true when it was created.
    QCoro::Task<bool> addImportedActivity(ActivityModel activity);

    bool healthRefreshRunning() const { return m_refresh.isActive(); }
    // One tick of the 30-minute refresh: a refresh when access is granted.
    void healthRefreshTick();

signals:
    void healthAccessChanged();
    void stepsChanged();

private:
    QCoro::Task<void> _initializeHealth();

    UserController *m_user = nullptr;
    QPointer<HealthService> m_health;
    QTimer m_refresh;
};
