/*
 * Drives one plan day's edit mode over a working copy of its exercises, m_editList, which the rows
 * model mirrors through syncRows after every change. enterEdit copies the stored day into the
 * working copy. Reorder, remove with an undo toast, add, replace and target edits change only the
 * copy; the last three first await a picker or sheet and then check that the row is still where it
 * was. save and makeRestDay ask the section whether later same weekdays should follow, then write
 * through the section's plans controller under the busy flag and leave edit mode when the write is
 * done.
 */
#include "screens/suggestions/PlanDayEditorState.h"

#include "controllers/ExerciseSessionController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Navigator.h"
#include "screens/gym/ExercisePickerScreenState.h"
#include "screens/gym/TargetEditorSheetState.h"
#include "screens/suggestions/PlanWorkoutSectionState.h"
#include "translations/AppTranslations.h"
#include "utils/BusyAction.h"
#include "services/AppToast.h"

#include <QHash>

void PlanDayEditorState::syncRows()
{
    QList<QVariantMap> rows;
    QHash<QString, int> seen;
    for (const PlanExercise &e : m_editList) {
        // Without a section a row carries only its key.
        QVariantMap row = m_section ? m_section->rowOf(e) : QVariantMap();
        // The key is the exercise id plus how many earlier rows had that id, so a day holding
        // exercise x twice gives keys x#0 and x#1, and the model can tell the two rows apart.
        row.insert(QStringLiteral("key"), e.exerciseId + QLatin1Char('#') + QString::number(seen[e.exerciseId]++));
        rows.append(row);
    }
    m_rows->setRows(std::move(rows));
}

bool PlanDayEditorState::rowStillAt(int position, const PlanExercise &row) const
{
    // Compares by value at the same index, so the check fails for a row that was moved, removed or
    // edited while a picker was open, even if an equal row now sits elsewhere; outside edit mode
    // it is always false.
    return m_editing && position >= 0 && position < m_editList.size() && m_editList.at(position) == row;
}

void PlanDayEditorState::setEditList(QList<PlanExercise> list)
{
    m_editList = std::move(list);
    syncRows();
}

// Each id is looked up in the other list, and a repeated id is reported once per occurrence:
// before [a, b, c] and after [b, d] give removed [a, c] and added [d].
QPair<QStringList, QStringList> PlanDayEditorState::changes(const QStringList &before, const QStringList &after)
{
    QStringList removed, added;
    for (const QString &id : before)
        if (!after.contains(id)) removed.append(id);
    for (const QString &id : after)
        if (!before.contains(id)) added.append(id);
    return {removed, added};
}

QList<PlanExercise> PlanDayEditorState::storedExercises() const
{
    if (!m_section || !m_section->plans()) return {};
    // An unknown day key gives an empty list rather than an error.
    const std::optional<PlanDay> day = m_section->plans()->planDay(m_dayKey);
    return day ? day->exercises : QList<PlanExercise>();
}

void PlanDayEditorState::setBusy(bool busy)
{
    if (m_busy == busy) return;
    m_busy = busy;
    emit busyChanged();
}

void PlanDayEditorState::setEditing(bool editing)
{
    if (m_editing == editing) return;
    m_editing = editing;
    emit editingChanged();
}

void PlanDayEditorState::enterEdit()
{
    setEditList(storedExercises());
    setEditing(true);
}

void PlanDayEditorState::cancelEdit()
{
    setEditing(false);
    // Editing is switched off before the copy is cleared, so rowStillAt fails for any picker or
    // sheet still open on this day.
    setEditList({});
}

void PlanDayEditorState::moveRow(int from, int to)
{
    if (from < 0 || from >= m_editList.size() || from == to) return;
    // The target is a drop slot counted in the list before the row is taken out, so a downward
    // move shifts it by one: in [A, B, C, D], moveRow(0, 3) drops A before D and gives [B, C, A,
    // D].
    if (from < to) --to;
    // Out-of-range targets land at the ends: moveRow(0, 9) on four rows gives to = 8, clamped to
    // 3, which appends A after the other three.
    to = std::clamp<int>(to, 0, int(m_editList.size()) - 1);
    const PlanExercise moved = m_editList.takeAt(from);
    m_editList.insert(to, moved);
    syncRows();
}

