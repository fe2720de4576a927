#pragma once

#include "cloud/Database.h"
#include "controllers/SignInAwareController.h"
#include "models/ExerciseModel.h"
#include "models/WorkoutPlanModels.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>

#include <optional>

class UserController;

// The signed-in user's workout plans (both generations of `user_plans`), their
// dated plan days and the exercise catalogue, each followed by a live query,
// and the questions the plan screens ask of them. Readers never fail.
class WorkoutPlansController : public SignInAwareController {
    Q_OBJECT
    Q_PROPERTY(bool hasActivePlan READ hasActivePlan NOTIFY currentPlanChanged)
public:
    // The profile names the plan the user follows (may be null: then the
    // plan store's own current plan is the active one).
    explicit WorkoutPlansController(UserController *user, QObject *parent = nullptr);
    ~WorkoutPlansController() override;
    void onClose() override;

    // --- observables
    const QList<WorkoutPlanModel> &userPlans() const { return m_userPlans; }
    const QMap<QString, WorkoutPlanV2> &plansV2() const { return m_plansV2; }
    // Chosen once per sign-in and kept until sign-out, even when its
    // document is archived or removed: the home-screen widget reads it.
    const std::optional<WorkoutPlanModel> &currentPlan() const { return m_currentPlan; }
    const QMap<QString, PlanDay> &planDays() const { return m_planDays; }
    const QList<ExerciseModel> &exerciseCatalog() const { return m_exerciseCatalog; }
    const QHash<QString, ExerciseModel> &exercisesBySlug() const { return m_exercisesBySlug; }
    const QHash<QString, ExerciseModel> &exercisesById() const { return m_exercisesById; }
    // Plan days marked late in this run (kept across sign-out).
    QSet<QString> &lateMarkedDays() { return m_lateMarkedDays; }

    // --- readers
    // The profile's currentPlanId when set, else the held older plan's id.
    std::optional<QString> activePlanId() const;
    bool hasActivePlan() const { return m_currentPlan.has_value(); }
    std::optional<WorkoutPlanV2> activePlanV2() const;
    std::optional<WeekTemplate> getTodaysWorkout() const;
    std::optional<PlanDay> planDay(const QString &dayKey) const;
    QList<PlanDay> planDaysForActivePlan() const;
    // Later days of the active plan on the same weekday, ascending.
    QList<PlanDay> futureSameWeekdayDays(const QString &dayKey) const;
    std::optional<ExerciseModel> getExerciseBySlug(const QString &slug) const;
    // By id, then by slug (older plans keep slugs where ids belong).
    std::optional<ExerciseModel> getExerciseById(const QString &id) const;

    // --- writes: each completes when the database has accepted it; the
    // plan-days query brings the result back.
    QCoro::Task<void> updatePlanDayExercises(QString dayKey, QList<PlanExercise> exercises, QStringList added,
                                             QStringList removed, bool applyToFuture);
    QCoro::Task<void> swapPlanDays(QString dateA, QString dateB);
    QCoro::Task<void> convertPlanDayToRest(QString dayKey, QStringList removed, bool applyToFuture);
    QCoro::Task<void> convertPlanDayToWorkout(QString dayKey, QList<PlanExercise> exercises, QString titleEn,
                                              QString titleAr, QStringList added, bool applyToFuture);
    // Once per run and only for a day this controller holds; never fails.
    QCoro::Task<void> markPlanDayLate(QString dayKey);
    // Writes the plan and its 7 × weeks days, archives the previous plan and
    // makes the new one current; completes with the new plan id.
    QCoro::Task<QString> createManualPlan(QString title, QDateTime startDate,
                                          QMap<int, QPair<QList<PlanExercise>, QString>> days, int weeks);

    // Live queries held now.
    bool hasPlansSubscription() const { return m_plansSub.has_value(); }
    bool hasPlanDaysSubscription() const { return m_planDaysSub.has_value(); }
    bool hasExercisesSubscription() const { return m_exercisesSub.has_value(); }

signals:
    void plansChanged();
    void currentPlanChanged();
    void planDaysChanged();
    void exerciseCatalogChanged();

protected:
    void onSignedIn(const QString &uid) override;
    void onSignedOut() override;

private:
    QPointer<UserController> m_user;
    using SnapshotHandler = void (WorkoutPlansController::*)(const cloud::QuerySnapshot &);
    cloud::Query::Listener _listener(const char *errorPrefix, SnapshotHandler handler);
    void _initStreams();
    void _initUserPlansStream();
    void _initExercisesStream();
    void _initPlanDaysStream();
    void _cancelStreams();
    void _clearData();
    void _onPlansSnapshot(const cloud::QuerySnapshot &snap);
    void _onPlanDaysSnapshot(const cloud::QuerySnapshot &snap);
    void _onExercisesSnapshot(const cloud::QuerySnapshot &snap);
    QCoro::Task<void> _writePlanDayChange(QString dayKey, QVariantMap payload, bool applyToFuture);
    // The older plan held as current among `plans`: the first active one, else the first.
    static std::optional<WorkoutPlanModel> _heldPlan(const QList<WorkoutPlanModel> &plans);
    // activePlanId as the database has it now, whatever has arrived here.
    static QCoro::Task<std::optional<QString>> _storedActivePlanId(cloud::Database *db, QString uid);
    // Keys of planDays of the active plan, ascending.
    QStringList activePlanDayKeys() const;

    QList<WorkoutPlanModel> m_userPlans;
    QMap<QString, WorkoutPlanV2> m_plansV2;
    std::optional<WorkoutPlanModel> m_currentPlan;
    QMap<QString, PlanDay> m_planDays;
    QList<ExerciseModel> m_exerciseCatalog;
    QHash<QString, ExerciseModel> m_exercisesBySlug;
    QHash<QString, ExerciseModel> m_exercisesById;
    QSet<QString> m_lateMarkedDays;

    std::optional<cloud::ListenerRegistration> m_plansSub;
    std::optional<cloud::ListenerRegistration> m_exercisesSub;
    std::optional<cloud::ListenerRegistration> m_planDaysSub;
    quint64 m_generation = 0; // snapshots of cancelled queries are dropped
};
