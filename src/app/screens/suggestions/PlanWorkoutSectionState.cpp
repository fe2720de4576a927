/*
 * Builds the plans tab's workout section: a card row for each day of the active plan with its
 * status and exercises, a header for the plan, and a layout of plan, migration offer or no plan.
 * Every controller signal goes through scheduleRebuild, which merges a burst into one rebuild on a
 * later event loop turn. rebuild recomputes all rows from the controllers and hands them to the
 * days model. State the cards need across rebuilds is kept here by day: the chosen expansion, busy
 * days, editors and days already sent as late. Actions open sheets, dialogs or pickers through the
 * navigator and write through the plans controller.
 */
#include "screens/suggestions/PlanWorkoutSectionState.h"

#include "controllers/ExerciseSessionController.h"
#include "controllers/NavigationController.h"
#include "controllers/SettingsController.h"
#include "controllers/UserController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "screens/gym/ExercisePickerScreenState.h"
#include "screens/gym/GymText.h"
#include "screens/gym/WorkoutDayScreenState.h"
#include "screens/suggestions/PlanDayEditorState.h"
#include "coordinators/LegacyPlanMigrator.h"
#include "translations/AppTranslations.h"
#include "utils/DayKey.h"
#include "utils/Repoint.h"
#include "services/AppToast.h"

#include <QQmlEngine>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

namespace {
// Folder of the QML sheets and dialogs opened from here; each call appends a file name.
const QString kSheets = QStringLiteral("qrc:/Nalvo/screens/suggestions/");
QString text(const QString &key) { return AppTranslations::tr(key); }
QString text(const QString &key, const QVariantMap &params) { return AppTranslations::tr(key, params); }

// The shared dark toast style; callers change only the duration, or the colour for errors.
ToastOptions plainToast(int ms)
{
    ToastOptions o;
    o.backgroundColor = QColor::fromRgbF(0, 0, 0, 0.87);
    o.colorText = Qt::white;
    o.borderRadius = 12;
    o.margin = QMargins(12, 12, 12, 12);
    o.durationMs = ms;
    return o;
}

// Gives day and short month in the Arabic or English locale; a missing or invalid date gives an
// empty string, which joinNonEmpty then drops.
QString formatDate(const std::optional<QDateTime> &date, bool arabic)
{
    if (!date || !date->isValid()) return {};
    return QLocale(arabic ? QStringLiteral("ar") : QStringLiteral("en")).toString(date->date(), QStringLiteral("d MMM"));
}

// Joins only non-empty parts, so a missing piece leaves no stray separator: a weekday with no date
// joined by " · " gives just the weekday.
QString joinNonEmpty(const QStringList &parts, const QString &sep)
{
    QStringList kept;
    for (const QString &p : parts)
        if (!p.isEmpty()) kept.append(p);
    return kept.join(sep);
}
} // namespace

// ---------------------------------------------------------------- pure parts

PlanWorkoutSectionState::DayView PlanWorkoutSectionState::viewOf(
    const PlanDay &day, const QString &todayKey,
    const std::function<std::optional<ExerciseSessionV2>(const QString &)> &sessionFor)
{
    // Derives a day's display state from its plan entry and a session lookup for each exercise, so
    // it runs without controllers. A day is a workout only when it is marked so and has exercises.
    // Any session, complete or not, marks the day logged, and done counts the completed ones.
    DayView v;
    v.workout = day.isWorkout() && !day.exercises.isEmpty();
    v.total = int(day.exercises.size());
    for (const PlanExercise &e : day.exercises) {
        const std::optional<ExerciseSessionV2> s = sessionFor(e.exerciseId);
        if (!s) continue;
        v.anyLogged = true;
        if (s->isCompleted) ++v.done;
    }
    // allDone needs a completed session for every exercise: four exercises with three completed
    // give false.
    v.allDone = v.workout && v.done >= v.total;
    // Day keys are compared as text against today's key; a smaller key is a past day.
    v.past = dayKeyOf(day.id) < todayKey;
    v.late = v.workout && v.past && !v.allDone;
    // Status is chosen in this order: rest, then all done, then any logged, then past as missed,
    // else planned. A past day with some sessions is therefore in progress, not missed.
    if (!v.workout) v.status = Status::Rest;
    else if (v.allDone) v.status = Status::Done;
    else if (v.anyLogged) v.status = Status::InProgress;
    else if (v.past) v.status = Status::Missed;
    else v.status = Status::Planned;
    return v;
}

