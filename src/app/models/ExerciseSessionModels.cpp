/*
 * Converts exercise session documents of two generations. The current generation is read
 * leniently, where an unreadable field falls back to a default or stays unset. The older
 * generation goes through the strict reader and refuses mistyped fields. Sets of both generations
 * convert back to ordered field lists for writing: the current one leaves out unset fields, while
 * the older one writes all four keys, nulls included. The older session also derives its heaviest
 * weight and total volume.
 */
#include "models/ExerciseSessionModels.h"

#include "facility/Clock.h"

#include <algorithm>

using records::OrderedFields;
using records::StrictReader;

// ---- current generation ------------------------------------------------------

SetEntryV2 SetEntryV2::fromMap(const QVariantMap &map)
{
    SetEntryV2 s;
    // When reps cannot be read as a 32-bit integer it becomes 0, while the optional fields below
    // simply stay empty.
    s.reps = records::_asInt32(map.value(QStringLiteral("reps"))).value_or(0);
    s.weightKg = records::_asDouble(map.value(QStringLiteral("weight_kg")));
    s.restSeconds = records::_asInt32(map.value(QStringLiteral("rest_seconds")));
    s.rpe = records::_asInt32(map.value(QStringLiteral("rpe")));
    s.isWarmup = records::isTrue(map.value(QStringLiteral("is_warmup")));
    s.notes = records::_nonEmpty(map.value(QStringLiteral("notes")));
    s.timestamp = records::_asInt(map.value(QStringLiteral("timestamp")));
    return s;
}

OrderedFields SetEntryV2::toOrderedMap() const
{
    // reps is always written, as qint64, since the store keeps integers in that type.
    OrderedFields out{{QStringLiteral("reps"), qint64(reps)}};
    if (weightKg) out.append({QStringLiteral("weight_kg"), *weightKg});
    if (restSeconds) out.append({QStringLiteral("rest_seconds"), qint64(*restSeconds)});
    if (rpe) out.append({QStringLiteral("rpe"), qint64(*rpe)});
    if (isWarmup) out.append({QStringLiteral("is_warmup"), true});
    // An empty notes string is left out the same as no notes.
    if (notes && !notes->isEmpty()) out.append({QStringLiteral("notes"), *notes});
    if (timestamp) out.append({QStringLiteral("timestamp"), *timestamp});
    return out;
}

QVariantMap SetEntryV2::toMap() const { return records::toVariantMap(toOrderedMap()); }

bool ExerciseSessionV2::isCurrentGeneration(const QVariantMap &data)
{
    const QVariant v = data.value(QStringLiteral("schema_version"));
    // An integer 2 counts, and so does a real of exactly 2.0; 2.5 or a missing field gives false.
    if (const auto i = records::exactInteger(v)) return *i == 2;
    if (cloud::valueType(v) == cloud::ValueType::Real) return v.toDouble() == 2.0;
    return false;
}

ExerciseSessionV2 ExerciseSessionV2::fromFirestore(const QString &id, const QVariantMap &data)
{
    ExerciseSessionV2 s;
    s.id = id;
    s.uid = records::lenientText(data.value(QStringLiteral("uid")));
    s.planId = records::lenientText(data.value(QStringLiteral("plan_id")));
    s.date = records::lenientText(data.value(QStringLiteral("date")));
    s.exerciseId = records::lenientText(data.value(QStringLiteral("exercise_id")));
    const QVariant sets = data.value(QStringLiteral("sets"));
    // A sets value that is not an array leaves the list empty, and items that are not maps are
    // skipped one by one, so one bad set does not drop the rest.
    if (cloud::valueType(sets) == cloud::ValueType::Array) {
        for (const QVariant &item : sets.toList())
            if (cloud::valueType(item) == cloud::ValueType::Map) s.sets.append(SetEntryV2::fromMap(item.toMap()));
    }
    s.isCompleted = records::isTrue(data.value(QStringLiteral("is_completed")));
    s.createdAt = records::_asInt(data.value(QStringLiteral("created_at")));
    s.completedAt = records::_asInt(data.value(QStringLiteral("completed_at")));
    s.notes = records::lenientOptText(data.value(QStringLiteral("notes")));
    s.difficulty = records::_nonEmpty(data.value(QStringLiteral("difficulty")));
    return s;
}

