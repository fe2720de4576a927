/*
 * Edits the targets of one plan row in a sheet. show() opens the sheet with the row and awaits its
 * answer. setPlanExercise loads the row into editable sets, reps text and weight, and the step and
 * toggle methods change these, emitting changed() each time. done() closes the route with
 * result(), which folds the edits back into the original row.
 */
#include "screens/gym/TargetEditorSheetState.h"

#include "facility/Navigator.h"
#include "screens/gym/WorkoutDayScreenState.h"
#include "widgets/kit/Kit.h"

QCoro::Task<std::optional<PlanExercise>> TargetEditorSheetState::show(PlanExercise planExercise)
{
    auto sheet = showNalvoSheet(QString::fromLatin1(source), {{QStringLiteral("planExercise"), QVariant::fromValue(planExercise)}});
    const QVariant result = co_await sheet;
    // Any answer that is not a PlanExercise, such as a dismissal, counts as cancelled.
    if (result.metaType() != QMetaType::fromType<PlanExercise>()) co_return std::nullopt;
    co_return result.value<PlanExercise>();
}

void TargetEditorSheetState::setPlanExercise(const QVariant &value)
{
    // QML may pass the struct itself or a plain map; anything else is read as a map.
    if (value.metaType() == QMetaType::fromType<PlanExercise>()) setPlanExercise(value.value<PlanExercise>());
    else setPlanExercise(PlanExercise::fromMap(value.toMap()));
}

void TargetEditorSheetState::setPlanExercise(const PlanExercise &planExercise)
{
    m_planExercise = planExercise;
    // A row without positive sets starts at 3. A row without a weight starts the stepper at 20 kg
    // with no-weight on.
    m_sets = planExercise.targetSets > 0 ? planExercise.targetSets : 3;
    m_repsText = planExercise.targetReps;
    m_noWeight = !planExercise.targetWeightKg.has_value();
    m_weight = planExercise.targetWeightKg.value_or(20);
    emit changed();
}

void TargetEditorSheetState::setRepsText(const QString &text)
{
    if (text == m_repsText) return;
    m_repsText = text;
    emit changed();
}

QString TargetEditorSheetState::weightText() const { return fmtKg(m_weight); }

void TargetEditorSheetState::stepSets(int direction)
{
    if (direction < 0 && canDecreaseSets()) --m_sets;
    else if (direction > 0 && canIncreaseSets()) ++m_sets;
    else return;
    emit changed();
}

void TargetEditorSheetState::stepWeight(int direction)
{
    // Steps are 2.5 kg, within the limits checked by canDecreaseWeight and canIncreaseWeight.
    if (direction < 0 && canDecreaseWeight()) m_weight -= 2.5;
    else if (direction > 0 && canIncreaseWeight()) m_weight += 2.5;
    else return;
    emit changed();
}

void TargetEditorSheetState::toggleNoWeight()
{
    m_noWeight = !m_noWeight;
    emit changed();
}

PlanExercise TargetEditorSheetState::result() const
{
    const QString reps = m_repsText.trimmed();
    PlanExerciseChanges changes;
    changes.targetSets = m_sets;
    // Blank reps keep the old text. With no-weight on, the weight is cleared rather than saved,
    // even if it was stepped.
    changes.targetReps = reps.isEmpty() ? m_planExercise.targetReps : reps;
    if (m_noWeight) changes.clearWeight = true;
    else changes.targetWeightKg = m_weight;
    return m_planExercise.copyWith(changes);
}

void TargetEditorSheetState::done()
{
    // Without a route id the sheet is not closed.
    if (m_routeId > 0) Navigator::instance()->close(m_routeId, QVariant::fromValue(result()));
}
