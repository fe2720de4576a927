/*
 * Reads workout plans of two generations and answers schedule queries on them. The current
 * generation (WorkoutPlanV2, PlanDay, PlanExercise) is read leniently from raw field maps through
 * records helpers. It picks Arabic or English text with a fallback and can write an exercise back
 * as ordered fields. The older generation (WorkoutPlanModel with its WorkoutInputs, WeekTemplate
 * and WorkoutItem) is read through a StrictReader, so a bad field ends the read everywhere except
 * inside weekly_overrides. Weekday labels for both come from one shared table of translation keys.
 */
#include "models/WorkoutPlanModels.h"

#include <QDebug>

#include <algorithm>

using records::OrderedFields;
using records::StrictReader;

namespace {

// Without a translator the key itself comes back, for example days.monday.
QString translated(const Translate &tr, const QString &key) { return tr ? tr(key) : key; }

QString pickTitle(bool arabic, const QString &ar, const QString &en)
{
    // Falls back to the other language only when the chosen text is empty; when both are empty the
    // result is empty.
    const QString &first = arabic ? ar : en;
    return first.isEmpty() ? (arabic ? en : ar) : first;
}

QString weekdayKey(int dow)
{
    // Indexed by Qt's dayOfWeek numbering, 1 = Monday through 7 = Sunday, hence dow - 1.
    static const char *const keys[] = {"days.monday", "days.tuesday", "days.wednesday", "days.thursday",
                                       "days.friday", "days.saturday", "days.sunday"};
    // Numbers out of range, such as a dow of 0, give an empty key.
    if (dow < 1 || dow > 7) return {};
    return QString::fromLatin1(keys[dow - 1]);
}

} // namespace

// ---- WorkoutPlanV2 ---------------------------------------------------------------

WorkoutPlanV2 WorkoutPlanV2::fromFirestore(const QString &id, const QVariantMap &data)
{
    WorkoutPlanV2 p;
    p.id = id;
    p.uid = records::lenientText(data.value(QStringLiteral("uid")));
    p.titleEn = records::lenientText(data.value(QStringLiteral("title_en")));
    p.titleAr = records::lenientText(data.value(QStringLiteral("title_ar")));
    p.rationaleEn = records::lenientText(data.value(QStringLiteral("rationale_en")));
    p.rationaleAr = records::lenientText(data.value(QStringLiteral("rationale_ar")));
    // Both dates pass through records::_parseDate, and totalWeeks gives 0 when either one is
    // unset.
    p.startDate = records::_parseDate(data.value(QStringLiteral("start_date")));
    p.endDate = records::_parseDate(data.value(QStringLiteral("end_date")));
    // A days_per_week that _asInt32 yields nothing for falls back to 0.
    p.daysPerWeek = records::_asInt32(data.value(QStringLiteral("days_per_week"))).value_or(0);
    p.level = records::lenientText(data.value(QStringLiteral("level")));
    p.location = records::lenientText(data.value(QStringLiteral("location")));
    p.goal = records::lenientText(data.value(QStringLiteral("goal")));
    return p;
}

QString WorkoutPlanV2::titleFor(bool arabic) const { return pickTitle(arabic, titleAr, titleEn); }
QString WorkoutPlanV2::rationaleFor(bool arabic) const { return pickTitle(arabic, rationaleAr, rationaleEn); }

int WorkoutPlanV2::totalWeeks() const
{
    if (!startDate || !endDate) return 0;
    constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
    // Elapsed time, truncated towards zero, like a duration's whole days.
    const qint64 days = (endDate->toMSecsSinceEpoch() - startDate->toMSecsSinceEpoch()) / kDayMs;
    // An end before the start gives 0 weeks.
    if (days < 0) return 0;
    // Counts both end days and then rounds up. For 13 elapsed days that is 14 calendar days, so
    // (13 + 1 + 6) / 7 = 2 weeks. 0 elapsed days give 1 week, 6 give 1 and 7 give 2.
    return int((days + 1 + 6) / 7);
}

// ---- PlanExercise ------------------------------------------------------------------

PlanExercise PlanExercise::fromMap(const QVariantMap &map)
{
    PlanExercise e;
    // A missing or unreadable number becomes 0 for order and target_sets, but weight and rest stay
    // unset.
    e.order = records::_asInt32(map.value(QStringLiteral("order"))).value_or(0);
    const QVariant id = map.value(QStringLiteral("exercise_id"));
    // The older slug field is used only when exercise_id is null; an empty result is later dropped
    // by PlanDay.
    e.exerciseId = records::lenientText(records::isNull(id) ? map.value(QStringLiteral("slug")) : id);
    e.targetSets = records::_asInt32(map.value(QStringLiteral("target_sets"))).value_or(0);
    e.targetReps = records::lenientText(map.value(QStringLiteral("target_reps")));
    e.targetWeightKg = records::_asDouble(map.value(QStringLiteral("target_weight_kg")));
    e.restSeconds = records::_asInt32(map.value(QStringLiteral("rest_seconds")));
    // Only values records::isTrue accepts mark a warm-up.
    e.isWarmup = records::isTrue(map.value(QStringLiteral("is_warmup")));
    return e;
}

