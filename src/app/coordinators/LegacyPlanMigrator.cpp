/*
 * Converts an older plan that repeats week templates into dated documents: plan() works out every
 * plan day, dated session copy and the plan document as a dry run, and migrate() writes that
 * result. plan() keeps the latest session per (plan, week, weekday, exercise) slot, backfills the
 * days already trained, mirrors each kept session under its date, lays the untrained template days
 * onto coming weeks from the current Monday, fills rest days between and sums up dates and counts
 * in the plan document. parsePrescription and translateDayTitle turn free template text into
 * targets and English titles.
 */
#include "coordinators/LegacyPlanMigrator.h"

#include "controllers/ExerciseSessionController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Clock.h"
#include "utils/CloudAccess.h"
#include "utils/DayKey.h"
#include "utils/RunWrites.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>

namespace {
// Titles of the filler rest days written in step 8: the Arabic one goes to title_ar, the English
// one to title_en.
const QString kRestEn = QStringLiteral("Rest day");
const QString kRestAr = QStringLiteral("يوم راحة");
// Milliseconds in a day, used by isEligible to count whole days.
constexpr qint64 kDayMs = 86'400'000;

// A count, or a range such as "3-4" joined by a hyphen, en or em dash, followed by a set word in
// English or Arabic. Capture 1 is the low end and capture 2 the optional high end. The pattern is
// built once as a function-local static.
const QRegularExpression &setsRe()
{
    static const QRegularExpression re(
        QStringLiteral("(\\d+)(?:\\s*[-–—]\\s*(\\d+))?\\s*(?:مجموعة|مجموعات|مجاميع|sets?)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}
const QRegularExpression &repsRe()
{
    static const QRegularExpression re(QStringLiteral("(\\d+)(?:\\s*[-–—]\\s*(\\d+))?\\s*(?:تكرار|عدة|عدات|reps?)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}
// Any mention of training to failure or AMRAP, in English or Arabic; in parsePrescription it
// outranks a reps count.
const QRegularExpression &amrapRe()
{
    static const QRegularExpression re(QStringLiteral("الفشل|failure|amrap"), QRegularExpression::CaseInsensitiveOption);
    return re;
}
// Durations in seconds or minutes, tried only when no reps word matched; the unit is dropped, so
// "30-45 sec" gives reps "30-45".
const QRegularExpression &timeRe()
{
    static const QRegularExpression re(
        QStringLiteral("(\\d+)(?:\\s*[-–—]\\s*(\\d+))?\\s*(?:ثانية|ثوان|دقيقة|دقائق|sec|min)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Joins the captures with a plain hyphen whatever dash the text used, so "8 – 10" becomes "8-10"
// and a lone "12" stays "12".
QString rangeOf(const QRegularExpressionMatch &m)
{
    return m.captured(2).isEmpty() ? m.captured(1) : m.captured(1) + QLatin1Char('-') + m.captured(2);
}

QDateTime sessionTime(const ExerciseSession &s) { return s.completedAt.value_or(s.createdAt); }

// Targets come from parsing the prescription, so an empty one gives 3 sets of "10-12". The raw
// text is kept under notes_ar only when non-empty, and target_weight_kg only when a weight is
// known.
QVariantMap exerciseMap(const QString &prescription, int order, const QString &exerciseId,
                        std::optional<double> weight)
{
    const auto [reps, sets] = LegacyPlanMigrator::parsePrescription(prescription);
    QVariantMap m{{QStringLiteral("order"), qint64(order)},
                  {QStringLiteral("exercise_id"), exerciseId},
                  {QStringLiteral("target_sets"), qint64(sets)},
                  {QStringLiteral("target_reps"), reps}};
    if (weight) m.insert(QStringLiteral("target_weight_kg"), *weight);
    if (!prescription.isEmpty()) m.insert(QStringLiteral("notes_ar"), prescription);
    return m;
}

// Checks the Arabic block U+0600 to U+06FF; decides which rationale field receives the plan's
// text.
bool hasArabic(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

std::optional<WeekTemplate> entryOf(const QList<WeekTemplate> &schedule, int dow)
{
    for (const WeekTemplate &t : schedule)
        if (t.dow == dow) return t;
    return std::nullopt;
}
} // namespace

// Created on first use and never deleted, so the migrating flag outlives the screens that start or
// watch a run.
LegacyPlanMigrator *LegacyPlanMigrator::instance()
{
    static LegacyPlanMigrator *migrator = new LegacyPlanMigrator();
    return migrator;
}

void LegacyPlanMigrator::setMigrating(bool on)
{
    // Emits only on a real change, so setting the same value twice does not refire bindings.
    if (m_migrating == on) return;
    m_migrating = on;
    emit migratingChanged();
}

QPair<QString, int> LegacyPlanMigrator::parsePrescription(const std::optional<QString> &text)
{
    QString t = text.value_or(QString());
    // Arabic-Indic digits are rewritten as ASCII in place so the patterns and toInt can read them;
    // a character's index in this string is its digit value.
    static const QString arabicDigits = QStringLiteral("٠١٢٣٤٥٦٧٨٩");
    for (QChar &c : t) {
        const qsizetype d = arabicDigits.indexOf(c);
        if (d >= 0) c = QLatin1Char(char('0' + d));
    }
    // With no match the result is 3 sets and reps "10-12". A set range keeps only its low end.
    // Example: "3-4 sets x 8-10 reps" gives ("8-10", 3), and "3 sets to failure" gives ("AMRAP",
    // 3).
    int sets = 3;
    if (const QRegularExpressionMatch m = setsRe().match(t); m.hasMatch()) sets = m.captured(1).toInt();
    QString reps = QStringLiteral("10-12");
    if (amrapRe().match(t).hasMatch()) {
        reps = QStringLiteral("AMRAP");
    } else if (const QRegularExpressionMatch m = repsRe().match(t); m.hasMatch()) {
        reps = rangeOf(m);
    } else if (const QRegularExpressionMatch m = timeRe().match(t); m.hasMatch()) {
        reps = rangeOf(m);
    }
    return {reps, sets};
}

QString LegacyPlanMigrator::translateDayTitle(const QString &title)
{
    static const QList<QPair<QString, QString>> table{
        {QStringLiteral("دفع"), QStringLiteral("Push")},       {QStringLiteral("سحب"), QStringLiteral("Pull")},
        {QStringLiteral("أرجل"), QStringLiteral("Legs")},      {QStringLiteral("رجل"), QStringLiteral("Legs")},
        {QStringLiteral("صدر"), QStringLiteral("Chest")},      {QStringLiteral("ظهر"), QStringLiteral("Back")},
        {QStringLiteral("أكتاف"), QStringLiteral("Shoulders")}, {QStringLiteral("كتف"), QStringLiteral("Shoulders")},
        {QStringLiteral("ذراعات"), QStringLiteral("Arms")},    {QStringLiteral("ذراعان"), QStringLiteral("Arms")},
        {QStringLiteral("علوي"), QStringLiteral("Upper Body")}, {QStringLiteral("سفلي"), QStringLiteral("Lower Body")},
        {QStringLiteral("جسم كامل"), QStringLiteral("Full Body")}, {QStringLiteral("كامل"), QStringLiteral("Full Body")},
        {QStringLiteral("بطن"), QStringLiteral("Core")},       {QStringLiteral("معدة"), QStringLiteral("Core")},
        {QStringLiteral("كارديو"), QStringLiteral("Cardio")},  {QStringLiteral("Full"), QStringLiteral("Full Body")},
    };
    // An exact match on the trimmed title wins first. Otherwise the first key in table order
    // contained in the title decides. An unknown title comes back trimmed but untranslated.
    const QString t = title.trimmed();
    for (const auto &[key, en] : table)
        if (t == key) return en;
    for (const auto &[key, en] : table)
        if (t.contains(key)) return en;
    return t;
}

std::optional<WorkoutPlanModel> LegacyPlanMigrator::legacyActivePlan(const WorkoutPlansController &plans)
{
    // Prefers the user plan with the active id, but only when its status is active; otherwise it
    // falls back to currentPlan.
    const std::optional<QString> activeId = plans.activePlanId();
    std::optional<WorkoutPlanModel> candidate;
    for (const WorkoutPlanModel &p : plans.userPlans()) {
        if (activeId && p.id == *activeId && p.status == QLatin1String("active")) {
            candidate = p;
            break;
        }
    }
    if (!candidate) candidate = plans.currentPlan();
    // There is nothing to return for a candidate that is not active or has no week template.
    if (!candidate || candidate->status != QLatin1String("active") || candidate->weekTemplate.isEmpty())
        return std::nullopt;
    const auto v2 = plans.plansV2().constFind(candidate->id);
    // A plan whose plansV2 entry already has a start date is excluded as well.
    if (v2 != plans.plansV2().cend() && v2->startDate) return std::nullopt;
    return candidate;
}

bool LegacyPlanMigrator::isEligible(const QList<ExerciseSession> &sessions, const QDateTime &now)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    return std::any_of(sessions.cbegin(), sessions.cend(), [nowMs](const ExerciseSession &s) {
        // The division truncates. Example: 9.9 days gives 9, which is eligible; exactly 10 days is
        // not. A session in the future gives a negative count and is eligible.
        return (nowMs - sessionTime(s).toMSecsSinceEpoch()) / kDayMs < 10;
    });
}

LegacyMigrationPlan LegacyPlanMigrator::plan(const WorkoutPlanModel &plan, const std::function<QString(QString)> &idFor,
                                             const QDateTime &now, const QList<ExerciseSession> &sessions)
{
    const QTimeZone zone = now.timeZone();
    // Session times are moved into now's zone before their date is taken, so backfilled days
    // follow the same local calendar as today.
    const auto localDate = [&zone](const QDateTime &t) { return t.toTimeZone(zone).date(); };
    const QDate today = now.date();
    const QString todayKey = dayKey(today);
    const QString uid = plan.uid;
    const QString planId = plan.id;

    LegacyMigrationPlan out;
    out.planId = planId;

    // 1. The latest session per slot, oldest first.
    QHash<QString, qsizetype> slotIndex;
    QList<const ExerciseSession *> latest;
    for (const ExerciseSession &s : sessions) {
        // The unit separator U+001F keeps neighbouring fields apart, so week 1 with weekday 12
        // never forms the same key as week 11 with weekday 2.
        const QString slot = s.planId + QChar(0x1F) + QString::number(s.phaseNumber) + QChar(0x1F)
                             + QString::number(s.dayOfWeek) + QChar(0x1F) + s.exerciseSlug;
        const auto it = slotIndex.constFind(slot);
        if (it == slotIndex.cend()) {
            slotIndex.insert(slot, latest.size());
            // These pointers refer into the caller's sessions list, which must stay unchanged for
            // the whole call.
            latest.append(&s);
        } else if (s.createdAt > latest.at(*it)->createdAt) {
            latest[*it] = &s;
        }
    }
    // Oldest first matters: step 2 inserts in this order, so a newer session's weight overwrites
    // an older one.
    std::stable_sort(latest.begin(), latest.end(),
                     [](const ExerciseSession *a, const ExerciseSession *b) { return a->createdAt < b->createdAt; });

    // 2. Each slug's weight: the top set of its latest session with one.
    QHash<QString, double> weight;
    for (const ExerciseSession *s : latest)
        if (const double w = s->maxWeight(); w > 0) weight.insert(s->exerciseSlug, w);
    const auto weightOf = [&weight](const QString &slug) -> std::optional<double> {
        const auto it = weight.constFind(slug);
        return it == weight.cend() ? std::nullopt : std::optional<double>(*it);
    };

    // 3. This plan's sessions by (week, weekday).
    std::map<std::pair<int, int>, QList<const ExerciseSession *>> groups;
    for (const ExerciseSession *s : latest)
        if (s->planId == planId) groups[{s->phaseNumber, s->dayOfWeek}].append(s);

    const auto dayDoc = [&](const QString &key, const QString &type, const QString &titleAr, const QString &titleEn,
                            const QVariantList &exercises) {
        return QVariantMap{{QStringLiteral("uid"), uid},
                           {QStringLiteral("plan_id"), planId},
                           {QStringLiteral("date"), key},
                           {QStringLiteral("type"), type},
                           {QStringLiteral("title_ar"), titleAr},
                           {QStringLiteral("title_en"), titleEn},
                           {QStringLiteral("schema_version"), qint64(2)},
                           {QStringLiteral("migrated_from_v1"), true},
                           {QStringLiteral("exercises"), exercises}};
    };

    // 4. Backfill the days already trained.
    QSet<QString> used;
    for (const auto &[slot, group] : groups) {
        // There is no template entry when the schedule lacks that weekday, e.g. a session logged
        // on an off day.
        const std::optional<WeekTemplate> entry = entryOf(plan.getScheduleForPhase(slot.first), slot.second);
        QDateTime earliest = sessionTime(*group.constFirst()), last = earliest;
        for (const ExerciseSession *s : group) {
            earliest = std::min(earliest, sessionTime(*s));
            last = std::max(last, sessionTime(*s));
        }
        QDate date = localDate(earliest);
        // Dates up to today are shifted on; from today on a collision stays
        // and the later group's day replaces the earlier one.
        while (used.contains(dayKey(date)) && date < today) date = date.addDays(1);
        // Example: today is Thursday and two groups start on last Monday, so the second moves to
        // Tuesday. Two groups dated today share one key.
        const QString key = dayKey(date);
        used.insert(key);

        QStringList slugs;
        // Template slugs come first in template order, then slugs that were only logged, each
        // listed once.
        if (entry)
            for (const WorkoutItem &item : entry->items) slugs.append(item.slug);
        for (const ExerciseSession *s : group)
            if (!slugs.contains(s->exerciseSlug)) slugs.append(s->exerciseSlug);
        // Each template item needs a completed session in the group. Without a template entry
        // nothing is checked, so the day counts as completed.
        bool completed = true;
        if (entry) {
            for (const WorkoutItem &item : entry->items) {
                const bool done = std::any_of(group.cbegin(), group.cend(), [&item](const ExerciseSession *s) {
                    return s->exerciseSlug == item.slug && s->isCompleted;
                });
                if (!done) completed = false;
            }
        }
        const QString title = entry ? entry->title : group.constFirst()->workoutTitle;
        QVariantList exercises;
        int order = 0;
        for (const QString &slug : slugs) {
            QString notes;
            // Only template items carry notes; a slug that was only logged gets empty notes and so
            // the default targets.
            if (entry)
                for (const WorkoutItem &item : entry->items)
                    if (item.slug == slug) {
                        notes = item.notes;
                        break;
                    }
            exercises.append(exerciseMap(notes, ++order, idFor(slug), weightOf(slug)));
        }
        QVariantMap doc = dayDoc(key, QStringLiteral("workout"), title, translateDayTitle(title), exercises);
        if (completed) {
            doc.insert(QStringLiteral("status"), QStringLiteral("completed"));
            doc.insert(QStringLiteral("completed_at"), last.toMSecsSinceEpoch());
        }
        // Plan day ids are planId_key; a later group on the same key replaces the earlier document
        // in its place.
        out.planDayDocs.put(planId + QLatin1Char('_') + key, doc);
    }

    // 5. A dated copy of every latest session, of every plan.
    for (const ExerciseSession *s : latest) {
        const QDateTime t = sessionTime(*s);
        // A copy is dated by its own session's local day, not by the shifted backfill date.
        const QString key = dayKey(localDate(t));
        const QString exerciseId = idFor(s->exerciseSlug);
        QVariantList sets;
        for (const WorkoutSet &set : s->sets) {
            QVariantMap m{{QStringLiteral("reps"), qint64(set.reps)}};
            // Zero weight, a missing rest time and empty notes are left out rather than stored.
            if (set.weight > 0) m.insert(QStringLiteral("weight_kg"), set.weight);
            if (set.restTime) m.insert(QStringLiteral("rest_seconds"), qint64(*set.restTime));
            if (set.notes && !set.notes->isEmpty()) m.insert(QStringLiteral("notes"), *set.notes);
            sets.append(m);
        }
        QVariantMap doc{{QStringLiteral("schema_version"), qint64(2)},
                        {QStringLiteral("uid"), uid},
                        {QStringLiteral("plan_id"), s->planId},
                        {QStringLiteral("date"), key},
                        {QStringLiteral("exercise_id"), exerciseId},
                        {QStringLiteral("is_completed"), s->isCompleted},
                        {QStringLiteral("created_at"), s->createdAt.toMSecsSinceEpoch()},
                        {QStringLiteral("completed_at"), t.toMSecsSinceEpoch()},
                        {QStringLiteral("migrated_from_v1"), true},
                        {QStringLiteral("sets"), sets}};
        if (s->notes && !s->notes->isEmpty()) doc.insert(QStringLiteral("notes"), *s->notes);
        // Two kept sessions of one exercise on one local day, e.g. from different plans, collapse
        // into the later one.
        out.sessionDocs.put(uid + QLatin1Char('_') + key + QLatin1Char('_') + exerciseId, doc);
    }
    // Counts distinct ids, so it can be smaller than the number of kept sessions.
    out.sessionsMirrored = int(out.sessionDocs.size());

    // 6-7. The weeks left, from this week on.
    QList<QList<WeekTemplate>> remaining;
    // Template days that were already backfilled are dropped, and a week with nothing left is
    // dropped entirely, so the remaining weeks close up.
    for (int w = 1; w <= plan.weeks; ++w) {
        QList<WeekTemplate> entries;
        for (const WeekTemplate &t : plan.getScheduleForPhase(w))
            if (!groups.count({w, t.dow})) entries.append(t);
        if (!entries.isEmpty()) remaining.append(entries);
    }
    // Monday of the current week: QDate counts Monday as 1 and Sunday as 7, and t.dow is used with
    // the same numbering.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    int shift = 0;
    QDate lastScheduled;
    for (qsizetype p = 0; p < remaining.size(); ++p) {
        for (const WeekTemplate &t : remaining.at(p)) {
            // Remaining week p goes to week p from this Monday; only week 0 can fall before today.
            // A past day moves on a week, and when more weeks follow, every later week moves one
            // week further. Example: today Wednesday, week 0 with Monday and Friday: Monday goes
            // to next Monday, Friday stays, week 1 starts two weeks on.
            QDate date = monday.addDays((p + (p > 0 ? shift : 0)) * 7 + t.dow - 1);
            if (date < today) {
                date = date.addDays(7);
                if (p + 1 < remaining.size()) shift = 1;
            }
            const QString key = dayKey(date);
            const QString id = planId + QLatin1Char('_') + key;
            // A date that already holds a backfilled day keeps it and is not counted as scheduled.
            if (out.planDayDocs.contains(id)) continue;
            QVariantList exercises;
            int order = 0;
            for (const WorkoutItem &item : t.items)
                exercises.append(exerciseMap(item.notes, ++order, idFor(item.slug), weightOf(item.slug)));
            out.planDayDocs.put(id, dayDoc(key, QStringLiteral("workout"), t.title, translateDayTitle(t.title), exercises));
            ++out.daysScheduled;
            if (!lastScheduled.isValid() || date > lastScheduled) lastScheduled = date;
        }
    }

    // 8. Rest days from today to the last scheduled day.
    if (out.daysScheduled > 0) {
        // Each unfilled date from today to the last scheduled day becomes a rest day; none are
        // added when nothing was scheduled.
        for (QDate d = today; d <= lastScheduled; d = d.addDays(1)) {
            const QString key = dayKey(d);
            const QString id = planId + QLatin1Char('_') + key;
            if (!out.planDayDocs.contains(id)) out.planDayDocs.put(id, dayDoc(key, QStringLiteral("rest"), kRestAr, kRestEn, {}));
        }
    }

    // 9. The plan document's dated fields.
    QStringList titles;
    // Distinct non-empty titles in template order; with none, the plan gets the generic titles.
    for (const WeekTemplate &t : plan.weekTemplate)
        if (!t.title.isEmpty() && !titles.contains(t.title)) titles.append(t.title);
    const QStringList firstThree = titles.mid(0, 3);
    QStringList firstThreeEn;
    for (const QString &t : firstThree) firstThreeEn.append(translateDayTitle(t));
    const QString sep = QStringLiteral(" · ");
    QString startKey, endKey;
    // Start and end are the smallest and largest date strings among all plan days, compared as
    // text; with no plan days both are today.
    for (const QString &id : out.planDayDocs.ids) {
        const QString d = out.planDayDocs.docs.value(id).value(QStringLiteral("date")).toString();
        if (startKey.isEmpty() || d < startKey) startKey = d;
        if (endKey.isEmpty() || d > endKey) endKey = d;
    }
    if (startKey.isEmpty()) startKey = endKey = todayKey;
    const bool arabicRationale = hasArabic(plan.rationale);
    // days_backfilled counts the step-4 groups, which can exceed the documents when groups shared
    // a date.
    out.planDoc = {
        {QStringLiteral("title_ar"), firstThree.isEmpty() ? QStringLiteral("خطة التدريب") : firstThree.join(sep)},
        {QStringLiteral("title_en"), firstThree.isEmpty() ? QStringLiteral("Training Plan") : firstThreeEn.join(sep)},
        {QStringLiteral("rationale_ar"), arabicRationale ? plan.rationale : QString()},
        {QStringLiteral("rationale_en"), arabicRationale ? QString() : plan.rationale},
        {QStringLiteral("schema_version"), qint64(2)},
        {QStringLiteral("source"), QStringLiteral("ai")},
        {QStringLiteral("start_date"), startKey},
        {QStringLiteral("end_date"), endKey},
        {QStringLiteral("level"), plan.inputs.level},
        {QStringLiteral("location"), plan.inputs.location},
        {QStringLiteral("is_bodyweight_only"), plan.inputs.isBodyweightOnly},
        {QStringLiteral("last_modified_by"), QStringLiteral("system")},
        {QStringLiteral("v1_migration"),
         QVariantMap{{QStringLiteral("version"), qint64(1)},
                     {QStringLiteral("migrated_at"), now.toMSecsSinceEpoch()},
                     {QStringLiteral("days_backfilled"), qint64(groups.size())},
                     {QStringLiteral("days_scheduled"), qint64(out.daysScheduled)},
                     {QStringLiteral("sessions_mirrored"), qint64(out.sessionsMirrored)}}},
    };
    return out;
}

QCoro::Task<LegacyMigrationPlan> LegacyPlanMigrator::migrate(WorkoutPlansController *plans,
                                                              ExerciseSessionController *sessions)
{
    // A null controller counts as no user; both checks throw before anything is written.
    const QString uid = plans ? plans->uid() : QString();
    if (uid.isEmpty()) throw std::runtime_error("User not authenticated");
    // A null sessions controller also ends in the no-legacy-plan error.
    const std::optional<WorkoutPlanModel> legacy = sessions ? legacyActivePlan(*plans) : std::nullopt;
    if (!legacy) throw std::runtime_error("No legacy plan to migrate");
    // An unknown slug is used as its own exercise id.
    const auto idFor = [plans](const QString &slug) {
        const std::optional<ExerciseModel> e = plans->getExerciseBySlug(slug);
        return e ? e->id : slug;
    };
    // The whole result is worked out first with the clock's now, so the writes and the returned
    // value match.
    const LegacyMigrationPlan dry = plan(*legacy, idFor, Clock::now(), sessions->sessions());

    cloud::Database *db = database();
    QList<PendingWrite> writes;
    const cloud::CollectionReference days = db->collection(QStringLiteral("plan_days"));
    // Write order: plan days, dated sessions, the plan document and the profile last; only the
    // plan days pass false as the final flag.
    for (const QString &id : dry.planDayDocs.ids) writes.append(PendingWrite{days.doc(id), dry.planDayDocs.docs.value(id), false});
    const cloud::CollectionReference dated = db->collection(QStringLiteral("exercise_sessions"));
    for (const QString &id : dry.sessionDocs.ids) writes.append(PendingWrite{dated.doc(id), dry.sessionDocs.docs.value(id), true});
    writes.append(PendingWrite{db->collection(QStringLiteral("user_plans")).doc(dry.planId), dry.planDoc, true});
    writes.append(PendingWrite{db->collection(QStringLiteral("users")).doc(uid), {{QStringLiteral("currentPlanId"), dry.planId}}, true});

    LegacyPlanMigrator *self = instance();
    // The flag is raised only once the writes are built and is lowered on both paths; the catch
    // rethrows so the caller still sees the failure.
    self->setMigrating(true);
    try {
        auto commit = commitInRuns(db, writes);
        co_await commit;
    } catch (...) {
        self->setMigrating(false);
        throw;
    }
    self->setMigrating(false);
    co_return dry;
}
