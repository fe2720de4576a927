/*
 * Gathers a day's training figures for the UI: fitness activities from the activity log, completed
 * lifting sessions from the exercise-session store (older and dated shapes merged into one list),
 * and step counts from the health service. The constructor connects each source that is present to
 * workoutsChanged or to the health signals, so views query again whenever an input changes. onInit
 * starts the refresh timer through _initializeHealth. Calories for a lifting session are estimated
 * from its sets, the profile's body weight and catalogue data as MET times hours, then scaled by
 * finishCalories. Writes go to `fitness_activities` in three ways: plain adds through the activity
 * log, edits as one batch, and create-only imports keyed by healthKitId, which importWorkouts
 * feeds once per new id.
 */
#include "controllers/FitnessController.h"

#include "cloud/Database.h"
#include "controllers/ActivityLogController.h"
#include "controllers/ExerciseSessionController.h"
#include "controllers/LanguageController.h"
#include "controllers/SettingsController.h"
#include "controllers/UserController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "services/HealthService.h"
#include "translations/AppTranslations.h"
#include "utils/CloudAccess.h"
#include "utils/DayKey.h"
#include "utils/ErrorText.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <stdexcept>

// Each source may be missing here; a missing one simply gets no connection. The timer only gets
// its interval and is left stopped until onInit.
FitnessController::FitnessController(const Sources &sources, QObject *parent)
    : QObject(parent), m_user(sources.user), m_activities(sources.activities), m_sessions(sources.sessions),
      m_plans(sources.plans), m_settings(sources.settings), m_health(sources.health)
{
    if (m_health) {
        connect(m_health, &HealthService::permissionChanged, this, &FitnessController::healthAccessChanged);
        connect(m_health, &HealthService::dailyStepsChanged, this, &FitnessController::stepsChanged);
        connect(m_health, &HealthService::workoutsRead, this, &FitnessController::importWorkouts);
    }
    if (m_user) {
        connect(m_user, &UserController::profileChanged, this, &FitnessController::workoutsChanged);
        // The steps archive belongs to the profile's user.
        const auto followUser = [this] {
            // Runs once now and again on every profile change, so the health service's user id
            // follows the loaded profile; with no profile it gets an empty id.
            if (m_health) m_health->setUserId(m_user->userModel() ? m_user->userModel()->userId : QString());
        };
        connect(m_user, &UserController::profileChanged, this, followUser);
        followUser();
    }
    if (m_activities)
        connect(m_activities, &ActivityLogController::fitnessActivitiesChanged, this, &FitnessController::workoutsChanged);
    if (ExerciseSessionController *sessions = m_sessions) {
        connect(sessions, &ExerciseSessionController::sessionsChanged, this, &FitnessController::workoutsChanged);
        connect(sessions, &ExerciseSessionController::sessionsV2Changed, this, &FitnessController::workoutsChanged);
    }
    if (WorkoutPlansController *plans = m_plans)
        connect(plans, &WorkoutPlansController::exerciseCatalogChanged, this, &FitnessController::workoutsChanged);
    if (SettingsController *settings = m_settings)
        connect(settings, &SettingsController::showExerciseEnglishNamesChanged, this, &FitnessController::workoutsChanged);
    if (sources.language)
        connect(sources.language, &LanguageController::localeChanged, this, &FitnessController::workoutsChanged);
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
    // An immediate step read happens only when access is already granted; otherwise the running
    // timer's later ticks pick up access granted afterwards.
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
    // A cached count of 0 looks the same as no cache entry, so a day with zero steps starts a new
    // background read on every call.
    if (cached != 0) return cached;
    const QStringList parts = dayKey.split(QLatin1Char('-'));
    // The key must split on '-' into exactly three numeric parts; a non-numeric part clears ok and
    // ends the loop. QDate then rejects out-of-range values such as month 13, and both cases take
    // the warning path.
    bool ok = parts.size() == 3;
    int ymd[3] = {0, 0, 0};
    for (int i = 0; ok && i < 3; ++i) ymd[i] = parts[i].toInt(&ok);
    const QDate date(ymd[0], ymd[1], ymd[2]);
    if (!ok || !date.isValid()) {
        qCWarning(lcFitness).noquote() << QStringLiteral("Error parsing date for steps fetch: FormatException: Invalid date format ") + dayKey;
        return 0;
    }
    m_health->getStepsForDate(date); // fills the cache later
    return 0;
}

QList<ActivityModel> FitnessController::getActivitiesForDate(const QString &dayKey) const
{
    return m_activities ? m_activities->getActivitiesForDate(dayKey) : QList<ActivityModel>();
}

