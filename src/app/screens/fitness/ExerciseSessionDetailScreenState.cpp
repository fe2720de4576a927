/*
 * Backs the detail screen of one logged exercise session. open copies the session's sets into an
 * editable list with a stable key per set. Every edit (stepper, add, remove) recomputes calories
 * through the fitness controller and republishes the rows to SessionSetsModel. wire reconnects the
 * settings signal and looks up the exercise by slug once QML has set the controllers. Cancel
 * reopens the stored session, so edits are discarded. Save and delete go to the session controller
 * through runBusy, which closes the route and toasts on success or shows a red toast on failure.
 */
#include "screens/fitness/ExerciseSessionDetailScreenState.h"

#include "controllers/ExerciseSessionController.h"
#include "controllers/FitnessController.h"
#include "services/HealthService.h"
#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "screens/gym/GymText.h"
#include "widgets/ConfirmDialog.h"
#include "translations/AppTranslations.h"
#include "utils/BusyAction.h"
#include "utils/ErrorText.h"
#include "services/AppToast.h"
#include "widgets/kit/Kit.h"

#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
// Not `tr`: inside the class that name is QObject::tr, which hands the key back.
QString text(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

// Takes translation keys and shows the toast for 2000 ms. redToast takes an already translated
// message and sets no duration.
void greenToast(const char *title, const char *message)
{
    AppToast::Options options;
    options.backgroundColor = QColor(0x10B981);
    options.margin = QMargins(16, 16, 16, 16);
    options.borderRadius = 12;
    options.durationMs = 2000;
    AppToast::show(text(title), text(message), options);
}

void redToast(const QString &message)
{
    AppToast::Options options;
    options.backgroundColor = QColor(0xEF4444);
    options.margin = QMargins(16, 16, 16, 16);
    options.borderRadius = 12;
    AppToast::show(text("common.error"), message, options);
}
} // namespace

// 75 gives "1:15" and 3600 gives "60:00": minutes are not carried into hours.
QString ExerciseSessionDetailScreenState::_formatDuration(int seconds)
{
    return QString::number(seconds / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Underscores and hyphens become spaces and runs of separators collapse. Each word gets an
// upper-case first letter and a lower-case rest: "front__DELTS" gives "Front Delts".
QString ExerciseSessionDetailScreenState::_formatSlug(const QString &slug)
{
    if (slug.isEmpty()) return slug;
    QString spaced = slug;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    QStringList words = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &w : words) w = w.left(1).toUpper() + w.mid(1).toLower();
    return words.join(QLatin1Char(' '));
}

// A timed set keeps its seconds in reps, so TimeRole formats reps as m:ss. WeightTextRole has one
// decimal, so 20 gives "20.0".
QVariant SessionSetsModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index)) return {};
    const SetData &s = rowAt(index.row()).set;
    switch (role) {
    case KeyRole: return rowAt(index.row()).key;
    case RepsRole: return s.reps;
    case WeightRole: return s.weight;
    case TimeRole: return ExerciseSessionDetailScreenState::_formatDuration(s.reps);
    case WeightTextRole: return QString::number(s.weight, 'f', 1);
    }
    return {};
}

QHash<int, QByteArray> SessionSetsModel::roleNames() const
{
    return {{KeyRole, "key"}, {RepsRole, "reps"}, {WeightRole, "weight"}, {TimeRole, "time"},
            {WeightTextRole, "weightText"}};
}

// Pairs set i with key i and stops at the shorter list. Keys become strings such as "3".
void SessionSetsModel::setSets(const QList<SetData> &sets, const QList<int> &keys)
{
    QList<SessionSetRow> rows;
    for (qsizetype i = 0; i < sets.size() && i < keys.size(); ++i) rows.append({QString::number(keys.at(i)), sets.at(i)});
    sync(std::move(rows));
}

// Only the set is copied, since rows are matched by key and the key is already equal.
bool SessionSetsModel::update(SessionSetRow &held, SessionSetRow &incoming)
{
    if (held.set == incoming.set) return false;
    held.set = incoming.set;
    return true;
}

ExerciseSessionDetailScreenState::ExerciseSessionDetailScreenState(QObject *parent)
    : QObject(parent), m_setRows(new SessionSetsModel(this))
{
}

void ExerciseSessionDetailScreenState::_publishSets() { m_setRows->setSets(m_sets, m_setKeys); }

void ExerciseSessionDetailScreenState::wire()
{
    // Between classBegin and componentComplete, the controller setters skip this, and
    // componentComplete runs it once with every controller set.
    if (m_building) return;
    // Old connections are dropped first, so setting the settings controller again does not connect
    // its signal twice.
    for (const QMetaObject::Connection &c : std::as_const(m_wires)) disconnect(c);
    m_wires.clear();
    if (m_settings)
        m_wires << connect(m_settings, &SettingsController::showExerciseEnglishNamesChanged, this,
                           &ExerciseSessionDetailScreenState::changed);
    // The session may have come before the plans that name its exercise.
    m_exercise = m_plans ? m_plans->getExerciseBySlug(m_session.exerciseSlug) : std::nullopt;
    emit changed();
}

