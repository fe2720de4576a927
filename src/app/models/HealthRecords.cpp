/*
 * Converts the water, steps, weight and activity records between stored maps and their model
 * types, and builds the rows of the unified training list. Each fromFirestore wraps the map in a
 * StrictReader named "collection/id", so a read problem names the record. Required fields use the
 * required reads, and the other fields fall back to defaults. Each toFirestoreOrdered lists the
 * fields in a fixed write order, and toFirestore flattens that list into a QVariantMap. The
 * UnifiedWorkoutItem factories copy display fields out of an ActivityModel or an ExerciseSession
 * and keep that source object inside the item.
 */
#include "models/HealthRecords.h"

using records::OrderedFields;
using records::StrictReader;

// ---- WaterModel ----------------------------------------------------------------

WaterModel WaterModel::fromFirestore(const QString &id, const QVariantMap &data)
{
    const StrictReader r(QStringLiteral("water/") + id, data);
    WaterModel w;
    w.id = id;
    w.userId = r.requiredText(QStringLiteral("userId"));
    w.date = r.requiredText(QStringLiteral("date"));
    w.amount = r.requiredInt32(QStringLiteral("amount"));
    // The stored time passes through records::compactLocal, so a later write stores the converted
    // time rather than the raw value that was read.
    w.timestamp = records::compactLocal(r.requiredDateTime(QStringLiteral("timestamp")));
    return w;
}

OrderedFields WaterModel::toFirestoreOrdered() const
{
    // amount is widened to qint64 for the write. The list order here is the write order that the
    // ordered form keeps.
    return {
        {QStringLiteral("userId"), userId},
        {QStringLiteral("date"), date},
        {QStringLiteral("amount"), qint64(amount)},
        {QStringLiteral("timestamp"), records::timestampValue(timestamp)},
    };
}

// QVariantMap sorts its keys, so only toFirestoreOrdered keeps the listed field order.
QVariantMap WaterModel::toFirestore() const { return records::toVariantMap(toFirestoreOrdered()); }

// ---- StepsModel ----------------------------------------------------------------

StepsModel StepsModel::fromFirestore(const QString &id, const QVariantMap &data)
{
    const StrictReader r(QStringLiteral("steps/") + id, data);
    StepsModel s;
    s.id = id;
    s.userId = r.text(QStringLiteral("userId"));
    s.date = r.text(QStringLiteral("date"));
    // A missing steps value reads as 0. A missing source reads as apple_health, which is also the
    // member's own default.
    s.steps = r.int32(QStringLiteral("steps"), 0);
    s.timestamp = r.requiredDateTime(QStringLiteral("timestamp"));
    s.source = r.text(QStringLiteral("source"), QStringLiteral("apple_health"));
    return s;
}

OrderedFields StepsModel::toFirestoreOrdered() const
{
    return {
        {QStringLiteral("userId"), userId},
        {QStringLiteral("date"), date},
        {QStringLiteral("steps"), qint64(steps)},
        {QStringLiteral("timestamp"), records::timestampValue(timestamp)},
        {QStringLiteral("source"), source},
    };
}

QVariantMap StepsModel::toFirestore() const { return records::toVariantMap(toFirestoreOrdered()); }

QString StepsModel::toString() const
{
    return QStringLiteral("StepsModel(id: ") + id + QStringLiteral(", userId: ") + userId
        + QStringLiteral(", date: ") + date + QStringLiteral(", steps: ") + QString::number(steps)
        + QStringLiteral(", source: ") + source + QLatin1Char(')');
}

// XORs the hash of every member, and these are the same members operator== compares, so equal
// models hash equal. timestamp is hashed even though toString leaves it out.
size_t qHash(const StepsModel &s, size_t seed) noexcept
{
    return qHash(s.id, seed) ^ qHash(s.userId, seed) ^ qHash(s.date, seed) ^ qHash(s.steps, seed)
        ^ qHash(s.timestamp, seed) ^ qHash(s.source, seed);
}

// ---- WeightRecordModel ---------------------------------------------------------

WeightRecordModel WeightRecordModel::fromFirestore(const QString &id, const QVariantMap &data)
{
    const StrictReader r(QStringLiteral("weight_records/") + id, data);
    WeightRecordModel w;
    w.id = id;
    w.userId = r.text(QStringLiteral("userId"));
    w.date = r.text(QStringLiteral("date"));
    w.timestamp = r.requiredDateTime(QStringLiteral("timestamp"));
    // weight defaults to 0, notes stays unset when absent, and unit and source fall back to kg and
    // manual, the same values the members default to.
    w.weight = r.real(QStringLiteral("weight"), 0);
    w.notes = r.optText(QStringLiteral("notes"));
    w.unit = r.text(QStringLiteral("unit"), QStringLiteral("kg"));
    w.source = r.text(QStringLiteral("source"), QStringLiteral("manual"));
    return w;
}

OrderedFields WeightRecordModel::toFirestoreOrdered() const
{
    return {
        {QStringLiteral("userId"), userId},
        {QStringLiteral("date"), date},
        {QStringLiteral("timestamp"), records::timestampValue(timestamp)},
        {QStringLiteral("weight"), weight},
        {QStringLiteral("notes"), records::optionalText(notes)},
        {QStringLiteral("unit"), unit},
        {QStringLiteral("source"), source},
    };
}

QVariantMap WeightRecordModel::toFirestore() const { return records::toVariantMap(toFirestoreOrdered()); }

// ---- ActivityModel -------------------------------------------------------------