double FitnessController::getCaloriesBurnedForDate(const QString &dayKey) const
{
    double total = 0;
    for (const ActivityModel &a : getActivitiesForDate(dayKey)) total += a.caloriesBurned;
    // Activity calories come stored with the activity; session calories are estimated now, so they
    // change when the profile's weight or the catalogue changes.
    for (const ExerciseSession &s : liftingSessionsForDate(dayKey)) total += calculateSessionCalories(s);
    return total;
}

QString FitnessController::_exerciseIdForSlug(const QString &slug) const
{
    const WorkoutPlansController *plans = m_plans;
    // Without a plans controller, or when the slug is not in the catalogue, the slug itself stands
    // in for the exercise id.
    if (!plans) return slug;
    const std::optional<ExerciseModel> exercise = plans->getExerciseBySlug(slug);
    return exercise ? exercise->id : slug;
}

ExerciseSession FitnessController::_v2AsLegacySession(const ExerciseSessionV2 &v2) const
{
    ExerciseSession s;
    s.id = v2.id;
    s.uid = v2.uid;
    s.planId = v2.planId;
    s.notes = v2.notes;
    // Dated sessions carry no phase, so phase 1 is used; an unparsable date gives day of week 1
    // (Monday).
    s.phaseNumber = 1;
    const QDate day = QDate::fromString(v2.date, QStringLiteral("yyyy-MM-dd"));
    s.dayOfWeek = day.isValid() ? day.dayOfWeek() : 1;
    // Both slug and name default to the exercise id and are replaced only when the catalogue knows
    // that id.
    s.exerciseSlug = v2.exerciseId;
    s.exerciseName = v2.exerciseId;
    if (const WorkoutPlansController *plans = m_plans) {
        if (const std::optional<ExerciseModel> exercise = plans->getExerciseById(v2.exerciseId)) {
            s.exerciseSlug = exercise->slug;
            // The list shows the name in the language the app speaks.
            s.exerciseName = exercise->name(AppTranslations::languageCode() == QLatin1String("en"),
                                            m_settings && m_settings->showExerciseEnglishNames());
        }
    }
    for (const SetEntryV2 &e : v2.sets) {
        WorkoutSet w;
        w.reps = e.reps;
        // A set without a recorded weight counts as 0 kg, so it adds reps but no volume.
        w.weight = e.weightKg.value_or(0);
        w.restTime = e.restSeconds;
        w.notes = e.notes;
        s.sets.append(w);
    }
    s.isCompleted = v2.isCompleted;
    // createdAt falls back in this order: the stored creation time, then the completion time, then
    // the start of the date in the app's zone, then now.
    if (v2.createdAt) s.createdAt = QDateTime::fromMSecsSinceEpoch(*v2.createdAt, Clock::zone());
    else if (v2.completedAt) s.createdAt = QDateTime::fromMSecsSinceEpoch(*v2.completedAt, Clock::zone());
    else if (day.isValid()) s.createdAt = day.startOfDay(Clock::zone());
    else s.createdAt = Clock::now();
    if (v2.completedAt) s.completedAt = QDateTime::fromMSecsSinceEpoch(*v2.completedAt, Clock::zone());
    return s;
}

QList<ExerciseSession> FitnessController::liftingSessionsForDate(const QString &dayKey) const
{
    const ExerciseSessionController *store = m_sessions;
    if (!store) {
        qCWarning(lcFitness).noquote() << QStringLiteral("Error getting lifting sessions: ExerciseSessionController is not registered");
        return {};
    }
    QList<ExerciseSession> result;
    for (const ExerciseSession &s : store->sessions()) {
        // Older sessions count only when completed, and only on the day their completion time (or,
        // without one, their creation time) falls on in the app's zone.
        if (!s.isCompleted) continue;
        const QDateTime when = s.completedAt.value_or(s.createdAt);
        if (when.toTimeZone(Clock::zone()).toString(QStringLiteral("yyyy-MM-dd")) != dayKey) continue;
        // Built like a dated session's document id, "<uid>_<day key>_<exercise id>"; when that
        // document exists, the older session is skipped so the same lift is not counted twice.
        const QString twin = s.uid + QLatin1Char('_') + dayKey + QLatin1Char('_') + _exerciseIdForSlug(s.exerciseSlug);
        if (store->sessionsV2().contains(twin)) continue;
        result.append(s);
    }
    // Dated sessions match by their stored date string, not by any timestamp.
    for (const ExerciseSessionV2 &v2 : store->sessionsV2())
        if (v2.isCompleted && v2.date == dayKey) result.append(_v2AsLegacySession(v2));
    return result;
}

