#pragma once

#include "models/ExerciseModel.h"
#include "models/WorkoutPlanModels.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariantMap>

#include <optional>

// The questionnaire's rules that hold no state: what a page stores, what
// its controls read, and the picks of the teaser and the showcase.
namespace onb {

inline QString routeName(const QString &pageType) { return QStringLiteral("/onb/") + pageType; }

// "gender.male" stores "male", any other choice "female".
QString genderValue(const QString &key);

// Target-weight ruler: one whole kilogram per 24 px slot from 30 kg.
constexpr int kRulerMin = 30, kRulerMax = 250;
constexpr double kRulerSlot = 24;
// The weight under the indicator at `offset`; none beyond the ends (the bounce).
std::optional<int> rulerWeight(double offset);
// Where the ruler starts: `weight` under the indicator, within 0..maxOffset.
double rulerOffset(int weight, double maxOffset);

// Losing means a target strictly below the current weight.
inline bool isLosing(int current, int target) { return target < current; }
// The slider's value as one decimal (0.449999 reads 0.4).
double roundSpeed(double value);
// The translation key of the speed's verdict.
QString speedVerdict(bool losing, double speed);
// Stored kilograms per week: negative when losing.
inline double weeklyChange(bool losing, double speed) { return losing ? -speed : speed; }

// The birth-date wheel's years, newest first: 14 to 113 years back.
QList<int> birthYears(int currentYear);
// Local midnight of the day; a day past the month's end carries into the
// next month; where midnight does not exist (a clock change), the day's
// first moment.
QDateTime birthDate(int year, int month, int day, const QTimeZone &zone);

// Training preferences: the steps for a place and the bar at a step.
QStringList workoutSteps(const QString &place);
double workoutProgress(int index, int stepCount);
// "@sets sets × @reps reps" values for a level.
std::pair<int, int> setsReps(const QString &level);
// The split's label key ("auto" and "full_body" show full body).
QString focusKey(const QString &split);

// Five exercises of the first day from the catalogue `all` (already with
// images): one per primary muscle first, then any, from the suitable pool
// (the whole list when fewer than five suit).
QList<ExerciseModel> pickTeaser(const QList<ExerciseModel> &all, const QString &place, bool bodyweightOnly,
                                bool english);
// The primary muscle a teaser row shows. The catalogue writes the English one
// as a key ("upper_back"): shown as its label from the exercise's muscle list,
// else spelled out ("Upper back").
QString teaserMuscle(const ExerciseModel &e, bool english);
// The shown first day as plan exercises: in the shown order, each with the
// level's sets and reps.
QList<PlanExercise> firstDayExercises(const QStringList &exerciseIds, const QString &level);
// The plan the first day starts: that day's weekday every week for four weeks.
constexpr int kFirstPlanWeeks = 4;

// One card of the recipe showcase.
struct RecipeCard {
    QString name;
    QString image;
    std::optional<int> calories;
    bool operator==(const RecipeCard &) const = default;
};
constexpr int kShowcaseCards = 5;
// Throws std::runtime_error on a field of an unexpected type.
QList<RecipeCard> pickRecipes(const QList<QVariantMap> &docs, bool english);

// The goal-dependent key of a family ("onboarding.pledge_", "onboarding.goal_name_",
// "onboarding.completion_", "onboarding.motivation_"): one of the five goals
// or "default".
QString goalKey(const QString &family, const QString &goal);
bool isKnownGoal(const QString &goal);

} // namespace onb