QString PlanWorkoutSectionState::statusName(Status status)
{
    switch (status) {
    case Status::Rest: return QStringLiteral("rest");
    case Status::Done: return QStringLiteral("done");
    case Status::InProgress: return QStringLiteral("inProgress");
    case Status::Missed: return QStringLiteral("missed");
    case Status::Planned: return QStringLiteral("planned");
    }
    return {};
}

// English has a singular and a plural; Arabic uses one form for 1, one for 2, one suffix after 3
// to 10 and another above 10, so 12 gives the number followed by the last suffix.
QString PlanWorkoutSectionState::weeksLabel(int n, bool arabic)
{
    if (!arabic) return n == 1 ? QStringLiteral("1 week") : QString::number(n) + QStringLiteral(" weeks");
    if (n == 1) return QStringLiteral("أسبوع");
    if (n == 2) return QStringLiteral("أسبوعان");
    return QString::number(n) + (n <= 10 ? QStringLiteral(" أسابيع") : QStringLiteral(" أسبوعًا"));
}

// Splits like weeksLabel, except that in Arabic every number from 3 up takes the same suffix.
QString PlanWorkoutSectionState::daysPerWeekLabel(int n, bool arabic)
{
    if (!arabic) return n == 1 ? QStringLiteral("1 day/week") : QString::number(n) + QStringLiteral(" days/week");
    if (n == 1) return QStringLiteral("يوم/الأسبوع");
    if (n == 2) return QStringLiteral("يومان/الأسبوع");
    return QString::number(n) + QStringLiteral(" أيام/الأسبوع");
}

// Splits on runs of underscores and whitespace, drops empty pieces and upper-cases only each
// piece's first letter: "upper_body  strength" becomes "Upper Body Strength".
QString PlanWorkoutSectionState::cap(const QString &text)
{
    static const QRegularExpression split(QStringLiteral("[_\\s]+"));
    QStringList pieces;
    for (QString piece : text.split(split, Qt::SkipEmptyParts)) {
        piece[0] = piece.at(0).toUpper();
        pieces.append(piece);
    }
    return pieces.join(QLatin1Char(' '));
}

// ---------------------------------------------------------------- state

namespace {
// The day rows. A card's own state is kept by its day, outside the card:
// the days of another plan take over the cards shown instead of new ones
// being made.
class DaysModel : public KeyedMapModel {
public:
    using KeyedMapModel::KeyedMapModel;
    // The only way rebuild passes day rows to the model.
    void handOverRows(QList<QVariantMap> rows) { sync(std::move(rows), true); }
};
} // namespace

// Rebuilds once at construction so the model and layout hold values before QML sets properties;
// the migrator's signal is forwarded so the migrating property follows it.
PlanWorkoutSectionState::PlanWorkoutSectionState(QObject *parent) : QObject(parent), m_days(new DaysModel(this))
{
    connect(LegacyPlanMigrator::instance(), &LegacyPlanMigrator::migratingChanged, this,
            &PlanWorkoutSectionState::migratingChanged);
    rebuild();
}

void PlanWorkoutSectionState::componentComplete()
{
    // Setters skip their own rebuild while m_loading is set, so the properties QML assigns during
    // creation end in this single rebuild.
    m_loading = false;
    rebuild();
}

