/*
 * Builds the view state for one day of a workout plan: for a date it looks up the plan day, the
 * catalogue entry and the logged session of each exercise, and turns them into a title, completed
 * and total counts and one row map per exercise. Each controller setter connects that controller's
 * change signals to rebuild, so the rows follow the live data. Rows are keyed by their index in
 * the day's exercise list, and openRow parses that key back to push the exercise log route. fmtKg
 * and prescriptionSummary format the target text shown on each row.
 */
#include "screens/gym/WorkoutDayScreenState.h"

#include "controllers/ExerciseSessionController.h"
#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Navigator.h"
#include "screens/gym/GymText.h"
#include "translations/AppTranslations.h"
#include "utils/Repoint.h"

#include <cmath>
#include <cstdio>

QString fmtKg(double kg)
{
    // Whole numbers print without a point: 40.0 gives "40".
    if (std::fmod(kg, 1.0) == 0.0) return QString::number(qint64(kg));
    // printf gives the nearest tenth of the exact value, but settles an
    // exact tie (x.25, x.75) to even; such a tie goes up here.
    const double quarters = kg * 4.0;
    // Only odd quarters pass both tests: 42.25 gives 169 quarters and 84.5 halves, so floor(422.5)
    // + 1 = 423 and the result is "42.3"; 42.75 gives "42.8"; 42.5 fails the second test and goes
    // to printf as "42.5".
    if (std::fmod(quarters, 1.0) == 0.0 && std::fmod(kg * 2.0, 1.0) != 0.0)
        return QString::number((std::floor(kg * 10.0) + 1.0) / 10.0, 'f', 1);
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", kg);
    return QString::fromLatin1(text);
}

QString prescriptionSummary(const PlanExercise &exercise)
{
    // With 3 sets, reps "8-12" and 40 kg this yields "3 × 8-12 @ 40 kg", followed by the
    // translated unit.
    QString text = QString::number(exercise.targetSets) + QStringLiteral(" × ")
        + (exercise.targetReps.isEmpty() ? QStringLiteral("—") : exercise.targetReps);
    if (exercise.targetWeightKg)
        text += QStringLiteral(" @ ") + fmtKg(*exercise.targetWeightKg) + QLatin1Char(' ')
            + AppTranslations::tr(QStringLiteral("gym.kg"));
    return text;
}

double WorkoutDayScreenState::progressFraction(int completed, int total)
{
    // Zero or negative totals give 0.0 instead of dividing by zero.
    return total < 1 ? 0.0 : double(completed) / double(total);
}

int WorkoutDayScreenState::progressPercent(int completed, int total)
{
    // Rounds half away from zero: 1 of 8 is 12.5, which becomes 13.
    return int(std::round(progressFraction(completed, total) * 100.0));
}

WorkoutDayScreenState::WorkoutDayScreenState(QObject *parent) : QObject(parent), m_rows(new KeyedMapModel(this))
{
    rebuild();
}

void WorkoutDayScreenState::setPlans(WorkoutPlansController *plans)
{
    // If repoint returns false, no signal is connected and no rebuild runs.
    if (!repoint(m_plans, plans, this)) return;
    if (plans) {
        const auto refresh = [this] { rebuild(); };
        connect(plans, &WorkoutPlansController::planDaysChanged, this, refresh);
        connect(plans, &WorkoutPlansController::exerciseCatalogChanged, this, refresh);
        connect(plans, &WorkoutPlansController::currentPlanChanged, this, refresh);
    }
    rebuild();
}

void WorkoutDayScreenState::setSessions(ExerciseSessionController *sessions)
{
    if (!repoint(m_sessions, sessions, this)) return;
    if (sessions) connect(sessions, &ExerciseSessionController::sessionsV2Changed, this, [this] { rebuild(); });
    rebuild();
}

void WorkoutDayScreenState::setLanguage(LanguageController *language)
{
    if (!repoint(m_language, language, this)) return;
    gym::followLanguage(this, language, [this] { rebuild(); });
}