namespace {
struct SessionFigures {
    double volume = 0; // sum of reps x weight
    double reps = 0;
    double relative = 0; // load per rep over body weight
};

// Example: sets 10 x 60 kg and 8 x 80 kg give volume 600 + 640 = 1240 and 18 reps, so load 1240 /
// 18 ≈ 68.9; with 80 kg body weight relative ≈ 0.86. With no reps, load is 0 instead of a division
// by zero. bodyWeight must be non-zero; calculateSessionCalories only calls this once w > 0.
SessionFigures figuresOf(const ExerciseSession &session, double bodyWeight)
{
    SessionFigures f;
    for (const WorkoutSet &s : session.sets) {
        f.volume += s.reps * s.weight;
        f.reps += s.reps;
    }
    const double load = f.reps < 1 ? 0 : f.volume / f.reps;
    f.relative = load / bodyWeight;
    return f;
}

// Sex, age and the common 1.12 factor, then rounded.
int finishCalories(double kcal, const UserModel &profile)
{
    // Anything other than the two female spellings, an empty gender included, takes the 1.05
    // factor. Age is the difference of calendar years only. Above 30 it loses 2% per full decade:
    // age 47 gives floor(1.7) = 1, so x0.98. Under 25 gets x1.05, and 25 to 30 is unchanged.
    const QString gender = profile.genderText();
    kcal *= (gender.toLower() == QLatin1String("female") || gender == QStringLiteral("أنثى")) ? 0.93 : 1.05;
    if (profile.birthDate) {
        const int age = Clock::today().year() - profile.birthDate->date().year();
        if (age > 30) kcal *= 1 - 0.02 * std::floor((age - 30) / 10.0);
        else if (age < 25) kcal *= 1.05;
    }
    return int(std::lround(kcal * 1.12));
}
} // namespace

int FitnessController::calculateSessionCalories(const ExerciseSession &session) const
{
    // No profile, no weight or no sets give 0 calories, so getCaloriesBurnedForDate never fails on
    // incomplete data.
    if (!m_user || !m_user->userModel() || !m_user->userModel()->currentWeight || session.sets.isEmpty()) return 0;
    const UserModel &profile = *m_user->userModel();
    const double w = *profile.currentWeight;
    const int rests = int(session.sets.size()) - 1;
    if (w <= 0) return 0; // no body weight to scale by
    try {
        const WorkoutPlansController *plans = m_plans;
        // Thrown so the catch below gives a catalogue-free estimate rather than failing.
        if (!plans) throw std::runtime_error("WorkoutPlansController is not registered");
        const std::optional<ExerciseModel> exercise = plans->getExerciseBySlug(session.exerciseSlug);
        const bool timeBased = exercise && exercise->isTimeBased();
        const bool bodyweight = exercise && exercise->isBodyweightOnly;
        double met = 0;
        double minutes = 0;
        // For time-based exercises reps hold seconds. Three sets of 60 give 3 minutes plus 2 rests
        // x 0.5 = 4 minutes, at MET 4.0 when bodyweight-only, else 5.0.
        if (timeBased) {
            double seconds = 0;
            for (const WorkoutSet &s : session.sets) seconds += s.reps;
            minutes = seconds / 60 + rests * 0.5;
            met = bodyweight ? 4.0 : 5.0;
        } else if (bodyweight) {
            double reps = 0;
            for (const WorkoutSet &s : session.sets) reps += s.reps;
            const double average = reps / session.sets.size();
            // More reps per set read as lighter work. Three sets of 10 average 10, giving MET 7.0
            // and minutes 30 x 1.5 / 60 + 2 x 1.5 = 3.75.
            met = average > 15 ? 5.5 : average > 8 ? 7.0 : 8.5;
            minutes = reps * 1.5 / 60 + rests * 1.5;
        } else {
            const SessionFigures f = figuresOf(session, w);
            // Heavier relative loads get longer rests and higher MET. With the figures from
            // figuresOf (18 reps, relative 0.86, two sets), rest is 2.0 and MET 7.5, and the
            // minutes are 18 x 3 / 60 + 1 x 2 = 2.9.
            const double restMinutes = f.relative < 0.5 ? 1.0 : f.relative < 1.0 ? 2.0 : 2.5;
            met = f.relative < 0.3 ? 4.0 : f.relative < 0.6 ? 5.5 : f.relative < 1.0 ? 7.5 : f.relative < 1.5 ? 9.0 : 10.5;
            if (exercise) {
                static const char *const boosted[] = {"squat", "deadlift", "bench", "row", "pull"};
                bool boost = exercise->primaryPattern == QLatin1String("compound");
                // Substring match on the slug, so any slug containing one of these words, or any
                // exercise marked compound, gets the 1.2 boost.
                for (const char *word : boosted) boost = boost || exercise->slug.contains(QLatin1String(word));
                if (boost) met *= 1.2;
            }
            minutes = f.reps * 3 / 60 + rests * restMinutes;
        }
        // MET x kg x hours. Without the boost: 7.5 x 80 x 2.9 / 60 = 29, then x1.05 (not female) =
        // 30.45, then x1.12 ≈ 34.1, rounded to 34 when no birth date is set.
        return finishCalories(met * w * minutes / 60, profile);
    } catch (const std::exception &e) {
        qCWarning(lcFitness).noquote() << QStringLiteral("Error in calculateSessionCalories: ") + errorText(e);
        const SessionFigures f = figuresOf(session, w);
        const double met = f.relative < 0.5 ? 5.5 : 7.5;
        const double minutes = f.reps * 3 / 60 + rests * 2;
        return finishCalories(met * w * minutes / 60, profile);
    }
}