void PlanDayEditorState::remove(int position)
{
    if (position < 0 || position >= m_editList.size()) return;
    const PlanExercise removed = m_editList.takeAt(position);
    syncRows();
    ToastOptions o;
    o.backgroundColor = QColor::fromRgbF(0, 0, 0, 0.87);
    o.colorText = Qt::white;
    o.borderRadius = 12;
    o.margin = QMargins(12, 12, 12, 12);
    o.durationMs = 4000;
    o.mainButtonText = AppTranslations::tr(QStringLiteral("common.undo"));
    QPointer<PlanDayEditorState> self(this);
    // The undo captures a guarded pointer and the removed row by value, because the toast can
    // outlive this editor; the reinsert index comes from the section's undoPosition, given the old
    // position and the list's current size.
    o.mainButtonAction = [self, removed, position] {
        if (self) {
            self->m_editList.insert(PlanWorkoutSectionState::undoPosition(position, int(self->m_editList.size())), removed);
            self->syncRows();
        }
        // The toast is dismissed even when the editor is gone.
        AppToast::instance()->dismissNow();
    };
    AppToast::show(QString(), AppTranslations::tr(QStringLiteral("gym.exercise_removed")), o);
}

void PlanDayEditorState::add() { _add(); }

QCoro::Task<void> PlanDayEditorState::_add()
{
    QPointer<PlanDayEditorState> self(this);
    ExercisePickerScreenState::Options options;
    options.titleKey = QStringLiteral("gym.add_exercise");
    auto pick = ExercisePickerScreenState::pick(options);
    const QList<ExerciseModel> picked = co_await pick;
    // Only the first picked exercise is used.
    if (!self || picked.isEmpty()) co_return;
    PlanExercise pe;
    // The new row is numbered after the current count and gets the same default targets that
    // training a rest day uses.
    pe.order = int(m_editList.size()) + 1;
    pe.exerciseId = picked.constFirst().id;
    pe.targetSets = 3;
    pe.targetReps = QStringLiteral("8-12");
    pe.restSeconds = 90;
    m_editList.append(pe);
    syncRows();
}

void PlanDayEditorState::swap(int position) { _swap(position); }

QCoro::Task<void> PlanDayEditorState::_swap(int position)
{
    QPointer<PlanDayEditorState> self(this);
    // These checks run before the picker opens; after it closes the position is checked again,
    // because the list may have changed meanwhile.
    if (position < 0 || position >= m_editList.size() || !m_section) co_return;
    const PlanExercise old = m_editList.at(position);
    ExercisePickerScreenState::Options options;
    options.titleKey = QStringLiteral("gym.swap_exercise");
    // The picker is told which catalogue exercise is being replaced; an id missing from the
    // catalogue passes no value.
    options.replacing = m_section->catalogueExercise(old.exerciseId);
    auto pick = ExercisePickerScreenState::pick(options);
    const QList<ExerciseModel> picked = co_await pick;
    // By position: an identical row elsewhere in the list is another row.
    if (!self || picked.isEmpty() || !rowStillAt(position, old)) co_return;
    PlanExerciseChanges c;
    c.exerciseId = picked.constFirst().id;
    // Only the exercise id is set in the changes passed to copyWith.
    m_editList[position] = old.copyWith(c);
    syncRows();
}

void PlanDayEditorState::editTargets(int position) { _editTargets(position); }

QCoro::Task<void> PlanDayEditorState::_editTargets(int position)
{
    QPointer<PlanDayEditorState> self(this);
    if (position < 0 || position >= m_editList.size()) co_return;
    const PlanExercise old = m_editList.at(position);
    auto sheet = TargetEditorSheetState::show(old);
    const std::optional<PlanExercise> edited = co_await sheet;
    if (!self || !edited || !rowStillAt(position, old)) co_return;
    // The sheet's result replaces the whole row.
    m_editList[position] = *edited;
    syncRows();
}

