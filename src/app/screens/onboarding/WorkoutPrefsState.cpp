/*
 * Steps the training preferences over a list derived from the chosen place, so the steps, index,
 * progress and last-step flag all follow m_place. The changed signal refreshes every property. On
 * the last step, next() hands the answers to the flow.
 */
#include "screens/onboarding/WorkoutPrefsState.h"

#include "screens/onboarding/OnboardingFlow.h"
#include "screens/onboarding/OnboardingRules.h"

QStringList WorkoutPrefsState::steps() const { return onb::workoutSteps(m_place); }

// The clamp keeps the index inside the list when a place change shortens it, for example from
// home's four steps to three.
int WorkoutPrefsState::index() const { return std::clamp(m_index, 0, int(steps().size()) - 1); }

double WorkoutPrefsState::progress() const { return onb::workoutProgress(index(), int(steps().size())); }

void WorkoutPrefsState::choose(const QString &value)
{
    const QString s = step();
    // A choice on the equipment step, or any unknown step, changes nothing and emits nothing.
    if (s == QLatin1String("place")) m_place = value;
    else if (s == QLatin1String("split")) m_split = value;
    else if (s == QLatin1String("level")) m_level = value;
    else return;
    emit changed();
}

QString WorkoutPrefsState::valueOf(const QString &step) const
{
    if (step == QLatin1String("place")) return m_place;
    if (step == QLatin1String("split")) return m_split;
    if (step == QLatin1String("level")) return m_level;
    return {};
}

void WorkoutPrefsState::toggleEquipment(const QString &item)
{
    // Picking equipment cancels bodyweight-only, just as chooseBodyweightOnly clears the
    // equipment.
    m_bodyweightOnly = false;
    // removeOne fails when the item is absent, so the same call adds or removes it.
    if (!m_equipment.removeOne(item)) m_equipment.append(item);
    emit changed();
}

void WorkoutPrefsState::chooseBodyweightOnly()
{
    m_bodyweightOnly = true;
    m_equipment.clear();
    emit changed();
}

void WorkoutPrefsState::next()
{
    if (!canAdvance()) return;
    if (!isLast()) {
        // Starts from the clamped index so a stale m_index does not skip a step.
        m_index = index() + 1;
        emit changed();
        return;
    }
    OnboardingFlow::instance()->saveWorkoutPrefs(m_place, m_split, m_level, m_equipment, m_bodyweightOnly);
}

bool WorkoutPrefsState::back()
{
    if (index() == 0) return false;
    m_index = index() - 1;
    emit changed();
    return true;
}