bool ExerciseSessionDetailScreenState::englishNames() const
{
    return m_settings && m_settings->showExerciseEnglishNames();
}

void ExerciseSessionDetailScreenState::setSession(const QVariant &value)
{
    // Keeps the calories already set, so the session and calories properties can arrive in either
    // order.
    open(value.value<ExerciseSession>(), m_openedCalories);
}

void ExerciseSessionDetailScreenState::setCalories(int calories)
{
    m_openedCalories = calories;
    // While editing, the current calories follow the edited sets and are not overwritten.
    if (!m_editing) m_currentCalories = calories;
    emit changed();
}

void ExerciseSessionDetailScreenState::open(const ExerciseSession &session, int calories)
{
    m_session = session;
    m_openedCalories = calories;
    m_currentCalories = calories;
    m_exercise = m_plans ? m_plans->getExerciseBySlug(session.exerciseSlug) : std::nullopt;
    // The opened sets are 1..n again, so Cancel keeps the cards of the sets it restores.
    m_sets.clear();
    m_setKeys.clear();
    m_nextSetKey = 1;
    for (const WorkoutSet &s : session.sets) {
        m_sets.append({s.reps, s.weight});
        m_setKeys.append(m_nextSetKey++);
    }
    _publishSets();
    emit changed();
}

QString ExerciseSessionDetailScreenState::title() const
{
    // Without an exercise found in the plans, the session's stored name is shown. The English name
    // is used only when the setting is on and that name is non-empty.
    if (!m_exercise) return m_session.exerciseName;
    if (englishNames() && !m_exercise->nameEn.isEmpty()) return m_exercise->nameEn;
    return m_exercise->name(gym::englishUi(), false);
}

QString ExerciseSessionDetailScreenState::dateText() const
{
    // Uses completedAt when present, otherwise createdAt, and converts to Clock::zone before
    // taking the date, so the day shown follows that zone.
    const QDateTime when = m_session.completedAt.value_or(m_session.createdAt);
    const QLocale locale(gym::englishUi() ? QLocale::English : QLocale::Arabic);
    return locale.toString(when.toTimeZone(Clock::zone()).date(), QStringLiteral("dd MMM yyyy"));
}

QString ExerciseSessionDetailScreenState::primaryMuscle() const
{
    if (!m_exercise) return {};
    if (englishNames() && !m_exercise->primaryMuscleEn.isEmpty()) return _formatSlug(m_exercise->primaryMuscleEn);
    // The English field is a key ("front_delts"): shown, it is made readable too.
    const QString muscle = m_exercise->primaryMuscle(gym::englishUi());
    return muscle == m_exercise->primaryMuscleEn ? _formatSlug(muscle) : muscle;
}

QString ExerciseSessionDetailScreenState::equipment() const
{
    if (!m_exercise || m_exercise->equipment.isEmpty()) return {};
    return m_exercise->equipmentSummary(gym::englishUi(), [](const QString &key) { return AppTranslations::tr(key); });
}

QStringList ExerciseSessionDetailScreenState::muscleLabels() const
{
    return m_exercise ? m_exercise->muscleLabels(gym::englishUi()) : QStringList();
}

int ExerciseSessionDetailScreenState::totalVolume() const
{
    double v = 0;
    for (const SetData &s : m_sets) v += s.reps * s.weight;
    // Sums reps × weight and rounds: sets 10 × 20 and 8 × 22.5 give 200 + 180 = 380.
    return int(std::lround(v));
}

void ExerciseSessionDetailScreenState::_recalculateMetrics()
{
    // Works on a copy so m_session keeps the opened sets for Cancel. Without a fitness controller,
    // calories become 0.
    ExerciseSession copy = m_session;
    copy.sets.clear();
    for (const SetData &s : m_sets) {
        WorkoutSet w;
        w.reps = s.reps;
        w.weight = s.weight;
        copy.sets.append(w);
    }
    m_currentCalories = m_fitness ? m_fitness->calculateSessionCalories(copy) : 0;
    _publishSets();
    emit changed();
}

void ExerciseSessionDetailScreenState::startEdit()
{
    m_editing = true;
    emit changed();
}

void ExerciseSessionDetailScreenState::cancelEdit()
{
    m_editing = false;
    open(m_session, m_openedCalories);
}

void ExerciseSessionDetailScreenState::stepReps(int index, int direction)
{
    if (index < 0 || index >= m_sets.size()) return;
    // Any positive direction steps up and zero or negative steps down, within 0..999.
    m_sets[index].reps = std::clamp(m_sets[index].reps + (direction > 0 ? 1 : -1), 0, kMaxReps);
    _recalculateMetrics();
}

