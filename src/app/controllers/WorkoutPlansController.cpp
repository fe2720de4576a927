/*
 * Follows three live queries while someone is signed in: the user's workout plans, the active
 * exercise catalog and the user's dated plan days, and keeps in-memory lookups that every reader
 * answers from. A sign-in starts the streams under a new generation number and a sign-out cancels
 * them and clears everything; every listener callback checks that number, so answers from an
 * earlier session are dropped. A plan day's document id is the plan id, an underscore and the day
 * key, and readers and writers both build it that way. Edits go out as merge writes in one batch;
 * a new plan goes out through commitInRuns.
 */
#include "controllers/WorkoutPlansController.h"

#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Registry.h"
#include "facility/LogCategories.h"
#include "utils/DayKey.h"
#include "utils/ErrorText.h"
#include "utils/CloudAccess.h"
#include "utils/RunWrites.h"

#include <QPointer>

#include <algorithm>

namespace {
const QString kUid = QStringLiteral("uid");
} // namespace

WorkoutPlansController::~WorkoutPlansController() { _cancelStreams(); }

void WorkoutPlansController::onClose() { _cancelStreams(); }

// The uid passed in is unused; each stream reads uid() itself.
void WorkoutPlansController::onSignedIn(const QString &) { _initStreams(); }

void WorkoutPlansController::onSignedOut()
{
    // Streams stop before the data is cleared, so no late snapshot refills what was just emptied.
    _cancelStreams();
    _clearData();
}

void WorkoutPlansController::_initStreams()
{
    // A new generation before the streams start means callbacks from any listener of the previous
    // session no longer match.
    ++m_generation;
    _initUserPlansStream();
    _initExercisesStream();
    _initPlanDaysStream();
}

void WorkoutPlansController::_cancelStreams()
{
    // Each subscription is removed and emptied, so a later start or cancel does not remove it
    // twice.
    for (auto *sub : {&m_plansSub, &m_exercisesSub, &m_planDaysSub}) {
        if (*sub) (*sub)->remove();
        sub->reset();
    }
    ++m_generation;
}

// All four signals are sent so every view drops the previous user's data at once.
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