void WorkoutDayScreenState::setSettings(SettingsController *settings)
{
    if (!repoint(m_settings, settings, this)) return;
    gym::followNameSwitch(this, settings, [this] { rebuild(); });
}

void WorkoutDayScreenState::setPlanId(const QString &id)
{
    // The plan id only reaches openRow's route arguments, so a change does not rebuild.
    if (id == m_planId) return;
    m_planId = id;
    emit argumentsChanged();
}

void WorkoutDayScreenState::setDate(const QString &date)
{
    if (date == m_date) return;
    m_date = date;
    emit argumentsChanged();
    rebuild();
}

std::optional<ExerciseModel> WorkoutDayScreenState::catalogueExercise(const QString &id) const
{
    if (!m_plans) return std::nullopt;
    return m_plans->getExerciseById(id); // falls back to the slug index
}

void WorkoutDayScreenState::rebuild()
{
    // Without plans or a date there is no day, which leaves an empty list, a fallback title and
    // zero totals.
    const std::optional<PlanDay> day = m_plans && !m_date.isEmpty() ? m_plans->planDay(m_date) : std::nullopt;
    const bool english = gym::englishUi();
    const QString title = day ? day->titleFor(!english) : QString();
    m_title = title.isEmpty() ? AppTranslations::tr(QStringLiteral("gym.workout_day")) : title;
    m_exercises = day ? day->exercises : QList<PlanExercise>();
    m_total = int(m_exercises.size());
    m_completed = 0;

    QList<QVariantMap> rows;
    // The index i becomes the row key; openRow relies on the keys matching positions in
    // m_exercises.
    for (int i = 0; i < m_exercises.size(); ++i) {
        const PlanExercise &pe = m_exercises[i];
        const std::optional<ExerciseModel> exercise = catalogueExercise(pe.exerciseId);
        const std::optional<ExerciseSessionV2> session =
            m_sessions ? m_sessions->v2SessionFor(m_date, pe.exerciseId) : std::nullopt;
        // An exercise counts as done only when its session exists and is marked completed; logged
        // sets without completion still count as zero done.
        const bool done = session && session->isCompleted;
        const int loggedSets = session ? int(session->sets.size()) : 0;
        if (done) ++m_completed;
        rows.append({
            {QStringLiteral("key"), QString::number(i)},
            {QStringLiteral("name"), exercise ? exercise->name(english, SettingsController::exerciseNamesInEnglish(m_settings)) : pe.exerciseId},
            {QStringLiteral("imgLink"), exercise ? exercise->imgLink : QString()},
            {QStringLiteral("prescription"), prescriptionSummary(pe)},
            {QStringLiteral("done"), done},
            {QStringLiteral("loggedSets"), loggedSets},
            {QStringLiteral("setsText"), AppTranslations::tr(QStringLiteral("gym.sets_logged"),
                                                             {{QStringLiteral("count"), loggedSets}})},
            {QStringLiteral("canOpen"), exercise.has_value()},
        });
    }
    m_rows->setRows(rows);
    emit changed();
}

void WorkoutDayScreenState::openRow(const QString &key)
{
    bool ok = false;
    const int index = key.toInt(&ok);
    // Keys that are not numbers or fall outside the current list are ignored, which covers a row
    // tapped after a rebuild shortened the list.
    if (!ok || index < 0 || index >= m_exercises.size()) return;
    const PlanExercise &pe = m_exercises[index];
    const std::optional<ExerciseModel> exercise = catalogueExercise(pe.exerciseId);
    // This repeats the catalogue check behind canOpen, so a row that cannot be opened is rejected
    // here too.
    if (!exercise) return;
    Navigator::instance()->push(QStringLiteral("exercise-log"),
                                {{QStringLiteral("planId"), m_planId},
                                 {QStringLiteral("date"), m_date},
                                 {QStringLiteral("planExercise"), QVariant::fromValue(pe)},
                                 {QStringLiteral("exercise"), QVariant::fromValue(*exercise)}});
}