// ---- older generation --------------------------------------------------------

WorkoutSet WorkoutSet::read(const StrictReader &r)
{
    WorkoutSet s;
    // Missing reps and weight default to 0; rest_time and notes stay empty when absent.
    s.reps = r.int32(QStringLiteral("reps"), 0);
    s.weight = r.real(QStringLiteral("weight"), 0.0);
    s.restTime = r.optInt32(QStringLiteral("rest_time"));
    s.notes = r.optText(QStringLiteral("notes"));
    return s;
}

WorkoutSet WorkoutSet::fromMap(const QVariantMap &map, const QString &document)
{
    // document labels the reader, with "workout set" as the default when the caller gives no
    // label.
    return read(StrictReader(document, map));
}

OrderedFields WorkoutSet::toOrderedMap() const
{
    return {
        {QStringLiteral("reps"), qint64(reps)},
        {QStringLiteral("weight"), weight},
        {QStringLiteral("rest_time"), restTime ? QVariant(qint64(*restTime)) : cloud::nullValue()},
        {QStringLiteral("notes"), records::optionalText(notes)},
    };
}

QVariantMap WorkoutSet::toMap() const { return records::toVariantMap(toOrderedMap()); }

static QDateTime millisDateTime(const StrictReader &r, const QString &key, qint64 ms)
{
    // An out-of-range time raises the reader's error like a mistyped field, instead of yielding an
    // unusable date.
    if (!records::millisInRange(ms)) r.fail(key, QStringLiteral("time %1 is out of range").arg(ms));
    return records::localFromMillis(ms);
}

ExerciseSession ExerciseSession::fromFirestore(const QString &id, const QVariantMap &data)
{
    const StrictReader r(QStringLiteral("exercise_sessions/") + id, data);
    // An empty map is refused outright, since every field below has a default and would otherwise
    // build a session from nothing.
    if (data.isEmpty()) r.fail(QStringLiteral("(document)"), QStringLiteral("document has no data"));
    ExerciseSession s;
    s.id = id;
    s.uid = r.text(QStringLiteral("uid"));
    s.planId = r.text(QStringLiteral("plan_id"));
    s.phaseNumber = r.int32(QStringLiteral("phase_number"), 1);
    s.dayOfWeek = r.int32(QStringLiteral("day_of_week"), 1);
    s.workoutTitle = r.text(QStringLiteral("workout_title"));
    s.exerciseSlug = r.text(QStringLiteral("exercise_slug"));
    s.exerciseName = r.text(QStringLiteral("exercise_name"));
    const QVariantList sets = r.list(QStringLiteral("sets"));
    for (qsizetype i = 0; i < sets.size(); ++i)
        s.sets.append(WorkoutSet::read(r.item(QStringLiteral("sets"), i, sets.at(i))));
    s.isCompleted = r.boolean(QStringLiteral("is_completed"), false);
    if (const auto created = r.optInteger(QStringLiteral("created_at")))
        s.createdAt = millisDateTime(r, QStringLiteral("created_at"), *created);
    else
        s.createdAt = Clock::now();
    if (const auto completed = r.optInteger(QStringLiteral("completed_at")))
        s.completedAt = millisDateTime(r, QStringLiteral("completed_at"), *completed);
    s.notes = r.optText(QStringLiteral("notes"));
    return s;
}

double ExerciseSession::maxWeight() const
{
    // Returning early avoids calling first() on an empty list.
    if (sets.isEmpty()) return 0;
    // Starting from the first weight rather than 0 keeps the result right for any weights; e.g.
    // 40, 42.5 and 40 give 42.5.
    double best = sets.first().weight;
    for (const auto &s : sets) best = std::max(best, s.weight);
    return best;
}

double ExerciseSession::totalVolume() const
{
    double total = 0.0;
    // For example, sets of 10 x 40 and 8 x 42.5 give 400 + 340 = 740.
    for (const auto &s : sets) total += s.reps * s.weight;
    return total;
}
