#pragma once

#include "facility/Registry.h"
#include "models/ExerciseSessionModels.h"
#include "health/HealthSource.h"
#include "models/HealthRecords.h"
#include "services/HealthService.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <QCoroTask>

class ExerciseSessionController;
class ActivityLogController;
class LanguageController;
class SettingsController;
class UserController;
class WorkoutPlansController;

class FitnessController : public QObject, public Registrable {
    Q_OBJECT
public:
    static constexpr int kHealthRefreshMs = 30 * 60 * 1000;

    // What the training figures are read from. The profile and the activity
    // log are needed; the others may be null (a view without them).
    struct Sources {
        UserController *user = nullptr;
        ActivityLogController *activities = nullptr;
        ExerciseSessionController *sessions = nullptr;
        WorkoutPlansController *plans = nullptr;
        SettingsController *settings = nullptr;
        HealthService *health = nullptr;
        // Lifts are named in the app's language (or in English, by the
        // settings' switch): a change of either renames them.
        LanguageController *language = nullptr;
    };
    explicit FitnessController(const Sources &sources, QObject *parent = nullptr);
    void onInit() override;
    HealthService *healthService() const { return m_health; }
    UserController *userController() const { return m_user; }
    ActivityLogController *activityLog() const { return m_activities; }

    // The health service's steps access and its overall access
    // (healthAccessChanged follows both).
    Q_INVOKABLE bool hasStepsPermission() const;
    Q_INVOKABLE bool isHealthDataAvailable() const;
    // Steps of a day ("yyyy-MM-dd") at once: the cached count, else 0 and a
    // read in the background (stepsChanged follows when it lands).
    Q_INVOKABLE int getStepsForDate(const QString &dayKey);
    // Calories burned on a day ("yyyy-MM-dd"): the day's fitness activities
    // plus its lifting sessions. Never fails.
    Q_INVOKABLE double getCaloriesBurnedForDate(const QString &dayKey) const;
    QList<ActivityModel> getActivitiesForDate(const QString &dayKey) const;
    // Completed sessions of the day in the older shape: older ones without a
    // dated twin, then the dated ones (which keep their document id).
    QList<ExerciseSession> liftingSessionsForDate(const QString &dayKey) const;
    int calculateSessionCalories(const ExerciseSession &session) const;
    // Activities and lifting sessions of the day, newest first.
    QList<UnifiedWorkoutItem> getUnifiedWorkoutsForDate(const QString &dayKey) const;
    int estimateSessionDuration(const ExerciseSession &session) const { return _estimateSessionDuration(session); }
    ExerciseSession v2AsLegacySession(const ExerciseSessionV2 &v2) const { return _v2AsLegacySession(v2); }
    // Stores an activity (one with a healthKitId replaces that document);
    // rethrows a failure.
    QCoro::Task<void> addActivity(ActivityModel activity);
    // An imported workout, stored under its healthKitId only when no document
    // has that id; true when it was created.
    QCoro::Task<bool> addImportedActivity(ActivityModel activity);
    // An edit in one commit: the old document goes and the replacement is
    // written (under its healthKitId when it has one, else a new id). A
    // failure changes nothing and is passed on.
    QCoro::Task<void> replaceActivity(QString oldId, ActivityModel replacement);
    // Workouts read from the health store become activities, each once.
    QCoro::Task<void> importWorkouts(QList<health::Sample> workouts);

    bool healthRefreshRunning() const { return m_refresh.isActive(); }
    // One tick of the 30-minute refresh: a refresh when access is granted.
    void healthRefreshTick();

signals:
    void healthAccessChanged();
    void stepsChanged();
    // Any input of the day queries changed: activities, sessions, profile,
    // exercise catalogue.
    void workoutsChanged();

private:
    QCoro::Task<void> _initializeHealth();
    int _estimateSessionDuration(const ExerciseSession &session) const;
    ExerciseSession _v2AsLegacySession(const ExerciseSessionV2 &v2) const;
    QString _exerciseIdForSlug(const QString &slug) const;

    UserController *m_user = nullptr;
    ActivityLogController *m_activities = nullptr;
    QPointer<ExerciseSessionController> m_sessions;
    QPointer<WorkoutPlansController> m_plans;
    QPointer<SettingsController> m_settings;
    QPointer<HealthService> m_health;
    QTimer m_refresh;
};