void PlanWorkoutSectionState::setPlans(WorkoutPlansController *plans)
{
    // repoint returns false when nothing changed, so refresh connections are made only when the
    // pointer really changes, and only for a non-null controller.
    if (!repoint(m_plans, plans, this)) return;
    if (plans) {
        const auto refresh = [this] { scheduleRebuild(); };
        connect(plans, &WorkoutPlansController::planDaysChanged, this, refresh);
        connect(plans, &WorkoutPlansController::plansChanged, this, refresh);
        connect(plans, &WorkoutPlansController::exerciseCatalogChanged, this, refresh);
        connect(plans, &WorkoutPlansController::currentPlanChanged, this, refresh);
    }
    if (!m_loading) scheduleRebuild();
}

void PlanWorkoutSectionState::setSessions(ExerciseSessionController *sessions)
{
    if (!repoint(m_sessions, sessions, this)) return;
    if (sessions) {
        const auto refresh = [this] { scheduleRebuild(); };
        connect(sessions, &ExerciseSessionController::sessionsV2Changed, this, refresh);
        connect(sessions, &ExerciseSessionController::sessionsChanged, this, refresh);
    }
    if (!m_loading) scheduleRebuild();
}

void PlanWorkoutSectionState::setUser(UserController *user)
{
    if (!repoint(m_user, user, this)) return;
    if (user) connect(user, &UserController::profileChanged, this, [this] { scheduleRebuild(); });
    if (!m_loading) scheduleRebuild();
}

void PlanWorkoutSectionState::setLanguage(LanguageController *language)
{
    // Language and exercise-name setting changes are followed through the gym helpers, which call
    // back into scheduleRebuild.
    if (repoint(m_language, language, this)) gym::followLanguage(this, language, [this] { scheduleRebuild(); });
}

void PlanWorkoutSectionState::setSettings(SettingsController *settings)
{
    if (repoint(m_settings, settings, this)) gym::followNameSwitch(this, settings, [this] { scheduleRebuild(); });
}

WorkoutPlansController *PlanWorkoutSectionState::plans() const { return m_plans; }
ExerciseSessionController *PlanWorkoutSectionState::sessions() const { return m_sessions; }

bool PlanWorkoutSectionState::migrating() const { return LegacyPlanMigrator::instance()->isMigrating(); }

void PlanWorkoutSectionState::scheduleRebuild()
{
    // A snapshot reports each changed day: rebuild once after the burst.
    if (m_rebuildQueued) return;
    // The flag is cleared before rebuilding, so signals raised during the rebuild queue a fresh
    // pass.
    m_rebuildQueued = true;
    // A zero-interval timer runs after control returns to the event loop; with this section as
    // context, it does not fire once the section is destroyed.
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        rebuild();
    });
}

std::optional<ExerciseModel> PlanWorkoutSectionState::catalogueExercise(const QString &id) const
{
    if (!m_plans) return std::nullopt;
    return m_plans->getExerciseById(id);
}

QString PlanWorkoutSectionState::nameEnFor(const QString &id) const
{
    const std::optional<ExerciseModel> e = catalogueExercise(id);
    // An exercise missing from the catalogue falls back to its id.
    return e ? e->nameEn : id;
}

// Builds one exercise row for both the day cards and the editor; known tells whether the catalogue
// has the exercise, and without it the name is the id and the image is empty.
QVariantMap PlanWorkoutSectionState::rowOf(const PlanExercise &exercise) const
{
    const std::optional<ExerciseModel> e = catalogueExercise(exercise.exerciseId);
    return {{QStringLiteral("exerciseId"), exercise.exerciseId},
            {QStringLiteral("name"), e ? e->name(gym::englishUi(), SettingsController::exerciseNamesInEnglish(m_settings)) : exercise.exerciseId},
            {QStringLiteral("summary"), prescriptionSummary(exercise)},
            {QStringLiteral("image"), e ? e->imgLink : QString()},
            {QStringLiteral("known"), e.has_value()}};
}

