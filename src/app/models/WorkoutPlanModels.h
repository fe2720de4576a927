#pragma once

#include "models/RecordReader.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// ---- current generation (lenient readers) --------------------------------------

// A plan of the current generation (`user_plans`, schema_version 2).
class WorkoutPlanV2 {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString uid MEMBER uid)
    Q_PROPERTY(QString titleEn MEMBER titleEn)
    Q_PROPERTY(QString titleAr MEMBER titleAr)
    Q_PROPERTY(int daysPerWeek MEMBER daysPerWeek)
    Q_PROPERTY(QString level MEMBER level)
    Q_PROPERTY(QString location MEMBER location)
    Q_PROPERTY(QString goal MEMBER goal)
    Q_PROPERTY(int totalWeeks READ totalWeeks)
public:
    QString id;
    QString uid;
    QString titleEn;
    QString titleAr;
    QString rationaleEn;
    QString rationaleAr;
    std::optional<QDateTime> startDate;
    std::optional<QDateTime> endDate;
    int daysPerWeek = 0;
    QString level;
    QString location;
    QString goal;

    static WorkoutPlanV2 fromFirestore(const QString &id, const QVariantMap &data);

    // The chosen language's text, the other one when it is empty.
    Q_INVOKABLE QString titleFor(bool arabic) const;
    Q_INVOKABLE QString rationaleFor(bool arabic) const;
    // Weeks covered from start to end, counted in whole elapsed days.
    int totalWeeks() const;

    bool operator==(const WorkoutPlanV2 &) const = default;
};

// One exercise of a plan day.
struct PlanExerciseChanges {
    std::optional<int> order;
    std::optional<QString> exerciseId;
    std::optional<int> targetSets;
    std::optional<QString> targetReps;
    std::optional<double> targetWeightKg;
    bool clearWeight = false;
};

class PlanExercise {
    Q_GADGET
    Q_PROPERTY(int order MEMBER order)
    Q_PROPERTY(QString exerciseId MEMBER exerciseId)
    Q_PROPERTY(int targetSets MEMBER targetSets)
    Q_PROPERTY(QString targetReps MEMBER targetReps)
    Q_PROPERTY(double targetWeightKg READ targetWeightKgValue)
    Q_PROPERTY(bool hasTargetWeight READ hasTargetWeight)
    Q_PROPERTY(int restSeconds READ restSecondsValue)
    Q_PROPERTY(bool isWarmup MEMBER isWarmup)
public:
    int order = 0;
    QString exerciseId;
    int targetSets = 0;
    QString targetReps; // "8-12", "AMRAP", ...
    std::optional<double> targetWeightKg;
    std::optional<int> restSeconds;
    bool isWarmup = false;

    static PlanExercise fromMap(const QVariantMap &map);
    // order, exercise_id, target_sets, target_reps always; the rest only when set.
    records::OrderedFields toOrderedMap() const;
    QVariantMap toMap() const;
    // Rest seconds and the warm-up flag are carried over unchanged.
    PlanExercise copyWith(const PlanExerciseChanges &changes) const;

    double targetWeightKgValue() const { return targetWeightKg.value_or(0); }
    bool hasTargetWeight() const { return targetWeightKg.has_value(); }
    int restSecondsValue() const { return restSeconds.value_or(0); }
    bool operator==(const PlanExercise &) const = default;
};

// One calendar day of a plan (`plan_days`, id "<plan id>_<day key>").
class PlanDay {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QDateTime date READ dateValue)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QString titleEn MEMBER titleEn)
    Q_PROPERTY(QString titleAr MEMBER titleAr)
    Q_PROPERTY(bool isLate MEMBER isLate)
    Q_PROPERTY(bool isEdited MEMBER isEdited)
    Q_PROPERTY(bool isWorkout READ isWorkout)
    Q_PROPERTY(QStringList exerciseRefs READ exerciseRefs)
public:
    QString id;
    std::optional<QDateTime> date;
    QString type = QStringLiteral("workout");
    QString titleEn;
    QString titleAr;
    QList<PlanExercise> exercises; // without empty ids, by order
    bool isLate = false;
    bool isEdited = false;         // last written by the user, or with an edit log

    static PlanDay fromFirestore(const QString &id, const QVariantMap &data);

    Q_INVOKABLE QString titleFor(bool arabic) const;
    bool isWorkout() const;
    QString weekdayLabel(const Translate &tr) const;
    QStringList exerciseRefs() const;

    QDateTime dateValue() const { return date.value_or(QDateTime()); }
    bool operator==(const PlanDay &) const = default;
};

// ---- older generation (strict readers) -------------------------------------------

class WorkoutItem {
    Q_GADGET
    Q_PROPERTY(QString slug MEMBER slug)
    Q_PROPERTY(QString notes MEMBER notes)
public:
    QString slug;  // a catalogue exercise
    QString notes;

    static WorkoutItem read(const records::StrictReader &r);
    bool operator==(const WorkoutItem &) const = default;
};

// One weekday of the template.
class WeekTemplate {
    Q_GADGET
    Q_PROPERTY(int dow MEMBER dow)
    Q_PROPERTY(QString title MEMBER title)
public:
    int dow = 0; // 1 = Monday ... 7 = Sunday
    QList<WorkoutItem> items;
    QString title;

    static WeekTemplate read(const records::StrictReader &r);
    QString dayName(const Translate &tr) const;
    bool operator==(const WeekTemplate &) const = default;
};

class WorkoutInputs {
    Q_GADGET
    Q_PROPERTY(bool isBodyweightOnly MEMBER isBodyweightOnly)
    Q_PROPERTY(QString level MEMBER level)
    Q_PROPERTY(QString location MEMBER location)
public:
    bool isBodyweightOnly = false;
    QString level;
    QString location;

    static WorkoutInputs read(const records::StrictReader &r);
    bool operator==(const WorkoutInputs &) const = default;
};

// A plan of the older generation: a weekly template, optionally replaced per phase.
class WorkoutPlanModel {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString uid MEMBER uid)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(int weeks MEMBER weeks)
    Q_PROPERTY(QString rationale MEMBER rationale)
public:
    QString id;
    QString uid;
    QString status;
    int weeks = 0;
    QString rationale;
    WorkoutInputs inputs;
    QList<WeekTemplate> weekTemplate;
    std::optional<QMap<QString, QList<WeekTemplate>>> weeklyOverrides;

    // Strict, except inside weekly_overrides (reported and kept as far as read).
    static WorkoutPlanModel fromFirestore(const QString &id, const QVariantMap &data);

    std::optional<WeekTemplate> getWorkoutForDay(int weekday) const;
    QList<WeekTemplate> getScheduleForPhase(int phase) const;
    std::optional<WeekTemplate> getWorkoutForPhaseAndDay(int phase, int weekday) const;

    bool operator==(const WorkoutPlanModel &) const = default;
};
