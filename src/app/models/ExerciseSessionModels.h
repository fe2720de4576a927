#pragma once

#include "models/RecordReader.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// One set of the current generation. Lenient reader.
class SetEntryV2 {
    Q_GADGET
    Q_PROPERTY(int reps MEMBER reps)
    Q_PROPERTY(double weightKg READ weightKgValue)
    Q_PROPERTY(bool hasWeight READ hasWeight)
    Q_PROPERTY(bool isWarmup MEMBER isWarmup)
    Q_PROPERTY(QString notes READ notesText)
public:
    int reps = 0;
    std::optional<double> weightKg;
    std::optional<int> restSeconds;
    std::optional<int> rpe;
    bool isWarmup = false;
    std::optional<QString> notes;
    std::optional<qint64> timestamp; // ms since the epoch

    static SetEntryV2 fromMap(const QVariantMap &map);
    // reps always; the others only when set (is_warmup only when true).
    records::OrderedFields toOrderedMap() const;
    QVariantMap toMap() const;

    double weightKgValue() const { return weightKg.value_or(0); }
    bool hasWeight() const { return weightKg.has_value(); }
    QString notesText() const { return notes.value_or(QString()); }
    bool operator==(const SetEntryV2 &) const = default;
};

// What the user logged for one exercise of one plan day on one date
// (`exercise_sessions`, schema_version 2, id "<uid>_<day key>_<exercise id>").
// Lenient reader: never fails.
class ExerciseSessionV2 {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString uid MEMBER uid)
    Q_PROPERTY(QString planId MEMBER planId)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QString exerciseId MEMBER exerciseId)
    Q_PROPERTY(bool isCompleted MEMBER isCompleted)
    Q_PROPERTY(QString notes READ notesText)
    Q_PROPERTY(QString difficulty READ difficultyText)
    Q_PROPERTY(int setCount READ setCount)
public:
    QString id;
    QString uid;
    QString planId;
    QString date;
    QString exerciseId;
    QList<SetEntryV2> sets;
    bool isCompleted = false;
    std::optional<qint64> createdAt;   // ms since the epoch
    std::optional<qint64> completedAt; // ms since the epoch
    std::optional<QString> notes;
    std::optional<QString> difficulty;

    // A document of the current generation: schema_version equals 2.
    static bool isCurrentGeneration(const QVariantMap &data);
    static ExerciseSessionV2 fromFirestore(const QString &id, const QVariantMap &data);

    QString notesText() const { return notes.value_or(QString()); }
    QString difficultyText() const { return difficulty.value_or(QString()); }
    int setCount() const { return int(sets.size()); }
    bool operator==(const ExerciseSessionV2 &) const = default;
};

// One set of the older generation. Strict reader.
class WorkoutSet {
    Q_GADGET
    Q_PROPERTY(int reps MEMBER reps)
    Q_PROPERTY(double weight MEMBER weight)
    Q_PROPERTY(QString notes READ notesText)
public:
    int reps = 0;
    double weight = 0.0; // kg
    std::optional<int> restTime; // seconds
    std::optional<QString> notes;

    static WorkoutSet fromMap(const QVariantMap &map, const QString &document = QStringLiteral("workout set"));
    static WorkoutSet read(const records::StrictReader &r);
    records::OrderedFields toOrderedMap() const;  // all four keys, nulls included
    QVariantMap toMap() const;

    QString notesText() const { return notes.value_or(QString()); }
    bool operator==(const WorkoutSet &) const = default;
};

// A logged exercise of the older week-template plans. Strict reader.
class ExerciseSession {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString uid MEMBER uid)
    Q_PROPERTY(QString planId MEMBER planId)
    Q_PROPERTY(int phaseNumber MEMBER phaseNumber)
    Q_PROPERTY(int dayOfWeek MEMBER dayOfWeek)
    Q_PROPERTY(QString workoutTitle MEMBER workoutTitle)
    Q_PROPERTY(QString exerciseSlug MEMBER exerciseSlug)
    Q_PROPERTY(QString exerciseName MEMBER exerciseName)
    Q_PROPERTY(bool isCompleted MEMBER isCompleted)
    Q_PROPERTY(QDateTime createdAt MEMBER createdAt)
    Q_PROPERTY(double maxWeight READ maxWeight)
    Q_PROPERTY(double totalVolume READ totalVolume)
public:
    QString id;
    QString uid;
    QString planId;
    int phaseNumber = 1;
    int dayOfWeek = 1;
    QString workoutTitle;
    QString exerciseSlug;
    QString exerciseName;
    QList<WorkoutSet> sets;
    bool isCompleted = false;
    QDateTime createdAt;
    std::optional<QDateTime> completedAt;
    std::optional<QString> notes;

    // Refuses (RecordError) a document without data or with a mistyped field.
    static ExerciseSession fromFirestore(const QString &id, const QVariantMap &data);

    double maxWeight() const;    // 0 without sets
    double totalVolume() const;  // sum of reps x weight
    bool operator==(const ExerciseSession &) const = default;
};
