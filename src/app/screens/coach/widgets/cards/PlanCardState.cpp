/*
 * Drives a whole-plan card or a one-day card from live database listeners. Once QML completes the
 * component, subscribe opens a listener on the plan document. For a signed-in user it also opens
 * one on either the plan's first seven day documents, ordered by date, or the single day document
 * planId_date. Each listener writes into members and emits changed, which rebuilds the day rows
 * model; status, title, meta, day and moreDays are recomputed from those members on every read.
 * cancel removes the registrations on resubscribe and on destruction.
 */
#include "screens/coach/widgets/cards/PlanCardState.h"

#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "screens/coach/widgets/cards/CardBlockBuilderState.h"
#include "translations/AppTranslations.h"
#include "utils/CloudAccess.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"

namespace {

// Caps: at most five workout rows in plan view, six exercises in day view and four thumbnails per
// row; overflow is shown as counts.
const int kDayRows = 5;
const int kExerciseRows = 6;
const int kThumbs = 4;

QString text(const QString &key, const QVariantMap &params = {}) { return AppTranslations::tr(key, params); }
// Any language code other than "en" selects the Arabic titles and names.
bool arabic() { return AppTranslations::languageCode() != QLatin1String("en"); }

QString dayKeyOf(const PlanDay &day)
{
    // A day without a valid date gives an empty key, so it never matches a date in resolvedDay.
    return day.date && day.date->isValid() ? day.date->date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString weekday(const PlanDay &day)
{
    return day.weekdayLabel([](const QString &key) { return AppTranslations::tr(key); });
}

void log(const QString &line) { qCInfo(lcCoach).noquote() << QStringLiteral("[plan_card] ") + line; }

} // namespace

PlanCardState::PlanCardState(QObject *parent) : QObject(parent)
{
    // Rows that stay keep their delegates when a day or the catalogue changes.
    connect(this, &PlanCardState::changed, this, [this] { m_dayRows->setRows(dayRowList()); });
}

void PlanCardState::setPlans(WorkoutPlansController *plans)
{
    if (m_plans == plans) return;
    // Drops every connection from the previous controller so its signals stop refreshing this
    // card.
    if (m_plans) disconnect(m_plans, nullptr, this, nullptr);
    m_plans = plans;
    if (m_plans) {
        connect(m_plans, &WorkoutPlansController::planDaysChanged, this, &PlanCardState::changed);
        connect(m_plans, &WorkoutPlansController::exerciseCatalogChanged, this, &PlanCardState::changed);
    }
    // Emitted even when the controller is cleared, so rows and day fall back to this card's own
    // data.
    emit changed();
}

PlanCardState::~PlanCardState() { cancel(); }

void PlanCardState::cancel()
{
    // Removing each live registration and resetting the optional makes cancel repeatable: a second
    // call, or the destructor after an early return in subscribe, does nothing more.
    for (auto *sub : {&m_planSub, &m_daysSub, &m_daySub}) {
        if (*sub) (*sub)->remove();
        sub->reset();
    }
}

void PlanCardState::subscribe()
{
    cancel();
    // onPlan and the days query compare against this captured uid.
    m_uid = Session::currentUid();
    // Ids from a reply become document paths: a path-like one never reaches the database.
    if (!isSafeDocumentId(m_planId) || (!m_date.isEmpty() && !isSafeDocumentId(m_date))) {
        m_loading = false;
        m_unavailable = true;
        emit changed();
        return;
    }
    // database() may throw; the card then shows unavailable instead of listening.
    cloud::Database *db = nullptr;
    try {
        db = database();
    } catch (const std::exception &) {
        m_loading = false;
        m_unavailable = true;
        emit changed();
        return;
    }
    // Listeners hold only a QPointer, so a snapshot that arrives after destruction is ignored.
    QPointer<PlanCardState> self(this);
    m_planSub = db->collection(QStringLiteral("user_plans")).doc(m_planId).addSnapshotListener(
        [self](const cloud::DocumentSnapshot &snap, const std::optional<cloud::Error> &error) {
            if (self) self->onPlan(snap, error);
        });
    // Without a signed-in user only the plan listener runs, and onPlan then always reports
    // unavailable because m_uid is empty.
    if (m_uid.isEmpty()) return;
    if (m_date.isEmpty()) {
        m_daysSub = db->collection(QStringLiteral("plan_days"))
                        .whereEqualTo(QStringLiteral("uid"), m_uid)
                        .whereEqualTo(QStringLiteral("plan_id"), m_planId)
                        .orderBy(QStringLiteral("date"))
                        .limit(7)
                        .addSnapshotListener([self](const cloud::QuerySnapshot &snap, const std::optional<cloud::Error> &error) {
                            if (!self) return;
                            // On a stream error m_days keeps its last value; probe only logs
                            // whether the start-date day document can be read.
                            if (error) {
                                log(QStringLiteral("days stream FAILED: cloud::Error: ") + error->toString());
                                self->probe();
                                return;
                            }
                            QList<PlanDay> days;
                            QStringList ids;
                            for (const cloud::DocumentSnapshot &doc : snap.docs()) {
                                // A day that fails to parse is logged and skipped, and the others
                                // still show.
                                try {
                                    days.append(PlanDay::fromFirestore(doc.id(), doc.data()));
                                    ids.append(doc.id());
                                } catch (const std::exception &e) {
                                    log(QStringLiteral("unreadable day ") + doc.id() + QStringLiteral(": ") + errorText(e));
                                }
                            }
                            log(QStringLiteral("days: ") + QString::number(days.size()) + QStringLiteral(" ids=[") +
                                ids.join(QStringLiteral(", ")) + QLatin1Char(']'));
                            self->m_days = days;
                            emit self->changed();
                        });
    } else {
        // With a day key the document id joins plan and key with an underscore, e.g. plan "abc"
        // and key "k" give "abc_k".
        m_daySub = db->collection(QStringLiteral("plan_days")).doc(m_planId + QLatin1Char('_') + m_date).addSnapshotListener(
            [self](const cloud::DocumentSnapshot &snap, const std::optional<cloud::Error> &error) {
                if (!self) return;
                // Marks that the day listener has reported at least once, so status can move from
                // loading to unavailable when no day resolves.
                self->m_dayAnswered = true;
                // Cleared before each snapshot so that a deleted or unreadable document removes
                // the previous day.
                self->m_ownDay.reset();
                if (error) log(QStringLiteral("day doc stream error: cloud::Error: ") + error->toString());
                else if (snap.exists()) {
                    try {
                        self->m_ownDay = PlanDay::fromFirestore(snap.id(), snap.data());
                    } catch (const std::exception &) {
                    }
                }
                emit self->changed();
            });
    }
}

void PlanCardState::onPlan(const cloud::DocumentSnapshot &snap, const std::optional<cloud::Error> &error)
{
    // Each snapshot starts from unavailable; only an existing plan owned by m_uid clears it. An
    // error, a missing document and another owner all leave it set.
    m_loading = false;
    m_unavailable = true;
    m_plan.reset();
    if (error) {
        log(QStringLiteral("meta stream error: cloud::Error: ") + error->toString());
    } else if (!snap.exists()) {
        log(QStringLiteral("meta missing for ") + m_planId);
    } else {
        const WorkoutPlanV2 plan = WorkoutPlanV2::fromFirestore(snap.id(), snap.data());
        if (!m_uid.isEmpty() && plan.uid == m_uid) {
            m_plan = plan;
            m_unavailable = false;
        } else {
            log(QStringLiteral("ownership mismatch planUid=") + plan.uid + QStringLiteral(" myUid=") + m_uid);
        }
    }
    emit changed();
}

void PlanCardState::probe()
{
    if (!m_plan || !m_plan->startDate) {
        log(QStringLiteral("probe skipped — no start_date yet"));
        return;
    }
    // Example: plan "abc" with a start date gives "abc_" followed by that date as yyyy-MM-dd.
    const QString id = m_planId + QLatin1Char('_') + m_plan->startDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    // The read runs in a detached coroutine that captures only the id by value and touches no
    // member of this card.
    [](QString id) -> QCoro::Task<void> {
        try {
            auto read = database()->collection(QStringLiteral("plan_days")).doc(id).get();
            const cloud::DocumentSnapshot snap = co_await read;
            log(QStringLiteral("probe get ") + id + QStringLiteral(" → exists=") +
                (snap.exists() ? QStringLiteral("true") : QStringLiteral("false")));
        } catch (const std::exception &e) {
            log(QStringLiteral("probe get ") + id + QStringLiteral(" → FAILED: ") + errorText(e));
        }
    }(id);
}

std::optional<PlanDay> PlanCardState::resolvedDay() const
{
    // The controller's cache is tried first: the exact key planId_date, then any key prefixed
    // planId_ whose date formats to m_date. Only after that is this card's own day document used.
    if (m_plans) {
        const QMap<QString, PlanDay> &map = m_plans->planDays();
        const QString exact = m_planId + QLatin1Char('_') + m_date;
        if (auto it = map.constFind(exact); it != map.cend()) return *it;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (it.key().startsWith(m_planId + QLatin1Char('_')) && dayKeyOf(*it) == m_date) return *it;
    }
    return m_ownDay;
}

QString PlanCardState::status() const
{
    // Order matters: loading wins, then unavailability, then plan versus day. A day card with no
    // resolved day stays loading until the day listener has answered.
    if (m_loading) return QStringLiteral("loading");
    if (m_unavailable || !m_plan) return QStringLiteral("unavailable");
    if (m_date.isEmpty()) return QStringLiteral("plan");
    if (resolvedDay()) return QStringLiteral("day");
    return m_dayAnswered ? QStringLiteral("unavailable") : QStringLiteral("loading");
}

QString PlanCardState::title() const { return m_plan ? m_plan->titleFor(arabic()) : QString(); }

QString PlanCardState::meta() const
{
    if (!m_plan) return {};
    const int weeks = m_plan->totalWeeks();
    // A plan of under one week gets the shorter text with days per week only.
    if (weeks < 1) return text(QStringLiteral("chat.card.plan_meta_days_only"), {{QStringLiteral("days"), m_plan->daysPerWeek}});
    return text(QStringLiteral("chat.card.plan_meta"),
                {{QStringLiteral("weeks"), weeks}, {QStringLiteral("days"), m_plan->daysPerWeek}});
}

QVariantMap PlanCardState::exerciseInfo(const QString &exerciseId) const
{
    // Without the controller, or for an unknown id, the name falls back to the raw id and the
    // image to empty.
    const std::optional<ExerciseModel> ex = m_plans ? m_plans->getExerciseById(exerciseId) : std::nullopt;
    return {{QStringLiteral("name"), ex ? ex->name(!arabic(), SettingsController::exerciseNamesInEnglish(m_settings)) : exerciseId},
            {QStringLiteral("image"), ex ? ex->imgLink : QString()}};
}

QList<QVariantMap> PlanCardState::dayRowList() const
{
    QList<QVariantMap> rows;
    for (const PlanDay &day : m_days) {
        // Rest days are skipped before the cap is checked, so five workout rows can come from more
        // than five days.
        if (!day.isWorkout()) continue;
        if (rows.size() == kDayRows) break;
        QStringList label;
        if (const QString w = weekday(day); !w.isEmpty()) label.append(w);
        if (const QString t = day.titleFor(arabic()); !t.isEmpty()) label.append(t);
        QStringList thumbs;
        for (const PlanExercise &e : day.exercises.mid(0, kThumbs))
            thumbs.append(exerciseInfo(e.exerciseId).value(QStringLiteral("image")).toString());
        rows.append(QVariantMap{{QStringLiteral("key"), day.id},
                                {QStringLiteral("label"), label.join(QStringLiteral(" · "))},
                                {QStringLiteral("thumbs"), thumbs},
                                {QStringLiteral("more"), qMax(0, int(day.exercises.size()) - kThumbs)}});
    }
    return rows;
}

QString PlanCardState::moreDays() const
{
    const auto workouts = std::count_if(m_days.cbegin(), m_days.cend(), [](const PlanDay &d) { return d.isWorkout(); });
    // Example: 7 workout days give a count of 2; 5 or fewer give empty text.
    if (workouts <= kDayRows) return {};
    return text(QStringLiteral("chat.card.plan_more_days"), {{QStringLiteral("count"), qint64(workouts - kDayRows)}});
}

QVariantMap PlanCardState::day() const
{
    const std::optional<PlanDay> day = resolvedDay();
    if (!day) return {};
    // A workout day with no exercises is shown like a rest day and cannot be opened.
    const bool active = day->isWorkout() && !day->exercises.isEmpty();
    QVariantList exercises;
    if (active) {
        for (const PlanExercise &e : day->exercises.mid(0, kExerciseRows)) {
            QVariantMap row = exerciseInfo(e.exerciseId);
            row.insert(QStringLiteral("target"), QString::number(e.targetSets) + QStringLiteral(" × ") + e.targetReps);
            exercises.append(row);
        }
    }
    return {{QStringLiteral("active"), active},
            {QStringLiteral("icon"), active ? QStringLiteral("🏋️") : QStringLiteral("🛌")},
            {QStringLiteral("weekday"), weekday(*day)},
            {QStringLiteral("title"), day->titleFor(arabic())},
            {QStringLiteral("exercises"), exercises},
            {QStringLiteral("more"), active ? qMax(0, int(day->exercises.size()) - kExerciseRows) : 0}};
}

void PlanCardState::openDay()
{
    // Recomputes day() and opens only an active day.
    if (!day().value(QStringLiteral("active")).toBool()) return;
    Navigator::instance()->push(QStringLiteral("workout-day"),
                                {{QStringLiteral("planId"), m_planId}, {QStringLiteral("date"), m_date}});
}