void PlanDayEditorState::save()
{
    // Ignored while a write is in progress.
    if (m_busy) return;
    _save();
}

QCoro::Task<void> PlanDayEditorState::_save()
{
    QPointer<PlanDayEditorState> self(this);
    // The section is held by a guarded pointer, so losing it during either await ends the save.
    QPointer<PlanWorkoutSectionState> section = m_section;
    if (!section || !section->plans()) co_return;
    QStringList before, after;
    // The stored day and the working copy are compared by exercise id before the apply-to-future
    // question is asked.
    for (const PlanExercise &e : storedExercises()) before.append(e.exerciseId);
    for (const PlanExercise &e : m_editList) after.append(e.exerciseId);
    const auto [removedIds, addedIds] = changes(before, after);
    auto ask = section->askApplyToFuture(m_dayKey);
    const bool applyToFuture = co_await ask;
    if (!self || !section || !section->plans()) co_return;
    QStringList removed, added;
    // The names sent with the write are English catalogue names, or the id when the exercise is
    // not in the catalogue.
    for (const QString &id : removedIds) removed.append(section->nameEnFor(id));
    for (const QString &id : addedIds) added.append(section->nameEnFor(id));
    // The write's lambda captures the controller, day and list by value. On failure a save-failed
    // toast shows and edit mode stays on; on success edit mode ends.
    auto saving = runBusy(this, [this](bool busy) { setBusy(busy); },
        [plans = section->plans(), day = m_dayKey, list = m_editList, added, removed, applyToFuture]() {
            return plans->updatePlanDayExercises(day, list, added, removed, applyToFuture);
        },
        {.failed = [](const std::exception &) { PlanWorkoutSectionState::showSaveFailed(); },
         .done = [this] { setEditing(false); }});
    co_await saving;
}

void PlanDayEditorState::makeRestDay()
{
    if (m_busy) return;
    _makeRestDay();
}

QCoro::Task<void> PlanDayEditorState::_makeRestDay()
{
    QPointer<PlanDayEditorState> self(this);
    QPointer<PlanWorkoutSectionState> section = m_section;
    if (!section || !section->plans()) co_return;
    const QList<PlanExercise> stored = storedExercises();
    bool hasLogged = false;
    // The day counts as logged when any of its stored exercises has a session on this date; the
    // dialog receives this as its logged parameter.
    for (const PlanExercise &e : stored)
        if (section->sessions() && section->sessions()->v2SessionFor(m_dayKey, e.exerciseId)) hasLogged = true;
    auto confirm = Navigator::instance()->openForResult(
        Navigator::Dialog, QStringLiteral("qrc:/Nalvo/screens/suggestions/MakeRestDialog.qml"),
        {{QStringLiteral("logged"), hasLogged}});
    const QVariant answer = co_await confirm;
    // Any answer other than true stops here.
    if (!self || !section || answer.toBool() != true) co_return;
    auto ask = section->askApplyToFuture(m_dayKey);
    const bool applyToFuture = co_await ask;
    if (!self || !section || !section->plans()) co_return;
    QStringList removed;
    // Every stored exercise is reported as removed, taken from the list read before the dialogs
    // opened.
    for (const PlanExercise &e : stored) removed.append(section->nameEnFor(e.exerciseId));
    // On success cancelEdit leaves edit mode and clears the working copy.
    auto saving = runBusy(this, [this](bool busy) { setBusy(busy); },
        [plans = section->plans(), day = m_dayKey, removed, applyToFuture]() {
            return plans->convertPlanDayToRest(day, removed, applyToFuture);
        },
        {.failed = [](const std::exception &) { PlanWorkoutSectionState::showSaveFailed(); },
         .done = [this] { cancelEdit(); }});
    co_await saving;
}
