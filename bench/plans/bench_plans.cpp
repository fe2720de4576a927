// The plans tab's two heavy steps, each beside its floor in the same run.
//
//   MigrationDryRun   LegacyPlanMigrator::plan for an older plan of 24 weeks
//                     x 6 days x 6 items with 3,000 older sessions
//   DryRunFloor       one pass over the same sessions grouping them by slot
//                     and one plain map built per document the dry run gives
//   TabRebuild        a session arrives on a 24-week dated plan half logged:
//                     from the sessions query's snapshot to the tab's day
//                     model rebuilt (the state's changed signal)
//   SnapshotFloor     the same snapshot to a bare listener copying the days

#include "AppRuntime.h"
#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "cloud/Seed.h"
#include "controllers/ExerciseSessionController.h"
#include "controllers/UserController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "facility/Registry.h"
#include "models/UserModel.h"
#include "screens/suggestions/PlanWorkoutSectionState.h"
#include "coordinators/LegacyPlanMigrator.h"
#include "translations/AppTranslations.h"
#include "utils/DayKey.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

#include "support/Await.h"
#include "support/BenchCloud.h"
#include "support/Latency.h"

#include <chrono>

using SteadyClock = std::chrono::steady_clock;

namespace {

// These three sizes shape both inputs. The dry run's template has kDays days of kItems items. The
// dated plan has kWeeks * 7 = 168 days, of which weekdays 1 to kDays are workouts.
constexpr int kWeeks = 24;
constexpr int kDays = 6;
constexpr int kItems = 6;
// These sessions are spread over 432 slots (twelve weeks x 6 days x 6 items), so each slot is
// logged six or seven times.
constexpr int kOlderSessions = 3000;
// This id is used in the profile's currentPlanId, the plan document, every plan day's id and every
// session's plan_id, so all of them point at the one plan.
const QString kPlanId = QStringLiteral("plan-24");

// A Monday morning in Riyadh, twelve weeks into the plan.
QDateTime now() { return QDateTime(QDate(2026, 3, 30), QTime(9, 0), QTimeZone("Asia/Riyadh")); }
// This is 84 days before now()'s date, so today starts the thirteenth week and the twelve weeks
// before it count as past.
QDate planStart() { return QDate(2026, 1, 5); }
// Both the dry run's id map and the seeded plan days and sessions use this, so a day and item give
// the same exercise id in both halves of the file.
QString exerciseId(int day, int item) { return QStringLiteral("ex-%1-%2").arg(day).arg(item); }

// ---------------------------------------------------------------- dry run

struct DryRunInput {
    WorkoutPlanModel plan;
    QList<ExerciseSession> sessions;
    // This maps slug to exercise id and is filled beside the template, so every template slug has
    // an entry.
    QHash<QString, QString> ids;
};

// The older plan and its sessions are built once; main keeps the result in g_dry, so neither
// dry-run benchmark pays for building it.
DryRunInput dryRunInput()
{
    DryRunInput in;
    in.plan.id = QStringLiteral("legacy");
    in.plan.uid = QStringLiteral("u1");
    in.plan.status = QStringLiteral("active");
    in.plan.weeks = kWeeks;
    in.plan.rationale = QStringLiteral("Build strength three ways.");
    // Day d takes titles[(d - 1) % 3], so days 1 and 4, 2 and 5, and 3 and 6 share a title.
    const QStringList titles{QStringLiteral("دفع"), QStringLiteral("سحب"), QStringLiteral("أرجل")};
    for (int d = 1; d <= kDays; ++d) {
        WeekTemplate t;
        t.dow = d;
        t.title = titles.at((d - 1) % 3);
        for (int i = 0; i < kItems; ++i) {
            WorkoutItem item;
            item.slug = QStringLiteral("slug-%1-%2").arg(d).arg(i);
            // Odd items get the Latin notes and even items the Arabic ones, so both scripts pass
            // through the migrator.
            item.notes = i % 2 ? QStringLiteral("4 sets x 8-10 reps") : QStringLiteral("٣ مجموعات × ١٢ تكرار");
            t.items.append(item);
            in.ids.insert(item.slug, exerciseId(d, i));
        }
        in.plan.weekTemplate.append(t);
    }
    // Twelve weeks logged, each slot several times over.
    const QDateTime monday = now().addDays(-12 * 7);
    // Session n fills slot n % 432 on lap n / 432. For n = 500: slot 68, lap 1, phase 68 / 36 + 1
    // = 2, day 68 / 6 % 6 + 1 = 6, item 68 % 6 = 2, which gives slug-6-2.
    constexpr int kSlots = 12 * kDays * kItems;
    for (int n = 0; n < kOlderSessions; ++n) {
        const int slot = n % kSlots, lap = n / kSlots;
        ExerciseSession s;
        s.id = QStringLiteral("s-%1").arg(n);
        s.planId = in.plan.id;
        s.phaseNumber = slot / (kDays * kItems) + 1;
        s.dayOfWeek = slot / kItems % kDays + 1;
        s.exerciseSlug = QStringLiteral("slug-%1-%2").arg(s.dayOfWeek).arg(slot % kItems);
        // The day comes from phase and dayOfWeek. The seconds add one minute per lap and five
        // minutes per item, so n = 500 lands twelve days after monday plus 660 seconds. No two
        // laps of one slot share a time.
        s.createdAt = monday.addDays((s.phaseNumber - 1) * 7 + s.dayOfWeek - 1).addSecs(lap * 60 + slot % kItems * 300);
        s.completedAt = s.createdAt.addSecs(240);
        s.isCompleted = true;
        for (int k = 0; k < 4; ++k) {
            WorkoutSet set;
            set.reps = 8 + k;
            // Each session has four sets of 8 to 11 reps. Weight rises 2.5 per set and 1 per lap,
            // so later laps of a slot log heavier work.
            set.weight = 40 + k * 2.5 + lap;
            s.sets.append(set);
        }
        in.sessions.append(s);
    }
    return in;
}

// This is set in main before any benchmark reads it and lives for the whole run.
DryRunInput *g_dry;

void BM_MigrationDryRun(benchmark::State &state)
{
    const DryRunInput &in = *g_dry;
    // An unknown slug maps to itself, though every template slug has an entry in ids.
    const auto idFor = [&in](const QString &slug) { return in.ids.value(slug, slug); };
    const QDateTime at = now();
    std::vector<double> us;
    qsizetype docs = 0;
    for (auto _ : state) {
        // Only the plan call falls inside the timed span; counting documents and storing the
        // sample happen outside it.
        const auto start = SteadyClock::now();
        const LegacyMigrationPlan dry = LegacyPlanMigrator::plan(in.plan, idFor, at, in.sessions);
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
        // This is the two document lists plus one. It is kept from the last iteration for the
        // documents counter.
        docs = dry.planDayDocs.size() + dry.sessionDocs.size() + 1;
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
    }
    state.counters["documents"] = double(docs);
    // reportLatencies gets every per-iteration sample in microseconds, the same spans handed to
    // SetIterationTime.
    reportLatencies(state, us);
}
// With manual time, the reported figure comes from the SetIterationTime values, not from the
// loop's wall time.
BENCHMARK(BM_MigrationDryRun)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

void BM_DryRunFloor(benchmark::State &state)
{
    const DryRunInput &in = *g_dry;
    const auto idFor = [&in](const QString &slug) { return in.ids.value(slug, slug); };
    // One untimed dry run fixes how many maps the floor builds, so the floor makes as many
    // documents as the migrator.
    const LegacyMigrationPlan dry = LegacyPlanMigrator::plan(in.plan, idFor, now(), in.sessions);
    const qsizetype docs = dry.planDayDocs.size() + dry.sessionDocs.size() + 1;
    const QDate today = now().date();
    std::vector<double> us;
    for (auto _ : state) {
        const auto start = SteadyClock::now();
        // The key joins plan id, phase, day and slug with a separator character. The 3,000
        // sessions fall into 432 groups of six or seven.
        QHash<QString, QList<const ExerciseSession *>> bySlot;
        for (const ExerciseSession &s : in.sessions)
            bySlot[s.planId + QChar(0x1F) + QString::number(s.phaseNumber) + QChar(0x1F) + QString::number(s.dayOfWeek)
                   + QChar(0x1F) + s.exerciseSlug]
                .append(&s);
        QList<QVariantMap> out;
        out.reserve(docs);
        // Each map carries five fields. Dates cycle over 200 days from today, so k = 205 gives
        // today plus five days.
        for (qsizetype k = 0; k < docs; ++k)
            out.append({{QStringLiteral("uid"), in.plan.uid},
                        {QStringLiteral("plan_id"), in.plan.id},
                        {QStringLiteral("date"), dayKey(today.addDays(k % 200))},
                        {QStringLiteral("type"), QStringLiteral("workout")},
                        {QStringLiteral("schema_version"), qint64(2)}});
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
        // Both sizes are passed out so that neither build can be dropped.
        benchmark::DoNotOptimize(bySlot.size() + out.size());
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
    }
    state.counters["documents"] = double(docs);
    reportLatencies(state, us);
}
BENCHMARK(BM_DryRunFloor)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- tab rebuild

struct Tab {
    QTemporaryDir dir;
    std::unique_ptr<cloud::Database> db;
    std::unique_ptr<cloud::Auth> auth;
    // Holding the registration keeps the probe listener attached for the whole run.
    cloud::ListenerRegistration probe;
    QString uid;
    WorkoutPlansController *plans = nullptr;
    ExerciseSessionController *sessions = nullptr;
    PlanWorkoutSectionState *section = nullptr;
    // Set by the probe listener, which the database calls before the
    // controller's listener on the same query.
    SteadyClock::time_point snapshotAt, copiedAt;
    // When set, the probe itself copies the plan days and ends arrive's wait (the floor). When
    // clear, the wait is left to the section's changed signal.
    bool copyDays = false;
    // arrive clears this before each write. It is set by the section's changed signal or, with
    // copyDays on, by the probe.
    bool rebuilt = false;
    // This is the number of days the probe copied last time, reported as the floor's days counter.
    qsizetype copied = 0;
};
Tab *g_tab;

// This builds a session in its stored shape on plan kPlanId: `sets` copies of 10 reps at 50 kg,
// created and completed at now().
QVariantMap sessionDoc(const QString &uid, const QString &key, const QString &exercise, int sets, bool completed)
{
    QVariantList list;
    for (int k = 0; k < sets; ++k)
        list.append(QVariantMap{{QStringLiteral("reps"), qint64(10)}, {QStringLiteral("weight_kg"), 50.0}});
    const qint64 at = now().toMSecsSinceEpoch();
    return {{QStringLiteral("schema_version"), qint64(2)}, {QStringLiteral("uid"), uid},
            {QStringLiteral("plan_id"), kPlanId},          {QStringLiteral("date"), key},
            {QStringLiteral("exercise_id"), exercise},     {QStringLiteral("is_completed"), completed},
            {QStringLiteral("created_at"), at},            {QStringLiteral("completed_at"), at},
            {QStringLiteral("sets"), list}};
}

// The seed is written in batches of at most 400. Its 602 documents (profile, plan, 168 days, 432
// sessions) go in two commits of 400 and 202, and a failed commit ends the process.
void commitAll(const QList<QPair<QString, QVariantMap>> &docs)
{
    for (qsizetype start = 0; start < docs.size(); start += 400) {
        cloud::WriteBatch batch = g_tab->db->batch();
        for (qsizetype i = start; i < std::min(docs.size(), start + 400); ++i)
            batch.set(g_tab->db->doc(docs.at(i).first), docs.at(i).second);
        if (!bench::run(batch.commit())) qFatal("seeding failed");
    }
}

// Order matters here. The data dir, zone, fixed clock and locale are set before the cloud opens,
// and every seed document is committed before any controller is created, so the controllers' first
// load already sees the whole plan.
void setUpTab()
{
    Tab *t = g_tab = new Tab;
    DataDir::set(t->dir.path());
    Clock::setZone(now().timeZone());
    Clock::setFixed(now());
    AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    t->uid = bench::openCloud(t->db, t->auth);
    bench::value(cloud::seedIfEmpty(t->db.get(), QStringLiteral(":/seed")));
    const QString uid = t->uid;

    UserModel profile;
    profile.userId = uid;
    profile.name = QStringLiteral("Sara");
    profile.createdAt = Clock::now();
    QVariantMap profileDoc = profile.toFirestore();
    // currentPlanId points the profile at the seeded plan.
    profileDoc.insert(QStringLiteral("currentPlanId"), kPlanId);

    // 24 weeks of six workout days and a Sunday rest; the twelve weeks
    // before today logged in full.
    QList<QPair<QString, QVariantMap>> docs;
    docs.append({QStringLiteral("users/") + uid, profileDoc});
    docs.append({QStringLiteral("user_plans/") + kPlanId,
                 {{QStringLiteral("uid"), uid},
                  {QStringLiteral("schema_version"), qint64(2)},
                  {QStringLiteral("status"), QStringLiteral("active")},
                  {QStringLiteral("title_en"), QStringLiteral("Strength")},
                  {QStringLiteral("start_date"), dayKey(planStart())},
                  {QStringLiteral("end_date"), dayKey(planStart().addDays(kWeeks * 7 - 1))},
                  {QStringLiteral("days_per_week"), qint64(kDays)},
                  {QStringLiteral("level"), QStringLiteral("intermediate")}}});
    const QDate today = now().date();
    // This walks the 168 days from the plan start. dayOfWeek runs from 1 for Monday to 7 for
    // Sunday, so days 1 to 6 get six exercises each and Sunday gets a rest day with an empty list.
    for (int n = 0; n < kWeeks * 7; ++n) {
        const QDate date = planStart().addDays(n);
        const QString key = dayKey(date);
        const int dow = date.dayOfWeek();
        QVariantList exercises;
        if (dow <= kDays)
            for (int i = 0; i < kItems; ++i) {
                exercises.append(QVariantMap{{QStringLiteral("order"), qint64(i + 1)},
                                             {QStringLiteral("exercise_id"), exerciseId(dow, i)},
                                             {QStringLiteral("target_sets"), qint64(3)},
                                             {QStringLiteral("target_reps"), QStringLiteral("8-12")}});
                // Only dates before today get a completed three-set session, so today's exercises
                // start unlogged.
                if (date < today)
                    docs.append({QStringLiteral("exercise_sessions/%1_%2_%3").arg(uid, key, exerciseId(dow, i)),
                                 sessionDoc(uid, key, exerciseId(dow, i), 3, true)});
            }
        // Every day, rest or workout, gets a plan_days document; these are the 168 days the setup
        // waits for.
        docs.append({QStringLiteral("plan_days/%1_%2").arg(kPlanId, key),
                     {{QStringLiteral("uid"), uid},
                      {QStringLiteral("plan_id"), kPlanId},
                      {QStringLiteral("date"), key},
                      {QStringLiteral("type"), dow <= kDays ? QStringLiteral("workout") : QStringLiteral("rest")},
                      {QStringLiteral("title_en"), QStringLiteral("Push day")},
                      {QStringLiteral("title_ar"), QStringLiteral("يوم الدفع")},
                      {QStringLiteral("exercises"), exercises}}});
    }
    commitAll(docs);

    // The probe is registered before the controllers are created. On each snapshot of the user's
    // sessions ordered by created_at, it stamps snapshotAt first.
    t->probe = t->db->collection(QStringLiteral("exercise_sessions"))
                   .whereEqualTo(QStringLiteral("uid"), uid)
                   .orderBy(QStringLiteral("created_at"))
                   .addSnapshotListener([t](const cloud::QuerySnapshot &, const std::optional<cloud::Error> &) {
                       t->snapshotAt = SteadyClock::now();
                       // With copyDays off, or during setup before plans exists, the probe only
                       // stamps the time.
                       if (!t->copyDays || !t->plans) return;
                       // The bare listener: a copy of the plan's days.
                       QList<PlanDay> days;
                       // This is a plain copy of the active plan's days, 168 here: the least a
                       // listener reacting to the snapshot can do with the plan.
                       for (const PlanDay &d : t->plans->planDaysForActivePlan()) days.append(d);
                       t->copied = days.size();
                       t->copiedAt = SteadyClock::now();
                       // Setting the flag here ends arrive's wait as soon as the copy is done,
                       // without waiting for the section.
                       t->rebuilt = true;
                   });
    UserController *user = AppRuntime::registerUserControllers().user;
    t->plans = Registry::put(new WorkoutPlansController(user));
    t->sessions = Registry::put(new ExerciseSessionController);
    // The event loop spins until the session controller reports loaded and all 168 plan days are
    // in, so the section starts from full data.
    while (!t->sessions->isLoaded() || t->plans->planDaysForActivePlan().size() != kWeeks * 7)
        QCoreApplication::processEvents();
    t->section = new PlanWorkoutSectionState;
    t->section->setPlans(t->plans);
    t->section->setSessions(t->sessions);
    t->section->setUser(user);
    // Each changed emission marks the tab rebuilt; arrive clears the flag before each write.
    QObject::connect(t->section, &PlanWorkoutSectionState::changed, [t] { t->rebuilt = true; });
    // Fifty rounds of events let the section's first rebuild settle before the summary line prints
    // its layout, day-card count and progress text.
    for (int i = 0; i < 50; ++i) QCoreApplication::processEvents();
    std::fprintf(stderr, "tab: layout %s, %d day cards, %s\n", qPrintable(t->section->layout()),
                 int(t->section->days()->rowCount()),
                 qPrintable(t->section->header().value(QStringLiteral("progressText")).toString()));
}

// One more set on one of today's exercises, written to the database.
double arrive(int n)
{
    Tab *t = g_tab;
    const QString key = dayKey(now().date());
    // Today's weekday picks the template day and n % 6 picks the item, so six exercise documents
    // take turns.
    const QString exercise = exerciseId(now().date().dayOfWeek(), n % kItems);
    // The flag is cleared before the write so that a rebuild left from an earlier change cannot
    // end the wait early.
    t->rebuilt = false;
    // The set count is n % 5 + 1, and only writes with n % 5 == 4 are marked completed. Writes n
    // and n + 6 hit the same document with set counts one apart, so every write changes what is
    // stored.
    if (!bench::run(t->db->doc(QStringLiteral("exercise_sessions/%1_%2_%3").arg(t->uid, key, exercise))
                        .set(sessionDoc(t->uid, key, exercise, n % 5 + 1, n % 5 == 4))))
        qFatal("write failed");
    while (!t->rebuilt) QCoreApplication::processEvents();
    // The span starts at the probe's stamp rather than at the write, so the write itself is left
    // out. It ends when the wait loop sees the flag.
    return std::chrono::duration<double>(SteadyClock::now() - t->snapshotAt).count();
}

void BM_TabRebuild(benchmark::State &state)
{
    // With copyDays off, only the section's changed signal ends each wait.
    g_tab->copyDays = false;
    std::vector<double> us;
    int n = 0;
    for (auto _ : state) {
        const double seconds = arrive(n++);
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
    }
    // This is the day model's row count after the last rebuild.
    state.counters["cards"] = double(g_tab->section->days()->rowCount());
    reportLatencies(state, us);
}
BENCHMARK(BM_TabRebuild)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

void BM_SnapshotFloor(benchmark::State &state)
{
    // With copyDays on, the probe copies the days and ends each wait itself.
    g_tab->copyDays = true;
    std::vector<double> us;
    int n = 0;
    for (auto _ : state) {
        arrive(n++);
        // The span is measured between the probe's two stamps, so the event loop's time after the
        // copy is excluded, unlike TabRebuild's span from arrive.
        const double seconds = std::chrono::duration<double>(g_tab->copiedAt - g_tab->snapshotAt).count();
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
    }
    // This is reset so the probe goes back to only stamping the time.
    g_tab->copyDays = false;
    state.counters["days"] = double(g_tab->copied);
    reportLatencies(state, us);
}
BENCHMARK(BM_SnapshotFloor)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Both fixtures are built before the benchmark library reads its arguments, so every benchmark
    // finds its global ready.
    g_dry = new DryRunInput(dryRunInput());
    setUpTab();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