OrderedFields PlanExercise::toOrderedMap() const
{
    OrderedFields out{
        {QStringLiteral("order"), qint64(order)},
        {QStringLiteral("exercise_id"), exerciseId},
        {QStringLiteral("target_sets"), qint64(targetSets)},
        {QStringLiteral("target_reps"), targetReps},
    };
    if (targetWeightKg) out.append({QStringLiteral("target_weight_kg"), *targetWeightKg});
    if (restSeconds) out.append({QStringLiteral("rest_seconds"), qint64(*restSeconds)});
    // is_warmup is written only when true, so a false flag and an absent one read back the same.
    if (isWarmup) out.append({QStringLiteral("is_warmup"), true});
    return out;
}

QVariantMap PlanExercise::toMap() const { return records::toVariantMap(toOrderedMap()); }

PlanExercise PlanExercise::copyWith(const PlanExerciseChanges &c) const
{
    // Starts from a full copy, and only fields with a change are overwritten.
    PlanExercise e = *this;
    if (c.order) e.order = *c.order;
    if (c.exerciseId) e.exerciseId = *c.exerciseId;
    if (c.targetSets) e.targetSets = *c.targetSets;
    if (c.targetReps) e.targetReps = *c.targetReps;
    if (c.targetWeightKg) e.targetWeightKg = c.targetWeightKg;
    // Checked after the new weight, so clearWeight wins when both are given.
    if (c.clearWeight) e.targetWeightKg.reset();
    return e;
}

// ---- PlanDay -------------------------------------------------------------------------

PlanDay PlanDay::fromFirestore(const QString &id, const QVariantMap &data)
{
    PlanDay d;
    d.id = id;
    d.date = records::_parseDate(data.value(QStringLiteral("date")));
    // Without a usable date field, the text after the last underscore of the id is parsed instead,
    // or the whole id when it has no underscore.
    if (!d.date) d.date = records::_parseDate(QVariant(id.section(QLatin1Char('_'), -1)));
    const QVariant type = data.value(QStringLiteral("type"));
    // A null type means a workout day.
    d.type = records::isNull(type) ? QStringLiteral("workout") : records::lenientText(type);
    d.titleEn = records::lenientText(data.value(QStringLiteral("title_en")));
    d.titleAr = records::lenientText(data.value(QStringLiteral("title_ar")));

    const QVariant exercises = data.value(QStringLiteral("exercises"));
    if (cloud::valueType(exercises) == cloud::ValueType::Array) {
        for (const QVariant &item : exercises.toList()) {
            // Elements that are not maps are skipped without a message.
            if (cloud::valueType(item) != cloud::ValueType::Map) continue;
            PlanExercise e = PlanExercise::fromMap(item.toMap());
            if (!e.exerciseId.isEmpty()) d.exercises.append(e);
        }
        // A stable sort, so two exercises both at order 1 keep their stored sequence.
        std::stable_sort(d.exercises.begin(), d.exercises.end(),
                         [](const PlanExercise &a, const PlanExercise &b) { return a.order < b.order; });
    }

    d.isLate = records::isTrue(data.value(QStringLiteral("is_late")));
    const QVariant edits = data.value(QStringLiteral("edits"));
    // The day counts as edited when last_modified_by is the string user or when edits is a
    // non-empty array; an empty edits array alone does not count.
    d.isEdited = data.value(QStringLiteral("last_modified_by")) == QVariant(QStringLiteral("user"))
        || (cloud::valueType(edits) == cloud::ValueType::Array && !edits.toList().isEmpty());
    return d;
}

QString PlanDay::titleFor(bool arabic) const { return pickTitle(arabic, titleAr, titleEn); }

bool PlanDay::isWorkout() const
{
    // Both workout and cardio days count as training; any other type does not.
    return type == QLatin1String("workout") || type == QLatin1String("cardio");
}

QString PlanDay::weekdayLabel(const Translate &tr) const
{
    if (!date || !date->isValid()) return {};
    // The date part is taken in the QDateTime's own time zone, so the weekday follows that zone.
    return translated(tr, weekdayKey(date->date().dayOfWeek()));
}

QStringList PlanDay::exerciseRefs() const
{
    QStringList out;
    // Ids come out in the sorted exercise order.
    for (const auto &e : exercises) out << e.exerciseId;
    return out;
}

// ---- older generation ------------------------------------------------------------------

WorkoutItem WorkoutItem::read(const StrictReader &r)
{
    WorkoutItem item;
    // Both fields go through the strict reader with no default given.
    item.slug = r.text(QStringLiteral("slug"));
    item.notes = r.text(QStringLiteral("notes"));
    return item;
}

WeekTemplate WeekTemplate::read(const StrictReader &r)
{
    WeekTemplate t;
    // dow falls back to 0, which dayName shows as fitness.unspecified.
    t.dow = r.int32(QStringLiteral("dow"), 0);
    // items must be a list, and each element is read as a WorkoutItem with its index passed to
    // r.item.
    const QVariantList items = r.list(QStringLiteral("items"));
    for (qsizetype i = 0; i < items.size(); ++i)
        t.items.append(WorkoutItem::read(r.item(QStringLiteral("items"), i, items.at(i))));
    t.title = r.text(QStringLiteral("title"));
    r.optText(QStringLiteral("notes")); // validated, not kept
    return t;
}

