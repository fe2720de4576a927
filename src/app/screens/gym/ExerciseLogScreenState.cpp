/*
 * Backs the screen for logging one planned exercise on one date. Arguments come either from QML
 * properties followed by `componentComplete`, or all at once through `open`. An exercise may
 * arrive as a catalogue id that `resolveExercise` looks up through the plans controller.
 * `tryPrefill` fills the editable sets a single time, once the exercise is known and the sessions
 * controller has loaded. After that, each key-based edit ends in `setsEdited`, which rebuilds the
 * model rows. `saveNow` commits any pending draft, validates, awaits the session write and then
 * closes the route.
 */
#include "screens/gym/ExerciseLogScreenState.h"

#include "controllers/ExerciseSessionController.h"
#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "screens/gym/GymText.h"
#include "screens/gym/WorkoutDayScreenState.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "utils/Repoint.h"
#include "services/AppToast.h"

#include <QRegularExpression>

#include <algorithm>

namespace {
// Serves both as a model row key and as the draft field name that `commitDraft` compares against.
const QString kReps = QStringLiteral("reps");
const QString kWeight = QStringLiteral("weight");
} // namespace

int ExerciseLogScreenState::leadingInt(const QString &text)
{
    // Compiled once and shared by every call.
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const QRegularExpressionMatch m = digits.match(text);
    if (!m.hasMatch()) return 0;
    bool ok = false;
    // A run of digits too long for an int makes `toInt` fail, and this returns 0.
    const int value = m.captured().toInt(&ok);
    return ok ? value : 0;
}

QList<EditableSet> ExerciseLogScreenState::prefill(const std::optional<ExerciseSessionV2> &session,
                                                   const PlanExercise &planExercise)
{
    QList<EditableSet> out;
    if (session && !session->sets.isEmpty()) {
        // Ids are left at 0 here; `tryPrefill` gives each set a real id through `newSet`. A set
        // with no stored weight gets 0.
        for (const SetEntryV2 &s : session->sets) out.append({0, s.reps, s.weightKg.value_or(0)});
        return out;
    }
    // A target of 0 or below becomes 3 sets. For example, targetSets 4 with targetReps "8-12" and
    // no weight gives four sets of 8 reps at 0 kg.
    const int count = planExercise.targetSets < 1 ? 3 : planExercise.targetSets;
    for (int i = 0; i < count; ++i)
        out.append({0, leadingInt(planExercise.targetReps), planExercise.targetWeightKg.value_or(0)});
    return out;
}

QList<SetEntryV2> ExerciseLogScreenState::setsToSave(const QList<EditableSet> &sets, bool bodyweight,
                                                     std::optional<int> restSeconds, qint64 timestamp)
{
    QList<SetEntryV2> out;
    for (const EditableSet &s : sets) {
        // Sets with 0 reps are dropped, so an all-zero list saves nothing and `saveNow` warns
        // instead.
        if (s.reps < 1) continue;
        SetEntryV2 e;
        e.reps = s.reps;
        // Bodyweight exercises store no weight, whatever the cards show.
        if (!bodyweight) e.weightKg = s.weightKg;
        e.restSeconds = restSeconds;
        e.timestamp = timestamp;
        out.append(e);
    }
    return out;
}

// The model is parented to this object and lives as long as it does.
ExerciseLogScreenState::ExerciseLogScreenState(QObject *parent) : QObject(parent), m_setsModel(new KeyedMapModel(this)) {}

void ExerciseLogScreenState::setPlans(WorkoutPlansController *plans)
{
    if (!repoint(m_plans, plans, this)) return;
    // A catalogue update may be the first time a pending exercise id can be resolved.
    if (plans) connect(plans, &WorkoutPlansController::exerciseCatalogChanged, this, [this] { resolveExercise(); });
}

void ExerciseLogScreenState::setSessions(ExerciseSessionController *sessions)
{
    if (!repoint(m_sessions, sessions, this)) return;
    // Finishing the load can release a prefill that `tryPrefill` had held back.
    if (sessions) connect(sessions, &ExerciseSessionController::loadedChanged, this, [this] { tryPrefill(); });
}

void ExerciseLogScreenState::setLanguage(LanguageController *language)
{
    if (repoint(m_language, language, this)) gym::followLanguage(this, language, [this] { emit namesChanged(); });
}

