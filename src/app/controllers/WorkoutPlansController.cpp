#include "controllers/WorkoutPlansController.h"

#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Registry.h"
#include "utils/Console.h"
#include "utils/DayKey.h"
#include "utils/ErrorText.h"

#include <QPointer>

#include <algorithm>

namespace {
const QString kUid = QStringLiteral("uid");
} // namespace

WorkoutPlansController::~WorkoutPlansController() { _cancelStreams(); }

void WorkoutPlansController::onClose() { _cancelStreams(); }

void WorkoutPlansController::onSignedIn(const QString &) { _initStreams(); }

void WorkoutPlansController::onSignedOut()
{
    _cancelStreams();
    _clearData();
}

void WorkoutPlansController::_initStreams()
{
    ++m_generation;
    _initUserPlansStream();
    _initExercisesStream();
    _initPlanDaysStream();
}

void WorkoutPlansController::_cancelStreams()
{
    for (auto *sub : {&m_plansSub, &m_exercisesSub, &m_planDaysSub}) {
        if (*sub) (*sub)->remove();
        sub->reset();
    }
    ++m_generation;
}

void WorkoutPlansController::_clearData()
{
    m_userPlans.clear();
    m_exerciseCatalog.clear();
    m_currentPlan.reset();
    m_planDays.clear();
    m_plansV2.clear();
    m_exercisesBySlug.clear();
    m_exercisesById.clear();
    emit plansChanged();
    emit currentPlanChanged();
    emit planDaysChanged();
    emit exerciseCatalogChanged();
}

cloud::Query::Listener WorkoutPlansController::_listener(const char *errorPrefix, SnapshotHandler handler)
{
    QPointer<WorkoutPlansController> self(this);
    return [self, generation = m_generation, errorPrefix, handler](const cloud::QuerySnapshot &snap,
                                                                   const std::optional<cloud::Error> &error) {
        if (!self || self->m_generation != generation) return;
        if (error) {
            print(QString::fromUtf8(errorPrefix) + error->toString());
            return;
        }
        (self.data()->*handler)(snap);
    };
}

void WorkoutPlansController::_initUserPlansStream()
{
    if (m_plansSub) m_plansSub->remove();
    m_plansSub.reset();
    const QString uid = this->uid();
    cloud::Database *db = cloud::Database::instance();
    if (uid.isEmpty() || !db) return;
    m_plansSub = db->collection(QStringLiteral("user_plans"))
                     .whereEqualTo(kUid, uid)
                     .addSnapshotListener(_listener("Error in user plans stream: ",
                                                 &WorkoutPlansController::_onPlansSnapshot));
}

void WorkoutPlansController::_initExercisesStream()
{
    if (m_exercisesSub) m_exercisesSub->remove();
    m_exercisesSub.reset();
    cloud::Database *db = cloud::Database::instance();
    if (uid().isEmpty() || !db) return;
    m_exercisesSub = db->collection(QStringLiteral("workouts"))
                         .whereEqualTo(QStringLiteral("is_active"), true)
                         .addSnapshotListener(_listener("Error in exercises stream: ",
                                                     &WorkoutPlansController::_onExercisesSnapshot));
}

void WorkoutPlansController::_initPlanDaysStream()
{
    if (m_planDaysSub) m_planDaysSub->remove();
    m_planDaysSub.reset();
    const QString uid = this->uid();
    cloud::Database *db = cloud::Database::instance();
    if (uid.isEmpty() || !db) return;
    m_planDaysSub = db->collection(QStringLiteral("plan_days"))
                        .whereEqualTo(kUid, uid)
                        .addSnapshotListener(_listener("Error in plan_days stream: ",
                                                    &WorkoutPlansController::_onPlanDaysSnapshot));
}

void WorkoutPlansController::_onPlansSnapshot(const cloud::QuerySnapshot &snap)
{
    m_userPlans.clear();
    m_plansV2.clear();
    const bool hadCurrent = m_currentPlan.has_value();
    for (const cloud::DocumentSnapshot &doc : snap.docs()) {
        const QVariantMap data = doc.data();
        try {
            WorkoutPlanModel plan = WorkoutPlanModel::fromFirestore(doc.id(), data);
            m_userPlans.append(plan);
            if (plan.status == QLatin1String("active") && !m_currentPlan) m_currentPlan = plan;
        } catch (const std::exception &e) {
            print(QStringLiteral("Error parsing workout plan: ") + errorText(e));
        }
        try {
            m_plansV2.insert(doc.id(), WorkoutPlanV2::fromFirestore(doc.id(), data));
        } catch (const std::exception &e) {
            print(QStringLiteral("Error parsing workout plan v2 ") + doc.id() + QStringLiteral(": ") + errorText(e));
        }
    }
    if (!m_currentPlan && !m_userPlans.isEmpty()) m_currentPlan = m_userPlans.constFirst();
    emit plansChanged();
    if (!hadCurrent && m_currentPlan) emit currentPlanChanged();
}