void ExerciseSessionDetailScreenState::stepTime(int index, int direction)
{
    if (index < 0 || index >= m_sets.size()) return;
    // Steps by 5 seconds within 0..3600: 3598 + 5 gives 3600.
    m_sets[index].reps = std::clamp(m_sets[index].reps + (direction > 0 ? 5 : -5), 0, kMaxSeconds);
    _recalculateMetrics();
}

void ExerciseSessionDetailScreenState::stepWeight(int index, int direction)
{
    if (index < 0 || index >= m_sets.size()) return;
    // Steps by 2.5 within 0..1000: 1.0 − 2.5 gives 0.
    m_sets[index].weight = std::clamp(m_sets[index].weight + (direction > 0 ? 2.5 : -2.5), 0.0, kMaxWeight);
    _recalculateMetrics();
}

void ExerciseSessionDetailScreenState::addSet()
{
    // A new set copies the last one. With no sets, it starts at 30 (seconds) for a timed exercise
    // or 10 (reps) otherwise, with weight 0. Keys come from a counter that removal never lowers,
    // so they stay unique.
    m_sets.append(m_sets.isEmpty() ? SetData{isTimeBased() ? 30 : 10, 0} : m_sets.last());
    m_setKeys.append(m_nextSetKey++);
    _recalculateMetrics();
}

void ExerciseSessionDetailScreenState::removeSet(int index)
{
    // Checked before the index, so with one set even an out-of-range index gets the warning.
    if (m_sets.size() <= 1) {
        gym::warningToast(QStringLiteral("fitness.errorMinOneSet"));
        emit changed(); // the swiped card comes back
        return;
    }
    if (index < 0 || index >= m_sets.size()) return;
    m_sets.removeAt(index);
    // The key is removed at the same index, so the remaining sets keep their cards.
    m_setKeys.removeAt(index);
    _recalculateMetrics();
}

void ExerciseSessionDetailScreenState::_close()
{
    if (m_routeId > 0) Navigator::instance()->close(m_routeId);
}

void ExerciseSessionDetailScreenState::save() { _saveChanges(); }

QCoro::Task<void> ExerciseSessionDetailScreenState::_saveChanges()
{
    if (m_saving) co_return;
    // The sets are copied and the store and id are captured by value, so the update call does not
    // read this object's fields. The busy callback mirrors into m_saving and emits changed.
    QList<WorkoutSet> sets;
    for (const SetData &s : m_sets) {
        WorkoutSet w;
        w.reps = s.reps;
        w.weight = s.weight;
        sets.append(w);
    }
    auto saving = runBusy(this, [this](bool busy) {
            m_saving = busy;
            emit changed();
        },
        [store = m_sessions, id = m_session.id, sets]() {
            if (!store) throw std::runtime_error("ExerciseSessionController is not registered");
            return store->updateExerciseSession(id, sets);
        },
        {.logPrefix = QStringLiteral("Error saving session: "),
         .failed = [](const std::exception &) { redToast(text("fitness.errorSavingChanges")); },
         .done = [this] {
             _close();
             greenToast("fitness.saved", "fitness.exerciseUpdatedSuccess");
         }});
    co_await saving;
}

void ExerciseSessionDetailScreenState::confirmDelete() { _showDeleteConfirmation(); }

QCoro::Task<void> ExerciseSessionDetailScreenState::_showDeleteConfirmation()
{
    // The dialog is awaited, so the state is reached through self afterwards. Nothing is deleted
    // if the state is gone or the answer is no.
    QPointer<ExerciseSessionDetailScreenState> self(this);
    auto asking = ::confirmDelete(QStringLiteral("fitness.deleteExerciseTitle"), QStringLiteral("fitness.deleteExerciseConfirm"),
                                  {ConfirmLook::Bin});
    const bool yes = co_await asking;
    if (!self || !yes) co_return;
    auto removal = self->deleteSession();
    co_await removal;
}

QCoro::Task<void> ExerciseSessionDetailScreenState::deleteSession()
{
    // m_deleting blocks a second delete but is exposed to no property, so its busy callback emits
    // nothing. The failure toast shows userErrorText(e) rather than a fixed message.
    if (m_deleting) co_return;
    auto removal = runBusy(this, [this](bool busy) { m_deleting = busy; },
        [store = m_sessions, id = m_session.id]() {
            if (!store) throw std::runtime_error("ExerciseSessionController is not registered");
            return store->deleteExerciseSession(id);
        },
        {.logPrefix = QStringLiteral("Error deleting session: "),
         .failed = [](const std::exception &e) { redToast(userErrorText(e)); },
         .done = [this] {
             _close();
             greenToast("fitness.deleted", "fitness.exerciseDeletedSuccess");
         }});
    co_await removal;
}