void PlanWorkoutSectionState::rebuild()
{
    const bool arabic = !gym::englishUi();
    // Without a plans controller there are no days and no legacy plan.
    const QList<PlanDay> days = m_plans ? m_plans->planDaysForActivePlan() : QList<PlanDay>();
    const std::optional<WorkoutPlanModel> legacy =
        m_plans ? LegacyPlanMigrator::legacyActivePlan(*m_plans) : std::nullopt;
    // Eligibility is checked against the session history and the current time; without a sessions
    // controller there is no offer.
    const bool eligible =
        legacy && m_sessions && LegacyPlanMigrator::isEligible(m_sessions->sessions(), Clock::now());
    // After a failed run some days may be written while the plan is still
    // the older one: keep the offer (the only retry) above them.
    m_offerMigration = legacy && eligible;
    // Days take precedence over the offer, and the offer over the empty state.
    m_layout = !days.isEmpty() ? QStringLiteral("plan")
             : m_offerMigration ? QStringLiteral("migration")
                                : QStringLiteral("noPlan");

    // Today's key is read once, so every day in this pass is judged against the same date.
    const QString todayKey = dayKey(Clock::today());
    const auto translate = [](const QString &key) { return text(key); };
    int total = 0, completed = 0;
    QList<QVariantMap> rows;
    QStringList toMarkLate;
    for (const PlanDay &day : days) {
        const QString key = dayKeyOf(day.id);
        // Sessions are looked up by this day's key, so the same exercise on two dates gives two
        // separate sessions.
        const auto sessionFor = [this, &key](const QString &exerciseId) {
            return m_sessions ? m_sessions->v2SessionFor(key, exerciseId) : std::nullopt;
        };
        const DayView v = viewOf(day, todayKey, sessionFor);
        if (v.workout) {
            ++total;
            if (v.allDone) ++completed;
        }
        // m_lateRequested keeps day ids for the section's lifetime, so each late day is sent to
        // the controller at most once, and never when the day is already flagged late.
        if (v.late && !day.isLate && !m_lateRequested.contains(day.id)) {
            m_lateRequested.insert(day.id);
            toMarkLate.append(key);
        }
        QVariantList exercises;
        if (v.workout) {
            for (const PlanExercise &e : day.exercises) {
                QVariantMap row = rowOf(e);
                const std::optional<ExerciseSessionV2> s = sessionFor(e.exerciseId);
                const int sets = s ? int(s->sets.size()) : 0;
                // The exercise's state is done for a completed session, sets when at least one set
                // is logged, otherwise none.
                row.insert(QStringLiteral("state"), s && s->isCompleted ? QStringLiteral("done")
                                                    : sets >= 1         ? QStringLiteral("sets")
                                                                        : QStringLiteral("none"));
                row.insert(QStringLiteral("setsText"), text(QStringLiteral("gym.sets_logged"), {{QStringLiteral("count"), sets}}));
                exercises.append(row);
            }
        }
        QString pill;
        // The pill shows done; done out of total while in progress; the exercise count when
        // planned; missed; or rest.
        switch (v.status) {
        case Status::Done: pill = text(QStringLiteral("gym.done")); break;
        case Status::InProgress:
            pill = text(QStringLiteral("gym.in_progress"), {{QStringLiteral("done"), v.done}, {QStringLiteral("total"), v.total}});
            break;
        case Status::Planned: pill = text(QStringLiteral("gym.exercise_count"), {{QStringLiteral("count"), v.total}}); break;
        case Status::Missed: pill = text(QStringLiteral("gym.missed")); break;
        case Status::Rest: pill = text(QStringLiteral("gym.rest_day")); break;
        }
        const QString title = day.titleFor(arabic);
        // The row key is the day id, which the expansion map and editors also use; dayKey is the
        // date key used for sessions, busy flags and writes. Expansion follows the user's last
        // choice and otherwise starts open unless the day is all done.
        rows.append({{QStringLiteral("key"), day.id},
                     {QStringLiteral("dayKey"), key},
                     {QStringLiteral("line"), joinNonEmpty({day.weekdayLabel(translate), formatDate(day.date, arabic)},
                                                           QStringLiteral(" · "))},
                     {QStringLiteral("title"), v.status == Status::Rest ? text(QStringLiteral("gym.rest_day"))
                                               : title.isEmpty()        ? text(QStringLiteral("gym.workout_day"))
                                                                        : title},
                     {QStringLiteral("status"), statusName(v.status)},
                     {QStringLiteral("pill"), pill},
                     {QStringLiteral("workout"), v.workout},
                     {QStringLiteral("past"), v.past},
                     {QStringLiteral("late"), v.late},
                     {QStringLiteral("allDone"), v.allDone},
                     {QStringLiteral("edited"), day.isEdited},
                     {QStringLiteral("canSwap"), !v.past && !v.anyLogged},
                     // A rest day still to come can be trained or swapped; a past one offers nothing.
                     {QStringLiteral("offersTraining"), !v.workout && !v.past},
                     {QStringLiteral("busy"), m_busy.contains(key)},
                     {QStringLiteral("expanded"), m_chosenExpanded.value(day.id, !v.allDone)},
                     {QStringLiteral("exercises"), exercises}});
    }
    // The cast holds because the constructor created m_days as a DaysModel.
    static_cast<DaysModel *>(m_days)->handOverRows(rows);

    // A card's own state goes with its day, as the card itself would.
    QSet<QString> listed;
    // Day ids no longer in the plan lose their chosen expansion, and their editors are scheduled
    // for deletion; erase returns the next iterator, so the walk stays valid.
    for (const PlanDay &day : days) listed.insert(day.id);
    m_chosenExpanded.removeIf([&listed](const auto &it) { return !listed.contains(it.key()); });
    for (auto it = m_editors.begin(); it != m_editors.end();) {
        if (listed.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->deleteLater();
        it = m_editors.erase(it);
    }

    m_header.clear();
    // The header is filled only when there are days and an active v2 plan; otherwise it stays
    // empty.
    if (const std::optional<WorkoutPlanV2> plan = m_plans && !days.isEmpty() ? m_plans->activePlanV2() : std::nullopt) {
        QString planTitle = plan->titleFor(arabic);
        if (planTitle.isEmpty()) planTitle = text(QStringLiteral("gym.your_plan"));
        const int weeks = plan->totalWeeks();
        QStringList chips;
        // Each chip is the translation of kind.value. A label equal to its key is taken as
        // untranslated, and the raw value is capitalised instead: a goal fat_loss with no entry
        // shows "Fat Loss".
        for (const auto &[kind, value] : {std::pair{QStringLiteral("level"), plan->level},
                                          std::pair{QStringLiteral("goal"), plan->goal},
                                          std::pair{QStringLiteral("location"), plan->location}}) {
            if (value.isEmpty()) continue;
            const QString k = kind + QLatin1Char('.') + value;
            const QString label = text(k);
            chips.append(label == k ? cap(value) : label);
        }
        // Drops any chip whose label came out empty.
        chips.removeAll(QString());
        // Progress is the share of workout days all done, or 0 with none: 3 of 4 gives 0.75. The
        // date arrow follows the text direction.
        m_header = {{QStringLiteral("title"), planTitle},
                    {QStringLiteral("subtitle"),
                     joinNonEmpty({weeks > 0 ? weeksLabel(weeks, arabic) : QString(),
                                   plan->daysPerWeek > 0 ? daysPerWeekLabel(plan->daysPerWeek, arabic) : QString()},
                                  QStringLiteral(" · "))},
                    {QStringLiteral("progress"), total < 1 ? 0.0 : double(completed) / total},
                    {QStringLiteral("progressText"),
                     text(QStringLiteral("gym.day_progress"), {{QStringLiteral("completed"), completed}, {QStringLiteral("total"), total}})},
                    {QStringLiteral("dates"), joinNonEmpty({formatDate(plan->startDate, arabic), formatDate(plan->endDate, arabic)},
                                                           arabic ? QStringLiteral(" ← ") : QStringLiteral(" → "))},
                    {QStringLiteral("chips"), chips},
                    {QStringLiteral("rationale"), plan->rationaleFor(arabic)}};
    }
    // One signal covers layout, header and offer together.
    emit changed();

    if (!toMarkLate.isEmpty()) {
        // After the frame that shows the days.
        QTimer::singleShot(0, this, [plans = m_plans, toMarkLate] {
            if (!plans) return;
            for (const QString &key : toMarkLate) plans->markPlanDayLate(key);
        });
    }
}

void PlanWorkoutSectionState::setExpanded(const QString &dayId, bool expanded)
{
    // The choice is stored first, so later rebuilds keep it even when the row is not shown now.
    m_chosenExpanded.insert(dayId, expanded);
    const int at = m_days->indexOfKey(dayId);
    if (at < 0) return;
    // Only that row changes; the others keep their shared data.
    QList<QVariantMap> rows = m_days->rows();
    rows[at].insert(QStringLiteral("expanded"), expanded);
    m_days->setRows(std::move(rows));
}

PlanDayEditorState *PlanWorkoutSectionState::editorFor(const QString &dayId)
{
    // An editor is made on the first request for a day id. It is parented to this section and kept
    // in C++ ownership so the QML engine does not delete it; rebuild removes editors of days that
    // left the plan.
    PlanDayEditorState *&editor = m_editors[dayId];
    if (!editor) {
        editor = new PlanDayEditorState(this);
        QQmlEngine::setObjectOwnership(editor, QQmlEngine::CppOwnership);
        // dayKey is a MEMBER property, so it is set through the property system; setSection then
        // fills the editor's rows.
        editor->setProperty("dayKey", dayKeyOf(dayId));
        editor->setSection(this);
    }
    return editor;
}

void PlanWorkoutSectionState::setBusy(const QString &dayKey, bool busy)
{
    // Busy days are kept by date key and reach the row's busy field in the next rebuild.
    if (busy) m_busy.insert(dayKey);
    else m_busy.remove(dayKey);
    scheduleRebuild();
}

void PlanWorkoutSectionState::showSaveFailed()
{
    ToastOptions o = plainToast(3000);
    o.backgroundColor = QColor(0xEF, 0x44, 0x44);
    AppToast::show(QString(), text(QStringLiteral("gym.edit_save_failed")), o);
}

// ---------------------------------------------------------------- actions

void PlanWorkoutSectionState::startWithAI()
{
    // Does nothing without a navigation controller.
    if (m_navigation) m_navigation->changePage(3);
}

void PlanWorkoutSectionState::startCreateOwn() { Navigator::instance()->push(QStringLiteral("plan-builder")); }

void PlanWorkoutSectionState::openPlanChooser()
{
    Navigator::instance()->showSheet(kSheets + QStringLiteral("PlanChooserSheet.qml"), {{QStringLiteral("section"), QVariant::fromValue<QObject *>(this)}});
}

void PlanWorkoutSectionState::confirmMigration()
{
    // Nothing happens while a migration runs, when a controller is missing, or when there is no
    // legacy plan. The sheet gets the sessionsMirrored and daysScheduled counts from
    // LegacyPlanMigrator::plan before runMigration is called.
    if (!m_plans || !m_sessions || migrating()) return;
    const std::optional<WorkoutPlanModel> legacy = LegacyPlanMigrator::legacyActivePlan(*m_plans);
    if (!legacy) return;
    QPointer<WorkoutPlansController> plans = m_plans;
    const LegacyMigrationPlan dry = LegacyPlanMigrator::plan(
        *legacy,
        [plans](const QString &slug) {
            const std::optional<ExerciseModel> e = plans ? plans->getExerciseBySlug(slug) : std::nullopt;
            return e ? e->id : slug;
        },
        Clock::now(), m_sessions->sessions());
    Navigator::instance()->showSheet(kSheets + QStringLiteral("MigrationSheet.qml"),
                                     {{QStringLiteral("section"), QVariant::fromValue<QObject *>(this)},
                                      {QStringLiteral("sessionsMirrored"), dry.sessionsMirrored},
                                      {QStringLiteral("daysScheduled"), dry.daysScheduled}});
}

void PlanWorkoutSectionState::runMigration()
{
    if (migrating()) return;
    _runMigration();
}

QCoro::Task<void> PlanWorkoutSectionState::_runMigration()
{
    // The success toast shows only after the awaited run finishes without throwing; any
    // std::exception from it turns into the error toast.
    try {
        auto run = LegacyPlanMigrator::migrate(m_plans, m_sessions);
        co_await run;
        AppToast::show(text(QStringLiteral("migration.success_title")), text(QStringLiteral("migration.success_body")));
    } catch (const std::exception &) {
        // Runs already committed stay written: the text does not claim otherwise.
        AppToast::show(text(QStringLiteral("migration.error_title")), text(QStringLiteral("migration.error_body")));
    }
}

void PlanWorkoutSectionState::openExercise(const QString &dayKey, const QString &exerciseId)
{
    if (!m_plans) return;
    // Nothing opens when the day or the exercise is unknown; a missing active plan id is passed as
    // an empty string.
    const std::optional<PlanDay> day = m_plans->planDay(dayKey);
    const std::optional<ExerciseModel> exercise = catalogueExercise(exerciseId);
    const std::optional<QString> planId = m_plans->activePlanId();
    if (!day || !exercise) return;
    // Opens the log for the first plan entry with that exercise id.
    for (const PlanExercise &pe : day->exercises) {
        if (pe.exerciseId != exerciseId) continue;
        Navigator::instance()->push(QStringLiteral("exercise-log"),
                                    {{QStringLiteral("planId"), planId.value_or(QString())},
                                     {QStringLiteral("date"), dayKey},
                                     {QStringLiteral("planExercise"), QVariant::fromValue(pe)},
                                     {QStringLiteral("exercise"), QVariant::fromValue(*exercise)}});
        return;
    }
}

QCoro::Task<bool> PlanWorkoutSectionState::askApplyToFuture(QString dayKey)
{
    QPointer<PlanWorkoutSectionState> self(this);
    // With no later same-weekday days the dialog is skipped and the answer is false.
    const QList<PlanDay> later = m_plans ? m_plans->futureSameWeekdayDays(dayKey) : QList<PlanDay>();
    if (later.isEmpty()) co_return false;
    // The weekday label comes from the day itself, or from a default PlanDay when the key is
    // unknown.
    const QString weekday = m_plans->planDay(dayKey)
                                .value_or(PlanDay())
                                .weekdayLabel([](const QString &k) { return text(k); });
    auto ask = Navigator::instance()->openForResult(
        Navigator::Dialog, kSheets + QStringLiteral("ApplyFutureDialog.qml"),
        {{QStringLiteral("body"), text(QStringLiteral("gym.apply_future_body"),
                                     {{QStringLiteral("day"), weekday}, {QStringLiteral("count"), int(later.size())}})}});
    const QVariant answer = co_await ask;
    // Any answer other than true means the change applies to this day only.
    co_return answer.toBool();
}

void PlanWorkoutSectionState::swapDay(const QString &dayKey)
{
    // While a day has a write under way, further swaps and trainings of it are ignored.
    if (isBusy(dayKey)) return;
    _swapDay(dayKey);
}

QCoro::Task<void> PlanWorkoutSectionState::_swapDay(QString dayKey)
{
    QPointer<PlanWorkoutSectionState> self(this);
    if (!m_plans) co_return;
    const bool arabic = !gym::englishUi();
    const QString todayKey = ::dayKey(Clock::today());
    QVariantList candidates;
    for (const PlanDay &d : m_plans->planDaysForActivePlan()) {
        const QString key = dayKeyOf(d.id);
        // Candidates are the other days from today on, with no session logged for any of their
        // exercises.
        if (key == dayKey || key < todayKey) continue;
        const bool logged = std::any_of(d.exercises.cbegin(), d.exercises.cend(), [this, &key](const PlanExercise &e) {
            return m_sessions && m_sessions->v2SessionFor(key, e.exerciseId).has_value();
        });
        if (logged) continue;
        candidates.append(QVariantMap{
            {QStringLiteral("dayKey"), key},
            {QStringLiteral("emoji"), d.isWorkout() && !d.exercises.isEmpty() ? QStringLiteral("🏋️") : QStringLiteral("🛌")},
            {QStringLiteral("line"), joinNonEmpty({d.weekdayLabel([](const QString &k) { return text(k); }), formatDate(d.date, arabic)},
                                                  QStringLiteral(" · "))},
            {QStringLiteral("title"), d.titleFor(arabic)}});
    }
    // With no candidate no sheet opens.
    if (candidates.isEmpty()) co_return;
    auto sheet = Navigator::instance()->openForResult(Navigator::Sheet, kSheets + QStringLiteral("SwapDaySheet.qml"),
                                                      {{QStringLiteral("candidates"), candidates}});
    // The sheet answers with the chosen day key; an empty answer means nothing was picked.
    const QString chosen = (co_await sheet).toString();
    if (!self || chosen.isEmpty()) co_return;
    // The row shows busy for the length of the write, and the flag is cleared after success or
    // failure, as long as the section still exists.
    setBusy(dayKey, true);
    try {
        auto swap = m_plans->swapPlanDays(dayKey, chosen);
        co_await swap;
        AppToast::show(QString(), text(QStringLiteral("gym.swap_done")), plainToast(2000));
    } catch (const std::exception &) {
        showSaveFailed();
    }
    if (self) setBusy(dayKey, false);
}

void PlanWorkoutSectionState::trainThisDay(const QString &dayKey)
{
    if (isBusy(dayKey)) return;
    _trainThisDay(dayKey);
}

namespace {
// The first two distinct primary muscles of the picked exercises.
QString titleFromPicked(const QList<ExerciseModel> &picked, bool arabic)
{
    // Muscle names are trimmed and blanks skipped; with none left a generic title is used,
    // otherwise at most two are joined: chest, chest, back, legs gives "chest & back".
    QStringList muscles;
    for (const ExerciseModel &e : picked) {
        const QString m = (arabic ? e.primaryMuscleAr : e.primaryMuscleEn).trimmed();
        if (!m.isEmpty() && !muscles.contains(m)) muscles.append(m);
    }
    if (muscles.isEmpty()) return arabic ? QStringLiteral("تمرين") : QStringLiteral("Workout");
    return muscles.mid(0, 2).join(arabic ? QStringLiteral(" و ") : QStringLiteral(" & "));
}
} // namespace

QCoro::Task<void> PlanWorkoutSectionState::_trainThisDay(QString dayKey)
{
    QPointer<PlanWorkoutSectionState> self(this);
    ExercisePickerScreenState::Options options;
    options.titleKey = QStringLiteral("gym.add_exercise");
    // With multi-select, every picked exercise becomes a plan entry in pick order, numbered from
    // 1, with the default targets.
    options.multiSelect = true;
    auto pick = ExercisePickerScreenState::pick(options);
    const QList<ExerciseModel> picked = co_await pick;
    if (!self || picked.isEmpty() || !m_plans) co_return;
    QList<PlanExercise> exercises;
    QStringList added;
    for (const ExerciseModel &e : picked) {
        PlanExercise pe;
        pe.order = int(exercises.size()) + 1;
        pe.exerciseId = e.id;
        pe.targetSets = 3;
        pe.targetReps = QStringLiteral("8-12");
        pe.restSeconds = 90;
        exercises.append(pe);
        added.append(e.nameEn);
    }
    auto ask = askApplyToFuture(dayKey);
    const bool applyToFuture = co_await ask;
    if (!self || !m_plans) co_return;
    setBusy(dayKey, true);
    try {
        // The day gets titles in both languages built from the picks, and the English names are
        // passed as the added list.
        auto write = m_plans->convertPlanDayToWorkout(dayKey, exercises, titleFromPicked(picked, false),
                                                      titleFromPicked(picked, true), added, applyToFuture);
        co_await write;
        // After the write every row with this date key is expanded, so the new exercises show.
        if (self) {
            for (const QVariantMap &row : m_days->rows())
                if (row.value(QStringLiteral("dayKey")).toString() == dayKey) setExpanded(row.value(QStringLiteral("key")).toString(), true);
        }
    } catch (const std::exception &) {
        showSaveFailed();
    }
    if (self) setBusy(dayKey, false);
}