int FitnessController::_estimateSessionDuration(const ExerciseSession &session) const
{
    const WorkoutPlansController *plans = m_plans;
    // A missing plans controller or an unknown slug simply uses the set-based estimate below.
    const std::optional<ExerciseModel> exercise = plans ? plans->getExerciseBySlug(session.exerciseSlug) : std::nullopt;
    if (exercise && exercise->isTimeBased()) {
        double seconds = 0;
        for (const WorkoutSet &s : session.sets) seconds += s.reps;
        return int(std::lround(seconds / 60));
    }
    const double n = session.sets.size();
    const double volume = session.totalVolume();
    // Each set gets 1.5, 2.0 or 2.5 minutes by total volume. For example, 4 sets with volume 2000
    // give 4 x 2.0 = 8 minutes.
    return int(std::lround(n * (volume < 1500 ? 1.5 : volume < 3000 ? 2.0 : 2.5)));
}

QList<UnifiedWorkoutItem> FitnessController::getUnifiedWorkoutsForDate(const QString &dayKey) const
{
    QList<UnifiedWorkoutItem> items;
    for (const ActivityModel &a : getActivitiesForDate(dayKey)) items.append(UnifiedWorkoutItem::fromActivity(a));
    for (const ExerciseSession &s : liftingSessionsForDate(dayKey))
        items.append(UnifiedWorkoutItem::fromSession(s, calculateSessionCalories(s), _estimateSessionDuration(s)));
    // Equal times keep their order: activities before sessions.
    std::stable_sort(items.begin(), items.end(),
                     [](const UnifiedWorkoutItem &a, const UnifiedWorkoutItem &b) { return a.timestamp > b.timestamp; });
    return items;
}

QCoro::Task<void> FitnessController::addActivity(ActivityModel activity)
{
    try {
        // Thrown inside the try so the failure is logged like a failed write before it is rethrown
        // to the caller.
        if (!m_activities) throw std::runtime_error("ActivityLogController is not registered");
        auto add = m_activities->addFitnessActivity(activity);
        co_await add;
        qCInfo(lcFitness).noquote() << QStringLiteral("Activity added successfully");
    } catch (const std::exception &e) {
        qCWarning(lcFitness).noquote() << QStringLiteral("Error adding activity: ") + errorText(e);
        throw;
    }
}

QCoro::Task<void> FitnessController::replaceActivity(QString oldId, ActivityModel replacement)
{
    // There is no try here: a failed commit reaches the caller, and because the batch is one
    // commit, nothing is written.
    cloud::Database *db = database();
    const cloud::CollectionReference activities = db->collection(QStringLiteral("fitness_activities"));
    const QString healthKitId = replacement.healthKitIdText();
    cloud::WriteBatch batch = db->batch();
    // When the old id already is the healthKitId, the set below overwrites that same document, so
    // no delete is queued for it.
    if (oldId != healthKitId) batch.remove(activities.doc(oldId));
    batch.set(healthKitId.isEmpty() ? activities.doc() : activities.doc(healthKitId), replacement.toFirestore());
    auto commit = batch.commit();
    co_await commit;
}