void ExerciseLogScreenState::setSettings(SettingsController *settings)
{
    if (repoint(m_settings, settings, this)) gym::followNameSwitch(this, settings, [this] { emit namesChanged(); });
}

void ExerciseLogScreenState::componentComplete()
{
    // Must be set before `resolveExercise`, because `tryPrefill` refuses to run while it is false.
    m_complete = true;
    resolveExercise();
}

void ExerciseLogScreenState::open(std::optional<QString> planId, const QString &date, const PlanExercise &planExercise,
                                  const ExerciseModel &exercise)
{
    m_planId = std::move(planId);
    m_date = date;
    m_planExercise = planExercise;
    m_exercise = exercise;
    emit argumentsChanged();
    emit namesChanged();
    // `open` marks the state complete itself, since no QML completion follows a C++ call.
    m_complete = true;
    tryPrefill();
}

void ExerciseLogScreenState::setPlanId(const QVariant &id)
{
    // An invalid or null variant means no plan.
    m_planId = id.isValid() && !id.isNull() ? std::optional<QString>(id.toString()) : std::nullopt;
    emit argumentsChanged();
}

void ExerciseLogScreenState::setDate(const QString &date)
{
    m_date = date;
    emit argumentsChanged();
}

void ExerciseLogScreenState::setPlanExercise(const QVariant &value)
{
    // Accepts either a `PlanExercise` value or a map built in QML.
    if (value.metaType() == QMetaType::fromType<PlanExercise>()) m_planExercise = value.value<PlanExercise>();
    else m_planExercise = PlanExercise::fromMap(value.toMap());
    emit argumentsChanged();
}

void ExerciseLogScreenState::setExercise(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<ExerciseModel>()) {
        m_exercise = value.value<ExerciseModel>();
        // Clearing the pending id stops a later `resolveExercise` from looking it up again.
        m_exerciseId.clear();
    } else {
        // Any other value is taken as a catalogue id. It is looked up only while no exercise is
        // held.
        m_exerciseId = value.toString();
    }
    emit argumentsChanged();
    emit namesChanged();
    // Before completion the lookup waits for `componentComplete`.
    if (m_complete) resolveExercise();
}

void ExerciseLogScreenState::resolveExercise()
{
    if (!m_exercise && !m_exerciseId.isEmpty() && m_plans) {
        m_exercise = m_plans->getExerciseById(m_exerciseId);
        if (m_exercise) {
            emit argumentsChanged();
            emit namesChanged();
        }
    }
    tryPrefill();
}

void ExerciseLogScreenState::tryPrefill()
{
    // Once, when the screen opens and the stored session can be known.
    if (m_ready || !m_complete || !m_exercise) return;
    // When the controller has a uid but has not loaded yet, this waits for `loadedChanged`. With
    // an empty uid it goes ahead with whatever the controller returns.
    if (m_sessions && !m_sessions->uid().isEmpty() && !m_sessions->isLoaded()) return;
    const std::optional<ExerciseSessionV2> session =
        m_sessions ? m_sessions->v2SessionFor(m_date, m_planExercise.exerciseId) : std::nullopt;
    m_note = session ? session->notesText() : QString();
    m_difficulty = session ? session->difficulty : std::nullopt;
    m_sets.clear();
    // Each prefilled set gets a fresh id, so its key is unique from the start.
    for (const EditableSet &s : prefill(session, m_planExercise)) m_sets.append(newSet(s.reps, s.weightKg));
    m_ready = true;
    // The rows are built before `readyChanged`, so the screen has its sets when it turns ready.
    setsEdited();
    emit noteChanged();
    emit difficultyChanged();
    emit readyChanged();
}

bool ExerciseLogScreenState::futureDay() const { return ExerciseSessionController::isFutureDay(m_date); }

QString ExerciseLogScreenState::title() const { return m_exercise ? m_exercise->name(gym::englishUi(), SettingsController::exerciseNamesInEnglish(m_settings)) : QString(); }

QStringList ExerciseLogScreenState::cues() const
{
    // The screen shows at most four cues.
    return m_exercise ? m_exercise->cues(gym::englishUi()).mid(0, 4) : QStringList();
}

