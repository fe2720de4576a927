/*
 * Declares value types for the water, steps, weight and activity collections, and the row type
 * that merges activities and lifting sessions into one training list. Each record type pairs a
 * static fromFirestore reader with the toFirestoreOrdered and toFirestore writers, and exposes its
 * fields as Q_GADGET properties. Optional members are exposed through READ accessors that turn a
 * missing value into an empty string, 0 or "manual", so property readers never see an unset
 * optional. Each type's defaulted operator== compares every member.
 */
#pragma once

#include "models/ExerciseSessionModels.h"
#include "models/RecordReader.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QObject>
#include <QString>

#include <optional>

// One amount of water drunk (`water`). Every field is required.
class WaterModel {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(int amount MEMBER amount)
    Q_PROPERTY(QDateTime timestamp MEMBER timestamp)
public:
    QString id;
    QString userId;
    QString date;
    int amount = 0; // ml
    QDateTime timestamp;

    static WaterModel fromFirestore(const QString &id, const QVariantMap &data);
    records::OrderedFields toFirestoreOrdered() const;   // userId, date, amount, timestamp
    // Holds the same fields as toFirestoreOrdered, but as a QVariantMap, whose keys come out
    // sorted instead of in write order.
    QVariantMap toFirestore() const;
    bool operator==(const WaterModel &) const = default;
};

// The step count of one day (`steps`, id "<userId>_<day key>").
class StepsModel {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(int steps MEMBER steps)
    Q_PROPERTY(QDateTime timestamp MEMBER timestamp)
    Q_PROPERTY(QString source MEMBER source)
public:
    QString id;
    QString userId;
    QString date;
    // A stored record without a steps value reads as 0.
    int steps = 0;
    QDateTime timestamp;
    // fromFirestore uses the same fallback when the stored source is missing.
    QString source = QStringLiteral("apple_health");

    static StepsModel fromFirestore(const QString &id, const QVariantMap &data);
    records::OrderedFields toFirestoreOrdered() const;   // userId, date, steps, timestamp, source
    QVariantMap toFirestore() const;
    // "StepsModel(id: .., userId: .., date: .., steps: .., source: ..)"
    QString toString() const;
    bool operator==(const StepsModel &) const = default;
};
// Declared next to operator== so that StepsModel can serve as a QHash or QSet key. It combines the
// hashes of all six members.
size_t qHash(const StepsModel &s, size_t seed = 0) noexcept;

// One weighing (`weight_records`).
class WeightRecordModel {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QDateTime timestamp MEMBER timestamp)
    Q_PROPERTY(double weight MEMBER weight)
    Q_PROPERTY(QString notes READ notesText)
    Q_PROPERTY(QString unit MEMBER unit)
    Q_PROPERTY(QString source MEMBER source)
public:
    QString id;
    QString userId;
    QString date;
    QDateTime timestamp;
    double weight = 0;
    // Unset when the record has no notes. The notes property reads it through notesText, which
    // gives an empty string.
    std::optional<QString> notes;
    // Matches the fallback fromFirestore uses for a missing unit.
    QString unit = QStringLiteral("kg");
    QString source = QStringLiteral("manual");

    static WeightRecordModel fromFirestore(const QString &id, const QVariantMap &data);
    records::OrderedFields toFirestoreOrdered() const;
    QVariantMap toFirestore() const;
    QString notesText() const { return notes.value_or(QString()); }
    bool operator==(const WeightRecordModel &) const = default;
};

// One fitness activity, typed in or imported (`fitness_activities`).
class ActivityModel {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(QString date MEMBER date)
    Q_PROPERTY(QDateTime timestamp MEMBER timestamp)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString activityType MEMBER activityType)
    Q_PROPERTY(int duration MEMBER duration)
    Q_PROPERTY(int caloriesBurned MEMBER caloriesBurned)
    Q_PROPERTY(QString notes READ notesText)
    Q_PROPERTY(double distance READ distanceValue)
    Q_PROPERTY(int heartRate READ heartRateValue)
    Q_PROPERTY(bool hasHeartRate READ hasHeartRate)
    Q_PROPERTY(QString intensity READ intensityText)
    Q_PROPERTY(QString source READ sourceText)
    Q_PROPERTY(QString healthKitId READ healthKitIdText)
public:
    QString id;
    QString userId;
    QString date;
    QDateTime timestamp;
    QString name;
    QString activityType;
    int duration = 0;        // minutes
    int caloriesBurned = 0;  // kcal
    std::optional<QString> notes;
    // fromFirestore reads a missing distance as 0. A model built in code can leave distance unset,
    // and it is then written as null.
    std::optional<double> distance;
    // Left unset when absent, so that hasHeartRate can tell no reading apart from a reading of 0.
    std::optional<int> heartRate;
    std::optional<QString> intensity;
    // Manual entries are written without a source and read back as "manual".
    std::optional<QString> source;
    std::optional<QString> healthKitId;

    static ActivityModel fromFirestore(const QString &id, const QVariantMap &data);
    records::OrderedFields toFirestoreOrdered() const;  // a member without a value is written as null
    QVariantMap toFirestore() const;

    QString notesText() const { return notes.value_or(QString()); }
    double distanceValue() const { return distance.value_or(0); }
    // Gives 0 when unset. Use hasHeartRate to tell that case apart from a measured 0.
    int heartRateValue() const { return heartRate.value_or(0); }
    bool hasHeartRate() const { return heartRate.has_value(); }
    QString intensityText() const { return intensity.value_or(QString()); }
    QString sourceText() const { return source.value_or(QStringLiteral("manual")); }
    QString healthKitIdText() const { return healthKitId.value_or(QString()); }
    bool operator==(const ActivityModel &) const = default;
};

// The two kinds of lines of the day's training list.
enum class WorkoutItemType { liftingSession, simpleActivity };
// "WorkoutItemType.liftingSession" ...
QString toString(WorkoutItemType type);

// One line of the day's training list, built in memory from an activity or a
// logged lifting session.
class UnifiedWorkoutItem {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(int calories MEMBER calories)
    Q_PROPERTY(int duration MEMBER duration)
    Q_PROPERTY(QDateTime timestamp MEMBER timestamp)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(bool isSession READ isSession)
    Q_PROPERTY(int setCount READ setCountValue)
public:
    QString id;
    // This default is what fromActivity keeps. fromSession switches it to liftingSession.
    WorkoutItemType type = WorkoutItemType::simpleActivity;
    QString title;
    int calories = 0;
    int duration = 0;
    QDateTime timestamp;
    QString emoji;
    QString source;
    // fromActivity fills activity, and fromSession fills session and setCount. The members for the
    // other kind stay unset.
    std::optional<ActivityModel> activity;
    std::optional<ExerciseSession> session;
    std::optional<int> setCount;

    static UnifiedWorkoutItem fromActivity(const ActivityModel &activity);
    static UnifiedWorkoutItem fromSession(const ExerciseSession &session, int calories, int durationMinutes);

    bool isSession() const { return type == WorkoutItemType::liftingSession; }
    // Activity rows never get a setCount, so this property reads 0 for them.
    int setCountValue() const { return setCount.value_or(0); }

    // Also the activity sheet's badge.
    static QString _getActivityEmoji(const QString &name);
};