// Create-only, checked in a transaction: the activity sheet's edit of this
// workout, or another account's document with the same id, stays as it is.
QCoro::Task<bool> FitnessController::addImportedActivity(ActivityModel activity)
{
    try {
        const QString id = activity.healthKitIdText();
        // Without an id there is no document to check against, so it fails before any write. The
        // catch logs the failure and rethrows it.
        if (id.isEmpty()) throw std::invalid_argument("An imported activity needs its healthKitId");
        auto creating = createIfAbsent(QStringLiteral("fitness_activities/") + id, activity.toFirestore());
        // created is false when a document with that id was already there; that counts as success,
        // not as an error.
        const bool created = co_await creating;
        if (created) qCInfo(lcFitness).noquote() << QStringLiteral("Activity added successfully");
        co_return created;
    } catch (const std::exception &e) {
        qCWarning(lcFitness).noquote() << QStringLiteral("Error adding activity: ") + errorText(e);
        throw;
    }
}

QCoro::Task<void> FitnessController::importWorkouts(QList<health::Sample> workouts)
{
    try {
        // Guarded pointers let the loop notice after each await that this controller or the user
        // controller has been destroyed.
        QPointer<FitnessController> self(this);
        QPointer<UserController> user = m_user;
        if (!user) throw std::runtime_error("UserController is not registered");
        QPointer<ActivityLogController> activities = m_activities;
        if (!activities) throw std::runtime_error("ActivityLogController is not registered");
        // Built once before the loop, so workouts stored during this sync are tracked through
        // processed instead.
        QSet<QString> known;
        for (const ActivityModel &a : activities->fitnessActivities())
            if (!a.healthKitIdText().isEmpty()) known.insert(a.healthKitIdText());
        QSet<QString> processed;

        for (const health::Sample &w : workouts) {
            if (w.id.isEmpty()) {
                qCWarning(lcFitness).noquote() << QStringLiteral("Skipping workout with null or empty healthKitId from Health API.");
                continue;
            }
            // Repeated ids within one list are written only once. A save that failed is never
            // added to processed, so a later duplicate of it in the same list is tried again.
            if (known.contains(w.id) || processed.contains(w.id)) {
                qCInfo(lcFitness).noquote() << QStringLiteral("Skipping existing or already processed workout in this sync: ") + w.id;
                continue;
            }
            qCInfo(lcFitness).noquote() << QStringLiteral("Processing new workout: ") + w.sourceId + QStringLiteral(", healthKitId: ") + w.id;
            // Checked for every workout because the profile can go away during an await; throwing
            // ends the whole sync through the outer catch, which logs it and does not rethrow.
            if (!user || !user->userModel()) throw std::runtime_error("No user profile loaded");
            ActivityModel activity;
            activity.userId = user->userModel()->userId;
            // The day key comes from the workout's start time in the app's zone, so a workout that
            // runs past midnight is filed under the day it started.
            activity.date = dayKey(w.start.toTimeZone(Clock::zone()).date());
            activity.timestamp = w.start;
            activity.name = HealthService::_mapWorkoutType(w.workoutKind);
            activity.activityType = HealthService::workoutCategory(w.workoutKind);
            // Whole minutes, truncated; a workout whose end is before its start gets 0 instead of
            // a negative duration.
            activity.duration = int(std::max<qint64>(0, w.start.secsTo(w.end) / 60));
            // Missing energy is stored as 0 calories; otherwise it is rounded to the nearest whole
            // number.
            activity.caloriesBurned = w.energyKcal ? int(std::llround(*w.energyKcal)) : 0;
            activity.intensity = QString();
            activity.source = QStringLiteral("Apple Health");
            activity.healthKitId = w.id;

            qCInfo(lcFitness).noquote() << QStringLiteral("Attempting to save new workout with healthKitId: ") + w.id;
            try {
                auto add = self->addImportedActivity(activity);
                const bool created = co_await add;
                // The controller may have been destroyed while the write was in flight; return
                // before touching any member state.
                if (!self) co_return;
                processed.insert(w.id);
                qCInfo(lcFitness).noquote() << (created ? QStringLiteral("Successfully saved workout to Firestore and marked as processed: ") + w.id
                                                       : QStringLiteral("Workout already stored, left as it is: ") + w.id);
            } catch (const std::exception &e) {
                qCWarning(lcFitness).noquote() << QStringLiteral("Error saving workout to Firestore: ") + errorText(e)
                                                  + QStringLiteral(". HealthKitId: ") + w.id;
                if (!self) co_return;
            }
        }
        qCInfo(lcFitness).noquote() << QStringLiteral("Workout sync completed successfully");
    } catch (const std::exception &e) {
        qCWarning(lcFitness).noquote() << QStringLiteral("Error during workout sync: ") + errorText(e);
    }
}