void WorkoutPlansController::_onPlanDaysSnapshot(const cloud::QuerySnapshot &snap)
{
    for (const cloud::DocumentChange &change : snap.docChanges()) {
        const QString id = change.doc().id();
        if (change.type() == cloud::DocumentChange::Removed) {
            m_planDays.remove(id);
        } else {
            try {
                m_planDays.insert(id, PlanDay::fromFirestore(id, change.doc().data()));
            } catch (const std::exception &e) {
                print(QStringLiteral("Error parsing plan day ") + id + QStringLiteral(": ") + errorText(e));
            }
        }
        emit planDaysChanged();
    }
    emit planDaysChanged();
}

void WorkoutPlansController::_onExercisesSnapshot(const cloud::QuerySnapshot &snap)
{
    m_exerciseCatalog.clear();
    m_exercisesBySlug.clear();
    m_exercisesById.clear();
    for (const cloud::DocumentSnapshot &doc : snap.docs()) {
        try {
            const ExerciseModel e = ExerciseModel::fromFirestore(doc.id(), doc.data());
            m_exerciseCatalog.append(e);
            m_exercisesBySlug.insert(e.slug, e);
            m_exercisesById.insert(e.id, e);
        } catch (const std::exception &e) {
            print(QStringLiteral("Error parsing exercise: ") + errorText(e));
        }
    }
    emit exerciseCatalogChanged();
}

// ---------------------------------------------------------------- readers

std::optional<QString> WorkoutPlansController::activePlanId() const
{
    if (auto *user = Registry::find<UserController>()) {
        const std::optional<UserModel> &profile = user->userModel();
        if (profile && !profile->currentPlanId.isEmpty()) return profile->currentPlanId;
    }
    if (m_currentPlan) return m_currentPlan->id;
    return std::nullopt;
}

std::optional<WorkoutPlanV2> WorkoutPlansController::activePlanV2() const
{
    const std::optional<QString> id = activePlanId();
    if (!id) return std::nullopt;
    const auto it = m_plansV2.constFind(*id);
    if (it == m_plansV2.cend()) return std::nullopt;
    return *it;
}

std::optional<WeekTemplate> WorkoutPlansController::getTodaysWorkout() const
{
    if (!m_currentPlan) return std::nullopt;
    return m_currentPlan->getWorkoutForDay(Clock::today().dayOfWeek());
}

std::optional<PlanDay> WorkoutPlansController::planDay(const QString &dayKey) const
{
    const std::optional<QString> id = activePlanId();
    if (!id) return std::nullopt;
    const auto it = m_planDays.constFind(*id + QLatin1Char('_') + dayKey);
    if (it == m_planDays.cend()) return std::nullopt;
    return *it;
}

QStringList WorkoutPlansController::activePlanDayKeys() const
{
    const std::optional<QString> id = activePlanId();
    if (!id) return {};
    const QString prefix = *id + QLatin1Char('_');
    QStringList keys;
    // QMap keeps its keys in ascending order.
    for (auto it = m_planDays.lowerBound(prefix); it != m_planDays.cend() && it.key().startsWith(prefix); ++it)
        keys.append(it.key());
    return keys;
}

QList<PlanDay> WorkoutPlansController::planDaysForActivePlan() const
{
    QList<PlanDay> out;
    for (const QString &key : activePlanDayKeys()) out.append(m_planDays.value(key));
    return out;
}

QList<PlanDay> WorkoutPlansController::futureSameWeekdayDays(const QString &dayKey) const
{
    const QDate day = dayOfKey(dayKey);
    if (!day.isValid()) return {};
    QList<PlanDay> out;
    for (const QString &key : activePlanDayKeys()) {
        const PlanDay &d = m_planDays[key];
        const QString keyDay = key.section(QLatin1Char('_'), -1);
        if (keyDay <= dayKey || !d.date || !d.date->isValid()) continue;
        if (d.date->date().dayOfWeek() == day.dayOfWeek()) out.append(d);
    }
    return out;
}

std::optional<ExerciseModel> WorkoutPlansController::getExerciseBySlug(const QString &slug) const
{
    const auto it = m_exercisesBySlug.constFind(slug);
    if (it == m_exercisesBySlug.cend()) return std::nullopt;
    return *it;
}

std::optional<ExerciseModel> WorkoutPlansController::getExerciseById(const QString &id) const
{
    const auto it = m_exercisesById.constFind(id);
    if (it != m_exercisesById.cend()) return *it;
    return getExerciseBySlug(id);
}