ActivityModel ActivityModel::fromFirestore(const QString &id, const QVariantMap &data)
{
    const StrictReader r(QStringLiteral("fitness_activities/") + id, data);
    ActivityModel a;
    a.id = id;
    a.userId = r.text(QStringLiteral("userId"));
    a.date = r.text(QStringLiteral("date"));
    a.timestamp = r.requiredDateTime(QStringLiteral("timestamp"));
    a.name = r.text(QStringLiteral("name"));
    a.activityType = r.text(QStringLiteral("activityType"));
    // duration and caloriesBurned default to 0. heartRate, intensity, notes and healthKitId use
    // optional reads, so a missing value stays distinct from 0 or empty text.
    a.duration = r.int32(QStringLiteral("duration"), 0);
    a.caloriesBurned = r.int32(QStringLiteral("caloriesBurned"), 0);
    a.notes = r.optText(QStringLiteral("notes"));
    // A missing distance is read as 0 here, not left unset.
    a.distance = r.real(QStringLiteral("distance"), 0);
    a.heartRate = r.optInt32(QStringLiteral("heartRate"));
    a.intensity = r.optText(QStringLiteral("intensity"));
    a.source = r.text(QStringLiteral("source"), QStringLiteral("manual"));
    a.healthKitId = r.optText(QStringLiteral("healthKitId"));
    return a;
}

OrderedFields ActivityModel::toFirestoreOrdered() const
{
    // Every one of the thirteen keys is listed whether or not its member has a value. distance and
    // heartRate without a value are written as cloud::nullValue(), and the optional texts go
    // through records::optionalText.
    return {
        {QStringLiteral("userId"), userId},
        {QStringLiteral("date"), date},
        {QStringLiteral("timestamp"), records::timestampValue(timestamp)},
        {QStringLiteral("name"), name},
        {QStringLiteral("activityType"), activityType},
        {QStringLiteral("duration"), qint64(duration)},
        {QStringLiteral("caloriesBurned"), qint64(caloriesBurned)},
        {QStringLiteral("notes"), records::optionalText(notes)},
        {QStringLiteral("distance"), distance ? QVariant(*distance) : cloud::nullValue()},
        {QStringLiteral("heartRate"), heartRate ? QVariant(qint64(*heartRate)) : cloud::nullValue()},
        {QStringLiteral("intensity"), records::optionalText(intensity)},
        {QStringLiteral("source"), records::optionalText(source)},
        {QStringLiteral("healthKitId"), records::optionalText(healthKitId)},
    };
}

QVariantMap ActivityModel::toFirestore() const { return records::toVariantMap(toFirestoreOrdered()); }

// ---- training list ---------------------------------------------------------------

QString toString(WorkoutItemType type)
{
    // A value outside the two named cases falls out of the switch and gives an empty string.
    switch (type) {
    case WorkoutItemType::liftingSession: return QStringLiteral("WorkoutItemType.liftingSession");
    case WorkoutItemType::simpleActivity: return QStringLiteral("WorkoutItemType.simpleActivity");
    }
    return {};
}

QString UnifiedWorkoutItem::_getActivityEmoji(const QString &name)
{
    struct Row {
        const char16_t *arabic;
        const char16_t *english;
        const char16_t *emoji;
    };
    static const Row rows[] = {
        {u"مشي", u"walking", u"🚶\u200D♂️"},
        {u"جري", u"running", u"🏃\u200D♂️"},
        {u"دراجة", u"cycling", u"🚴\u200D♂️"},
        {u"سباحة", u"swimming", u"🏊\u200D♂️"},
        {u"يوغا", u"yoga", u"🧘\u200D♂️"},
        {u"قوة", u"strength", u"💪"},
        {u"رقص", u"dance", u"💃"},
    };
    // The name is lowercased once. A row's Arabic keyword may appear anywhere in the name, but its
    // English word must equal the whole name. So "Running" matches the running row and "Morning
    // running" does not. Rows are tried top to bottom, and the first hit wins.
    const QString lower = name.toLower();
    for (const Row &row : rows) {
        if (lower.contains(QString::fromUtf16(row.arabic)) || lower == QString::fromUtf16(row.english))
            return QString::fromUtf16(row.emoji);
    }
    // This is the emoji for a name that matches no row.
    return QStringLiteral("⚡");
}

UnifiedWorkoutItem UnifiedWorkoutItem::fromActivity(const ActivityModel &activity)
{
    UnifiedWorkoutItem item;
    item.id = activity.id;
    item.type = WorkoutItemType::simpleActivity;
    item.title = activity.name;
    item.calories = activity.caloriesBurned;
    item.duration = activity.duration;
    item.timestamp = activity.timestamp;
    item.emoji = _getActivityEmoji(activity.name);
    // sourceText turns an activity without a source into "manual". The full activity is copied
    // into the item as well.
    item.source = activity.sourceText();
    item.activity = activity;
    return item;
}

// Calories and duration come from the caller, not from the session. setCount is the number of
// entries in session.sets.
UnifiedWorkoutItem UnifiedWorkoutItem::fromSession(const ExerciseSession &session, int calories, int durationMinutes)
{
    UnifiedWorkoutItem item;
    item.id = session.id;
    item.type = WorkoutItemType::liftingSession;
    item.title = session.exerciseName;
    item.calories = calories;
    item.duration = durationMinutes;
    // A session without completedAt is timed by its createdAt instead.
    item.timestamp = session.completedAt.value_or(session.createdAt);
    item.emoji = QStringLiteral("🏋️");
    item.source = QStringLiteral("workout_plan");
    item.session = session;
    item.setCount = int(session.sets.size());
    return item;
}