QString ExerciseLogScreenState::targetText() const
{
    // For example, targetSets 3 with targetReps "8-12" gives "3 × 8-12", and empty reps give "3 ×
    // —".
    return QString::number(m_planExercise.targetSets) + QStringLiteral(" × ")
        + (m_planExercise.targetReps.isEmpty() ? QStringLiteral("—") : m_planExercise.targetReps);
}

QString ExerciseLogScreenState::weightTargetText() const
{
    if (!m_planExercise.targetWeightKg) return {};
    return fmtKg(*m_planExercise.targetWeightKg) + QLatin1Char(' ') + AppTranslations::tr(QStringLiteral("gym.kg"));
}

QString ExerciseLogScreenState::restText() const
{
    const int rest = m_planExercise.restSeconds.value_or(0);
    // A missing rest or one of 0 shows "—"; 90 shows "90" followed by the short seconds suffix.
    if (rest < 1) return QStringLiteral("—");
    return QString::number(rest) + AppTranslations::tr(QStringLiteral("gym.seconds_short"));
}

// Ids only ever increase and are never reused, so keys stay unique after removals.
EditableSet ExerciseLogScreenState::newSet(int reps, double weight) { return {m_nextSetId++, reps, weight}; }

int ExerciseLogScreenState::indexOf(const QString &key) const
{
    // Keys are ids as decimal text. An unknown key gives -1, and every caller then does nothing.
    for (int i = 0; i < m_sets.size(); ++i)
        if (QString::number(m_sets[i].id) == key) return i;
    return -1;
}

void ExerciseLogScreenState::setsEdited()
{
    QList<QVariantMap> rows;
    for (int i = 0; i < m_sets.size(); ++i) {
        const EditableSet &s = m_sets[i];
        // Position is 1-based and follows list order, so it shifts after a removal while the key
        // stays the same.
        rows.append({{QStringLiteral("key"), QString::number(s.id)},
                     {QStringLiteral("position"), i + 1},
                     {kReps, s.reps},
                     {QStringLiteral("weightText"), fmtKg(s.weightKg)}});
    }
    m_setsModel->setRows(rows);
    emit setsChanged();
}

void ExerciseLogScreenState::stepReps(const QString &key, int direction)
{
    const int i = indexOf(key);
    if (i < 0) return;
    int &reps = m_sets[i].reps;
    // Reps step by one within 0 to `kMaxReps`.
    if (direction < 0 && reps > 0) --reps;
    else if (direction > 0 && reps < kMaxReps) ++reps;
    setsEdited();
}

void ExerciseLogScreenState::stepWeight(const QString &key, int direction)
{
    const int i = indexOf(key);
    if (i < 0) return;
    double &w = m_sets[i].weightKg;
    // Weight steps by 0.5 kg within 0 to `kMaxWeight`; 0.3 stepped down becomes 0.
    w = direction < 0 ? std::max(0.0, w - 0.5) : std::min(kMaxWeight, w + 0.5);
    setsEdited();
}

void ExerciseLogScreenState::typeReps(const QString &key, const QString &text)
{
    // Once a field commits, its draft is dropped so that `commitDraft` cannot apply stale text
    // later.
    if (m_draft && m_draft->key == key && m_draft->field == kReps) m_draft.reset();
    const int i = indexOf(key);
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // For example, " 1200 " stores 999, "-5" stores 0, and "abc" leaves the value unchanged.
    if (i >= 0 && ok) m_sets[i].reps = std::clamp(value, 0, kMaxReps);
    setsEdited(); // an unreadable text shows the stored value again
}

void ExerciseLogScreenState::typeWeight(const QString &key, const QString &text)
{
    if (m_draft && m_draft->key == key && m_draft->field == kWeight) m_draft.reset();
    const int i = indexOf(key);
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (i >= 0 && ok && std::isfinite(value)) m_sets[i].weightKg = std::clamp(value, 0.0, kMaxWeight);
    setsEdited();
}

void ExerciseLogScreenState::draft(const QString &key, const QString &field, const QString &text)
{
    // Only one draft is kept; a draft in another field replaces it.
    m_draft = Draft{key, field, text};
}

