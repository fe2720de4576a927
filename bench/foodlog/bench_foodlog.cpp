// The food log on three years of one user's meals (about 5,000 documents in
// the store), as the home screen feels it.
//
//   NewMealToDayFigures  a meal written for the selected day (as a service or
//                        another device writes it) until the store's lists are
//                        rebuilt and the day's lists by meal type, its totals
//                        and the streak are answered (median and p95 in the
//                        counters)
//   HomeFigures          the home dashboard's recompute: the selected day's
//                        card and macros and the 34 days of the strip

#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "controllers/MealsController.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "facility/Registry.h"
#include "models/MealModel.h"
#include "screens/home/HomeScreenState.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "support/Await.h"
#include "support/BenchCloud.h"
#include "support/Latency.h"
#include "utils/DayKey.h"

#include <algorithm>
#include <chrono>

using SteadyClock = std::chrono::steady_clock;

namespace {

// 5,000 meals over 1,095 days is about 4.6 a day.
constexpr int kMeals = 5000;
constexpr int kDays = 3 * 365;
const char *const kTypes[] = {"breakfast", "lunch", "dinner", "snack"};

// db and auth must outlive the MealsController. main resets the Registry before clearing the
// instances and deleting g.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<cloud::Database> db;
    std::unique_ptr<cloud::Auth> auth;
    QString uid;
    MealsController *meals = nullptr;
};
Fixture *g;

using bench::run;
using bench::value;

// i sets the type (i % 4), the hour (7, 11, 15 or 19), the minute (i % 60) and macros that cycle
// with i. For example, i = 5 gives lunch at 11:05, 205 kcal, 10 g protein, 15 g carbs, 7 g fat and
// quantity 2.0.
QVariantMap mealDocument(const QString &uid, const QDate &day, int i)
{
    MealModel m;
    m.userId = uid;
    m.date = dayKey(day);
    m.mealType = QString::fromLatin1(kTypes[i % 4]);
    m.name = QStringLiteral("Meal %1").arg(i);
    m.timestamp = QDateTime(day, QTime(7 + 4 * (i % 4), i % 60), Clock::zone());
    m.calories = records::Num::real(200 + i % 700);
    m.protein = records::Num::real(5 + i % 40);
    m.carbs = records::Num::real(10 + i % 90);
    m.fat = records::Num::real(2 + i % 30);
    m.quantity = records::Num::real(1 + (i % 3) * 0.5);
    m.source = QStringLiteral("camera");
    MealComponent c;
    c.name = QStringLiteral("part");
    c.calories = records::Num::real(100);
    m.components = {c, c};
    return m.toFirestore();
}

void setUp()
{
    g = new Fixture;
    // The data directory, zone and fixed clock are set before the cloud opens, so Clock::today()
    // and every date derived from it is the same in each run.
    DataDir::set(g->dir.path());
    Clock::setZone(QTimeZone("Asia/Riyadh"));
    Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone("Asia/Riyadh")));
    g->uid = bench::openCloud(g->db, g->auth);

    // Three years back from today, about 4.6 meals a day.
    const QDate today = Clock::today();
    // Meal i goes to day -1094 + i * 1095 / 5000 with integer division. Meal 0 falls on the oldest
    // day and meal 4999 on today.
    for (int start = 0; start < kMeals; start += 500) {
        cloud::WriteBatch batch = g->db->batch();
        for (int i = start; i < std::min(kMeals, start + 500); ++i)
            batch.set(g->db->collection(QStringLiteral("meals")).doc(),
                      mealDocument(g->uid, today.addDays(-(kDays - 1) + qint64(i) * kDays / kMeals), i));
        if (!run(batch.commit())) qFatal("seeding failed");
    }
    // The controller is made after seeding. The loop spins until its list holds all 5,000 meals,
    // and a count that never matches leaves it spinning.
    g->meals = Registry::put(new MealsController);
    while (g->meals->allMeals().size() != kMeals) QCoreApplication::processEvents();
    std::fprintf(stderr, "store holds %lld meals; streak %d\n", static_cast<long long>(g->meals->allMeals().size()),
                 g->meals->streakCalc());
}


void BM_NewMealToDayFigures(benchmark::State &state)
{
    MealsController *meals = g->meals;
    const QString day = meals->selectedDate();
    const cloud::CollectionReference collection = g->db->collection(QStringLiteral("meals"));
    std::vector<double> us;
    double sink = 0;
    int i = 0;
    for (auto _ : state) {
        // Indexes start at 100000, so these names differ from the seeded "Meal 0" to "Meal 4999".
        const QVariantMap doc = mealDocument(g->uid, Clock::today(), 100000 + i++);
        // If revision is unchanged once add completes, the store did not rebuild within the write.
        const int before = meals->revision();
        const auto start = SteadyClock::now();
        const std::optional<cloud::DocumentReference> ref = value(collection.add(doc));
        if (!ref || meals->revision() == before) state.SkipWithError("the store did not follow the write");
        // sink collects every answer, and DoNotOptimize keeps the compiler from dropping these
        // reads.
        for (const char *type : kTypes) {
            sink += meals->getMealsByDateAndType(day, QString::fromLatin1(type)).size();
            sink += meals->getTotalCalories(QString::fromLatin1(type), day);
        }
        sink += meals->getTotalDailyCalories(day) + meals->getTotalDailyProtein(day) + meals->getTotalDailyCarbs(day) +
                meals->getTotalDailyFat(day) + meals->streakCalc();
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
        // Back to 5,000 meals, outside the measure.
        state.PauseTiming();
        // An empty ref means the add failed, and there is nothing to remove.
        if (ref) run(ref->remove());
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(sink);
    reportLatencies(state, us);
}
BENCHMARK(BM_NewMealToDayFigures)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

void BM_HomeFigures(benchmark::State &state)
{
    HomeScreenState home;
    home.setMeals(g->meals);
    std::vector<double> us;
    for (auto _ : state) {
        const auto start = SteadyClock::now();
        // Only the recompute is timed. Nothing writes in this loop, so every iteration sees the
        // same store.
        home.recompute();
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
    }
    reportLatencies(state, us);
}
BENCHMARK(BM_HomeFigures)->UseManualTime()->Iterations(500)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    setUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The Registry is reset first, so the controller goes before the Database and Auth it uses are
    // cleared and g is deleted.
    Registry::resetForTests();
    cloud::Database::setInstance(nullptr);
    cloud::Auth::setInstance(nullptr);
    delete g;
    return 0;
}