QString WeekTemplate::dayName(const Translate &tr) const
{
    const QString key = weekdayKey(dow);
    return translated(tr, key.isEmpty() ? QStringLiteral("fitness.unspecified") : key);
}

WorkoutInputs WorkoutInputs::read(const StrictReader &r)
{
    WorkoutInputs in;
    in.isBodyweightOnly = r.boolean(QStringLiteral("is_bodyweight_only"), false);
    in.level = r.text(QStringLiteral("level"));
    in.location = r.text(QStringLiteral("location"));
    // These are read for checking only; days_per_week, weeks and home_equipments are not stored.
    r.optInteger(QStringLiteral("days_per_week"));
    r.optInteger(QStringLiteral("weeks"));
    r.textList(QStringLiteral("home_equipments"));
    return in;
}

static QList<WeekTemplate> templates(const StrictReader &r, const QString &key, const QVariantList &list)
{
    QList<WeekTemplate> out;
    // key names the field the list came from, so week_template and each override phase share this
    // helper.
    for (qsizetype i = 0; i < list.size(); ++i) out.append(WeekTemplate::read(r.item(key, i, list.at(i))));
    return out;
}

WorkoutPlanModel WorkoutPlanModel::fromFirestore(const QString &id, const QVariantMap &data)
{
    // Bound to user_plans/<id>; any failure outside weekly_overrides leaves this function.
    const StrictReader r(QStringLiteral("user_plans/") + id, data);
    WorkoutPlanModel p;
    p.id = id;
    p.uid = r.text(QStringLiteral("uid"));
    p.status = r.text(QStringLiteral("status"));
    // created_at, days_per_week and candidate_count are read and then dropped.
    r.optInteger(QStringLiteral("created_at"));
    r.optInteger(QStringLiteral("days_per_week"));
    p.weeks = r.int32(QStringLiteral("weeks"), 0);
    p.rationale = r.text(QStringLiteral("rationale"));
    r.optInteger(QStringLiteral("candidate_count"));
    // inputs and generator must both be maps, and their contents go through nested readers under
    // those names.
    p.inputs = WorkoutInputs::read(r.nested(QStringLiteral("inputs"), r.map(QStringLiteral("inputs"))));
    const StrictReader generator = r.nested(QStringLiteral("generator"), r.map(QStringLiteral("generator")));
    // The generator fields are read but not kept.
    generator.optText(QStringLiteral("model"));
    generator.optText(QStringLiteral("sdk"));
    p.weekTemplate = templates(r, QStringLiteral("week_template"), r.list(QStringLiteral("week_template")));

    // An absent key leaves weeklyOverrides unset, and getScheduleForPhase then always uses
    // weekTemplate.
    if (r.has(QStringLiteral("weekly_overrides"))) {
        QMap<QString, QList<WeekTemplate>> overrides;
        bool isMap = false;
        try {
            const QVariantMap map = r.map(QStringLiteral("weekly_overrides"));
            // Set only once r.map has succeeded. A weekly_overrides that is not a map leaves
            // weeklyOverrides unset, while a failure in a later entry still keeps the phases read
            // before it.
            isMap = true;
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                // Phase values that are not arrays are skipped, and keys are visited in QMap's
                // ascending order.
                if (cloud::valueType(it.value()) != cloud::ValueType::Array) continue;
                const QString key = QStringLiteral("weekly_overrides.") + it.key();
                // The insert follows a complete read of the phase, so the phase that throws is not
                // kept.
                overrides.insert(it.key(), templates(r, key, it.value().toList()));
            }
        } catch (const RecordError &e) {
            qInfo().noquote() << QStringLiteral("Error parsing weekly overrides: ") + e.toString();
        }
        if (isMap) p.weeklyOverrides = overrides;
    }
    return p;
}

std::optional<WeekTemplate> WorkoutPlanModel::getWorkoutForDay(int weekday) const
{
    // If two templates share a weekday, the first one wins.
    for (const auto &t : weekTemplate)
        if (t.dow == weekday) return t;
    return std::nullopt;
}

QList<WeekTemplate> WorkoutPlanModel::getScheduleForPhase(int phase) const
{
    // Phase 3 looks up the key "3"; a phase without an override, or a plan without overrides, uses
    // the base template.
    const QString key = QString::number(phase);
    if (weeklyOverrides && weeklyOverrides->contains(key)) return weeklyOverrides->value(key);
    return weekTemplate;
}

std::optional<WeekTemplate> WorkoutPlanModel::getWorkoutForPhaseAndDay(int phase, int weekday) const
{
    // Uses the same first-match rule as getWorkoutForDay, applied to the phase's schedule.
    for (const auto &t : getScheduleForPhase(phase))
        if (t.dow == weekday) return t;
    return std::nullopt;
}