void ExerciseLogScreenState::commitDraft()
{
    if (!m_draft) return;
    // Copied because `typeReps` and `typeWeight` reset `m_draft`, which would leave a reference
    // dangling.
    const Draft d = *m_draft;
    // Any field other than "reps" is treated as weight.
    if (d.field == kReps) typeReps(d.key, d.text);
    else typeWeight(d.key, d.text);
}

void ExerciseLogScreenState::duplicate(const QString &key)
{
    const int i = indexOf(key);
    if (i < 0) return;
    // Copied because appending to `m_sets` can reallocate it.
    const EditableSet source = m_sets[i];
    // Only the last set grows the list. Otherwise the next set is overwritten, so duplicating A in
    // A, B, C gives B A's values and keeps three sets.
    if (i == m_sets.size() - 1) {
        m_sets.append(newSet(source.reps, source.weightKg));
    } else {
        m_sets[i + 1].reps = source.reps;
        m_sets[i + 1].weightKg = source.weightKg;
    }
    setsEdited();
}

void ExerciseLogScreenState::remove(const QString &key)
{
    const int i = indexOf(key);
    if (i < 0) return;
    m_sets.removeAt(i);
    setsEdited();
}

void ExerciseLogScreenState::addSet()
{
    // The first set takes the plan's leading rep count with 0 kg; later ones copy the last set.
    if (m_sets.isEmpty()) m_sets.append(newSet(leadingInt(m_planExercise.targetReps), 0));
    else m_sets.append(newSet(m_sets.constLast().reps, m_sets.constLast().weightKg));
    setsEdited();
}

void ExerciseLogScreenState::setNote(const QString &note)
{
    if (note == m_note) return;
    m_note = note;
    emit noteChanged();
}

void ExerciseLogScreenState::chooseDifficulty(const QString &value)
{
    // Choosing the current value again clears the difficulty.
    if (m_difficulty == value) m_difficulty.reset();
    else m_difficulty = value;
    emit difficultyChanged();
}

void ExerciseLogScreenState::setSaving(bool saving)
{
    if (saving == m_saving) return;
    m_saving = saving;
    emit savingChanged();
}

// The task is discarded and runs on its own; its result is not needed here.
void ExerciseLogScreenState::save() { saveNow(); }

QCoro::Task<bool> ExerciseLogScreenState::saveNow()
{
    // `m_saving` blocks a second save while the write is awaited.
    if (m_saving || !m_ready) co_return false;
    // A value still being typed counts, as if its field had lost focus.
    commitDraft();
    // A single timestamp stamps every set in this save.
    const qint64 now = Clock::nowMs();
    const QList<SetEntryV2> sets = setsToSave(m_sets, bodyweight(), m_planExercise.restSeconds, now);
    // The future-day warning takes priority over the empty-sets warning.
    if (futureDay()) {
        gym::warningToast(QStringLiteral("gym.log_future_day"));
        co_return false;
    }
    if (sets.isEmpty()) {
        gym::warningToast(QStringLiteral("gym.log_needs_set"));
        co_return false;
    }
    // Without a sessions controller the save fails with no toast.
    if (!m_sessions) co_return false;
    const QString trimmedNote = m_note.trimmed();
    // The object may be destroyed while the write is awaited, so everything after the await goes
    // through this guard.
    QPointer<ExerciseLogScreenState> self(this);
    setSaving(true);
    try {
        auto write = m_sessions->saveV2Session(m_date, m_difficulty, m_planExercise.exerciseId,
                                               trimmedNote.isEmpty() ? std::nullopt : std::optional<QString>(trimmedNote),
                                               m_planId, sets);
        co_await write;
    } catch (const std::exception &e) {
        // The screen keeps what was typed, so the user can save again.
        qCWarning(lcFitness).noquote() << QStringLiteral("Error saving exercise session: ") + errorText(e);
        AppToast::error(AppTranslations::tr(QStringLiteral("common.error")), userErrorText(e));
        // On success `m_saving` stays true while the route closes, which keeps further saves
        // blocked.
        if (self) self->setSaving(false);
        co_return false;
    }
    // The write has finished, so a destroyed screen still reports success.
    if (!self) co_return true;
    // A known route id closes that exact route; otherwise the top page is popped.
    if (self->m_routeId > 0) Navigator::instance()->close(self->m_routeId);
    else Navigator::instance()->pop();
    co_return true;
}