// Wraps a member handler in a listener that carries this controller's generation at the time of
// wrapping.
cloud::Query::Listener WorkoutPlansController::_listener(const char *errorPrefix, SnapshotHandler handler)
{
    QPointer<WorkoutPlansController> self(this);
    return [self, generation = m_generation, errorPrefix, handler](const cloud::QuerySnapshot &snap,
                                                                   const std::optional<cloud::Error> &error) {
        // A destroyed controller or a newer generation makes the snapshot a no-op.
        if (!self || self->m_generation != generation) return;
        if (error) {
            // On error only a warning is printed; the data last received stays.
            qCWarning(lcFitness).noquote() << QString::fromUtf8(errorPrefix) + error->toString();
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
    // With no signed-in user or no database, the stream stays unset and the plans stay as they
    // were.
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
    // The catalog query does not filter by user, but it is followed only while a user is signed
    // in.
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

// Each delivery rebuilds both plan lookups from the full snapshot.
void WorkoutPlansController::_onPlansSnapshot(const cloud::QuerySnapshot &snap)
{
    m_userPlans.clear();
    m_plansV2.clear();
    const bool hadCurrent = m_currentPlan.has_value();
    for (const cloud::DocumentSnapshot &doc : snap.docs()) {
        const QVariantMap data = doc.data();
        try {
            // Each document is parsed into both plan forms independently, so a failure in one form
            // still keeps the other.
            m_userPlans.append(WorkoutPlanModel::fromFirestore(doc.id(), data));
        } catch (const std::exception &e) {
            qCWarning(lcFitness).noquote() << QStringLiteral("Error parsing workout plan: ") + errorText(e);
        }
        try {
            m_plansV2.insert(doc.id(), WorkoutPlanV2::fromFirestore(doc.id(), data));
        } catch (const std::exception &e) {
            qCWarning(lcFitness).noquote() << QStringLiteral("Error parsing workout plan v2 ") + doc.id() + QStringLiteral(": ") + errorText(e);
        }
    }
    // A current plan is chosen only when none is held; once chosen it stays across later snapshots
    // until the data is cleared.
    if (!m_currentPlan) m_currentPlan = _heldPlan(m_userPlans);
    emit plansChanged();
    // The current-plan signal is sent only when this snapshot made the first choice.
    if (!hadCurrent && m_currentPlan) emit currentPlanChanged();
}

void WorkoutPlansController::_onPlanDaysSnapshot(const cloud::QuerySnapshot &snap)
{
    // Plan days are updated change by change instead of rebuilt: a removal deletes by document id,
    // an addition or modification overwrites it, and a day that fails to parse keeps its previous
    // entry if it had one.
    for (const cloud::DocumentChange &change : snap.docChanges()) {
        const QString id = change.doc().id();
        if (change.type() == cloud::DocumentChange::Removed) {
            m_planDays.remove(id);
        } else {
            try {
                m_planDays.insert(id, PlanDay::fromFirestore(id, change.doc().data()));
            } catch (const std::exception &e) {
                qCWarning(lcFitness).noquote() << QStringLiteral("Error parsing plan day ") + id + QStringLiteral(": ") + errorText(e);
            }
        }
        emit planDaysChanged();
    }
    emit planDaysChanged();
}

void WorkoutPlansController::_onExercisesSnapshot(const cloud::QuerySnapshot &snap)
{
    // The catalog and both exercise lookups are rebuilt from the full snapshot; a document that
    // fails to parse is left out of all three.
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
            qCWarning(lcFitness).noquote() << QStringLiteral("Error parsing exercise: ") + errorText(e);
        }
    }
    emit exerciseCatalogChanged();
}

// ---------------------------------------------------------------- readers

WorkoutPlansController::WorkoutPlansController(UserController *user, QObject *parent)
    : SignInAwareController(parent), m_user(user)
{
}

// The first plan with status "active" in snapshot order, otherwise the first plan of any status,
// otherwise none.
std::optional<WorkoutPlanModel> WorkoutPlansController::_heldPlan(const QList<WorkoutPlanModel> &plans)
{
    for (const WorkoutPlanModel &plan : plans)
        if (plan.status == QLatin1String("active")) return plan;
    if (!plans.isEmpty()) return plans.constFirst();
    return std::nullopt;
}

// Reads the stored state instead of the live lookups: the profile's currentPlanId when it is not
// empty, else the user's stored plans chosen by the same rule as the live list.
QCoro::Task<std::optional<QString>> WorkoutPlansController::_storedActivePlanId(cloud::Database *db, QString uid)
{
    auto profileRead = db->collection(QStringLiteral("users")).doc(uid).get();
    const cloud::DocumentSnapshot profile = co_await profileRead;
    const QString current = profile.get(QStringLiteral("currentPlanId")).toString();
    if (!current.isEmpty()) co_return current;
    auto plansRead = db->collection(QStringLiteral("user_plans")).whereEqualTo(kUid, uid).get();
    const cloud::QuerySnapshot stored = co_await plansRead;
    QList<WorkoutPlanModel> plans;
    for (const cloud::DocumentSnapshot &doc : stored.docs()) {
        try {
            plans.append(WorkoutPlanModel::fromFirestore(doc.id(), doc.data()));
        } catch (const std::exception &) {
            // left out, as the live list leaves it out
        }
    }
    const std::optional<WorkoutPlanModel> held = _heldPlan(plans);
    co_return held ? std::optional<QString>(held->id) : std::nullopt;
}

// The profile's currentPlanId wins over the plan held from the plans stream; the held plan is used
// only when the profile has none.
std::optional<QString> WorkoutPlansController::activePlanId() const
{
    if (const UserController *user = m_user) {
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
    // An active plan whose second form failed to parse, or has not arrived, yields none.
    if (it == m_plansV2.cend()) return std::nullopt;
    return *it;
}

std::optional<WeekTemplate> WorkoutPlansController::getTodaysWorkout() const
{
    if (!m_currentPlan) return std::nullopt;
    // Uses the held plan, not activePlanId(), and Qt's weekday numbering, 1 for Monday to 7 for
    // Sunday.
    return m_currentPlan->getWorkoutForDay(Clock::today().dayOfWeek());
}

std::optional<PlanDay> WorkoutPlansController::planDay(const QString &dayKey) const
{
    const std::optional<QString> id = activePlanId();
    if (!id) return std::nullopt;
    // For plan "p1" and a day key k the document id looked up is "p1_" followed by k.
    const auto it = m_planDays.constFind(*id + QLatin1Char('_') + dayKey);
    if (it == m_planDays.cend()) return std::nullopt;
    return *it;
}

QStringList WorkoutPlansController::activePlanDayKeys() const
{
    const std::optional<QString> id = activePlanId();
    if (!id) return {};
    // The underscore in the prefix keeps plan "p1" from also matching days of plan "p10", whose
    // keys start with "p10_".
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
    // Returned in key order, which follows the day keys' text order within the plan.
    for (const QString &key : activePlanDayKeys()) out.append(m_planDays.value(key));
    return out;
}

QList<PlanDay> WorkoutPlansController::futureSameWeekdayDays(const QString &dayKey) const
{
    const QDate day = dayOfKey(dayKey);
    // A day key that does not parse gives an empty list.
    if (!day.isValid()) return {};
    QList<PlanDay> out;
    for (const QString &key : activePlanDayKeys()) {
        const PlanDay &d = m_planDays[key];
        // The text after the last underscore is the day key; only keys after the given one,
        // compared as text, are considered.
        const QString keyDay = key.section(QLatin1Char('_'), -1);
        if (keyDay <= dayKey || !d.date || !d.date->isValid()) continue;
        // The weekday is taken from each day's stored date, not from its key; days without a valid
        // date were skipped above.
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
    // An id that is not found is tried as a slug.
    return getExerciseBySlug(id);
}

// ---------------------------------------------------------------- writes

namespace {
const QString kPlanDays = QStringLiteral("plan_days");
const QString kUserPlans = QStringLiteral("user_plans");
const QString kRestEn = QStringLiteral("Rest day");
const QString kRestAr = QStringLiteral("يوم راحة");

// The exercises in list order, numbered 1, 2, 3 ..., in map form.
QVariantList renumbered(const QList<PlanExercise> &exercises)
{
    QVariantList out;
    int order = 0;
    for (const PlanExercise &e : exercises) {
        PlanExercise copy = e;
        copy.order = ++order;
        out.append(copy.toMap());
    }
    return out;
}

// One entry of a day's edit history, with the moment of the change and the exercise lists removed
// and added.
QVariantMap editEntry(qint64 now, const QStringList &removed, const QStringList &added)
{
    return {{QStringLiteral("changed_at"), now},
            {QStringLiteral("removed"), QVariant(removed)},
            {QStringLiteral("added"), QVariant(added)}};
}

// arrayUnion adds the entry to the stored "edits" array rather than replacing the array.
QVariant appendEdit(const QVariantMap &entry) { return cloud::FieldValue::arrayUnion({entry}); }

QVariantMap userStamp(qint64 now)
{
    return {{QStringLiteral("last_modified_by"), QStringLiteral("user")}, {QStringLiteral("updated_at"), now}};
}
} // namespace

// Writes one payload to the given day of the active plan and, when asked, to every later day of
// the same weekday held in memory, all in one batch; merge keeps fields not in the payload, such
// as uid, plan_id and date. Throws when there is no active plan.
QCoro::Task<void> WorkoutPlansController::_writePlanDayChange(QString dayKey, QVariantMap payload, bool applyToFuture)
{
    const std::optional<QString> planId = activePlanId();
    if (!planId) throw std::runtime_error("No active plan");
    cloud::Database *db = database();
    const cloud::CollectionReference days = db->collection(kPlanDays);
    cloud::WriteBatch batch = db->batch();
    batch.set(days.doc(*planId + QLatin1Char('_') + dayKey), payload, cloud::SetOptions::merge());
    if (applyToFuture) {
        for (const PlanDay &later : futureSameWeekdayDays(dayKey))
            batch.set(days.doc(later.id), payload, cloud::SetOptions::merge());
    }
    auto commit = batch.commit();
    co_await commit;
}

QCoro::Task<void> WorkoutPlansController::updatePlanDayExercises(QString dayKey, QList<PlanExercise> exercises,
                                                                 QStringList added, QStringList removed,
                                                                 bool applyToFuture)
{
    // One moment serves both the stamp and the edit entry, so they carry the same time.
    const qint64 now = Clock::nowMs();
    QVariantMap payload = userStamp(now);
    payload.insert(QStringLiteral("exercises"), renumbered(exercises));
    // An edit entry is appended only when something was added or removed; a reorder alone records
    // none.
    if (!removed.isEmpty() || !added.isEmpty())
        payload.insert(QStringLiteral("edits"), appendEdit(editEntry(now, removed, added)));
    auto write = _writePlanDayChange(dayKey, payload, applyToFuture);
    co_await write;
}

QCoro::Task<void> WorkoutPlansController::convertPlanDayToRest(QString dayKey, QStringList removed, bool applyToFuture)
{
    const qint64 now = Clock::nowMs();
    // Turning a day into rest records the removed exercises and an empty added list.
    QVariantMap entry = editEntry(now, removed, {});
    entry.insert(QStringLiteral("converted_to"), QStringLiteral("rest"));
    QVariantMap payload = userStamp(now);
    payload.insert(QStringLiteral("type"), QStringLiteral("rest"));
    payload.insert(QStringLiteral("title_ar"), kRestAr);
    payload.insert(QStringLiteral("title_en"), kRestEn);
    // The exercise list is emptied explicitly, since a merge would otherwise keep the old one.
    payload.insert(QStringLiteral("exercises"), QVariantList());
    payload.insert(QStringLiteral("edits"), appendEdit(entry));
    auto write = _writePlanDayChange(dayKey, payload, applyToFuture);
    co_await write;
}

QCoro::Task<void> WorkoutPlansController::convertPlanDayToWorkout(QString dayKey, QList<PlanExercise> exercises,
                                                                  QString titleEn, QString titleAr, QStringList added,
                                                                  bool applyToFuture)
{
    const qint64 now = Clock::nowMs();
    // Turning a day into a workout records only what was added.
    QVariantMap entry = editEntry(now, {}, added);
    entry.insert(QStringLiteral("converted_to"), QStringLiteral("workout"));
    QVariantMap payload = userStamp(now);
    payload.insert(QStringLiteral("type"), QStringLiteral("workout"));
    payload.insert(QStringLiteral("title_ar"), titleAr);
    payload.insert(QStringLiteral("title_en"), titleEn);
    payload.insert(QStringLiteral("exercises"), renumbered(exercises));
    payload.insert(QStringLiteral("edits"), appendEdit(entry));
    auto write = _writePlanDayChange(dayKey, payload, applyToFuture);
    co_await write;
}

QCoro::Task<void> WorkoutPlansController::swapPlanDays(QString dateA, QString dateB)
{
    const std::optional<QString> planId = activePlanId();
    if (!planId) throw std::runtime_error("No active plan");
    const QString idA = *planId + QLatin1Char('_') + dateA;
    const QString idB = *planId + QLatin1Char('_') + dateB;
    // Both days must be held in memory; otherwise nothing is written and the call throws.
    if (!m_planDays.contains(idA) || !m_planDays.contains(idB)) throw std::runtime_error("Plan day not found");
    const qint64 now = Clock::nowMs();
    // The content of `day`, written onto the other date; the orders stay.
    const auto payloadOf = [now](const PlanDay &day, const QString &otherKey) {
        QVariantList exercises;
        for (const PlanExercise &e : day.exercises) exercises.append(e.toMap());
        QVariantMap entry = editEntry(now, {}, {});
        entry.insert(QStringLiteral("swapped_with"), otherKey);
        QVariantMap payload = userStamp(now);
        payload.insert(QStringLiteral("type"), day.type);
        payload.insert(QStringLiteral("title_ar"), day.titleAr);
        payload.insert(QStringLiteral("title_en"), day.titleEn);
        payload.insert(QStringLiteral("exercises"), exercises);
        payload.insert(QStringLiteral("edits"), appendEdit(entry));
        return payload;
    };
    // Both payloads are built from the held copies before anything is written: the document of
    // date A receives B's content tagged as swapped with B, and the other way round.
    const QVariantMap onA = payloadOf(m_planDays.value(idB), dateB);
    const QVariantMap onB = payloadOf(m_planDays.value(idA), dateA);
    cloud::Database *db = database();
    const cloud::CollectionReference days = db->collection(kPlanDays);
    // One batch, so the two days are committed together.
    cloud::WriteBatch batch = db->batch();
    batch.set(days.doc(idA), onA, cloud::SetOptions::merge());
    batch.set(days.doc(idB), onB, cloud::SetOptions::merge());
    auto commit = batch.commit();
    co_await commit;
}

QCoro::Task<void> WorkoutPlansController::markPlanDayLate(QString dayKey)
{
    const std::optional<QString> planId = activePlanId();
    // Every early return is silent: no active plan, already handled this session, or a day not
    // held.
    if (!planId) co_return;
    const QString id = *planId + QLatin1Char('_') + dayKey;
    if (m_lateMarkedDays.contains(id)) co_return;
    const auto it = m_planDays.constFind(id);
    // A merge write to a day not held would create a stray document without
    // uid, plan_id or date.
    if (it == m_planDays.cend()) co_return;
    // Remembered before the isLate check, so a day that is already late is not looked up again in
    // this session.
    m_lateMarkedDays.insert(id);
    if (it->isLate) co_return;
    QPointer<WorkoutPlansController> self(this);
    try {
        cloud::Database *db = database();
        auto write = db->collection(kPlanDays)
                         .doc(id)
                         .set({{QStringLiteral("is_late"), true}, {QStringLiteral("marked_late_at"), Clock::nowMs()}},
                              cloud::SetOptions::merge());
        co_await write;
    } catch (const std::exception &e) {
        // On failure the day is forgotten again, so a later call can retry; the controller is
        // checked because it may have been destroyed during the write.
        if (self) self->m_lateMarkedDays.remove(id);
        qCWarning(lcFitness).noquote() << QStringLiteral("Error marking plan day late ") + id + QStringLiteral(": ") + errorText(e);
    }
}

// Days maps a Qt weekday, 1 to 7, to that day's exercises and title; weekdays not in the map
// become rest days.
QCoro::Task<QString> WorkoutPlansController::createManualPlan(QString title, QDateTime startDate,
                                                              QMap<int, QPair<QList<PlanExercise>, QString>> days,
                                                              int weeks)
{
    const QString uid = this->uid();
    if (uid.isEmpty()) throw std::runtime_error("User not authenticated");
    if (days.isEmpty()) throw std::runtime_error("Plan has no workout days");
    cloud::Database *db = database();
    // doc() without a path makes a new id before anything is written, so the plan-day ids can be
    // built from it.
    const cloud::DocumentReference planRef = db->collection(kUserPlans).doc();
    const QString planId = planRef.id();
    // The start date is taken in the app's clock zone, as day keys are elsewhere.
    const QDate start = startDate.toTimeZone(Clock::zone()).date();
    // Weeks of 2 gives 14 day documents and an end date of start plus 13 days; zero or negative
    // weeks gives no day documents and an end date equal to the start.
    const int count = 7 * std::max(weeks, 0);
    const QDate last = start.addDays(std::max(count - 1, 0));

    // The plan followed until now, as stored: right after a start the profile
    // and the plans may not have arrived yet, and a plan archived by nobody
    // would stay active beside the new one.
    auto previousRead = _storedActivePlanId(db, uid);
    const std::optional<QString> previous = co_await previousRead;

    QList<PendingWrite> writes;
    writes.append(PendingWrite{planRef,
                   {{kUid, uid},
                    {QStringLiteral("schema_version"), qint64(2)},
                    {QStringLiteral("status"), QStringLiteral("active")},
                    {QStringLiteral("source"), QStringLiteral("manual")},
                    {QStringLiteral("title_en"), title},
                    {QStringLiteral("title_ar"), title},
                    {QStringLiteral("start_date"), dayKey(start)},
                    {QStringLiteral("end_date"), dayKey(last)},
                    {QStringLiteral("days_per_week"), qint64(days.size())},
                    {QStringLiteral("created_at"), Clock::nowMs()},
                    {QStringLiteral("last_modified_by"), QStringLiteral("user")}},
                   false});
    const cloud::CollectionReference dayDocs = db->collection(kPlanDays);
    for (int i = 0; i < count; ++i) {
        const QDate date = start.addDays(i);
        const QString key = dayKey(date);
        QVariantMap doc{{kUid, uid},
                        {QStringLiteral("plan_id"), planId},
                        {QStringLiteral("date"), key},
                        {QStringLiteral("schema_version"), qint64(2)}};
        // Example: a start on a Wednesday with days holding keys 1 and 3 gives a workout on the
        // first day, rest on Thursday to Sunday, and a workout on the following Monday.
        const auto it = days.constFind(date.dayOfWeek());
        if (it != days.cend()) {
            doc.insert(QStringLiteral("type"), QStringLiteral("workout"));
            doc.insert(QStringLiteral("title_en"), it->second);
            // The same title is stored for both languages.
            doc.insert(QStringLiteral("title_ar"), it->second);
            doc.insert(QStringLiteral("exercises"), renumbered(it->first));
        } else {
            doc.insert(QStringLiteral("type"), QStringLiteral("rest"));
            doc.insert(QStringLiteral("title_en"), kRestEn);
            doc.insert(QStringLiteral("title_ar"), kRestAr);
            doc.insert(QStringLiteral("exercises"), QVariantList());
        }
        writes.append(PendingWrite{dayDocs.doc(planId + QLatin1Char('_') + key), doc, false});
    }
    // The previous plan is archived only when one was found and it is not the new plan.
    if (previous && !previous->isEmpty() && *previous != planId)
        writes.append(PendingWrite{db->collection(kUserPlans).doc(*previous), {{QStringLiteral("status"), QStringLiteral("archived")}}, true});
    // Pointing the profile at the new plan makes it the one activePlanId() returns once the
    // profile update arrives.
    writes.append(PendingWrite{db->collection(QStringLiteral("users")).doc(uid), {{QStringLiteral("currentPlanId"), planId}}, true});
    auto commit = commitInRuns(db, writes);
    co_await commit;
    co_return planId;
}
