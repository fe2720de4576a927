// The saved meals sheet's search on 2,000 saved meals (Arabic and English
// names, most with components), one keystroke at a time.
//
//   Keystroke      the sheet's state takes the new search text until the
//                  visible list model holds the matching meals (median and
//                  p95 in the counters)
//   PlainFloor     the same normalised substring match over plain strings
//                  held in a vector, with no model: the floor of the search

#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "controllers/MealsController.h"
#include "controllers/SavedMealsController.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "models/MealModel.h"
#include "widgets/SavedMealsSheetState.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "support/Await.h"
#include "support/BenchCloud.h"
#include "support/Latency.h"

#include <chrono>

using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int kMeals = 2000;

// Ten Arabic words and ten English words; names and components index across both.
const char *const kWords[] = {"أرز", "دجاج", "سلطة", "شوربة", "عدس", "كبسة", "مندي", "فول", "حمّص", "خبز",
                              "Rice", "Chicken", "Salad", "Soup", "Oats", "Yoghurt", "Egg", "Tuna", "Pasta", "Dates"};
constexpr int kWordCount = int(sizeof(kWords) / sizeof(kWords[0]));

// Typing and deleting in both scripts.
const QStringList &keystrokes()
{
    // Each word is typed one character at a time, then deleted back to empty. A word of L
    // characters gives 2L entries: rice gives r, ri, ric, rice, ric, ri, r and the empty query.
    static const QStringList keys = [] {
        QStringList out;
        for (const QString word : {QStringLiteral("دجاج"), QStringLiteral("chicken"), QStringLiteral("سلطه"),
                                   QStringLiteral("rice")}) {
            for (int i = 1; i <= word.size(); ++i) out.append(word.left(i));
            for (int i = int(word.size()) - 1; i >= 0; --i) out.append(word.left(i));
        }
        return out;
    }();
    return keys;
}

// The fixture is built by setUp and freed at the end of main.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<cloud::Database> db;
    std::unique_ptr<cloud::Auth> auth;
    QString uid;
    SavedMealsSheetState *sheet = nullptr;
};
Fixture *g;

using bench::run;

QVariantMap savedMeal(const QString &uid, int i)
{
    MealModel m;
    m.id = QStringLiteral("saved-%1").arg(i);
    m.userId = uid;
    m.date = QStringLiteral("2026-01-01");
    // A name is two words and the index. For i = 21 it takes kWords[1], then kWords[(1 + 3) % 20]
    // = kWords[4], then 21, so the index keeps every name distinct.
    m.name = QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(kWords[i % kWordCount]),
                                            QString::fromUtf8(kWords[(i / kWordCount + 3) % kWordCount]))
                 .arg(i);
    // Meals are stamped one minute apart.
    m.timestamp = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000 + qint64(i) * 60'000);
    // Calories run from 200 to 899.
    m.calories = records::Num::real(200 + i % 700);
    // Two meals in three get two identical components named kWords[(i * 7) % 20].
    if (i % 3) {
        MealComponent c;
        c.name = QString::fromUtf8(kWords[(i * 7) % kWordCount]);
        m.components = {c, c};
    }
    QVariantMap data = m.toFirestoreForAddingSavedMeals();
    data.insert(QStringLiteral("userId"), uid);
    return data;
}

void setUp()
{
    g = new Fixture;
    DataDir::set(g->dir.path());
    Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
    g->uid = bench::openCloud(g->db, g->auth);

    // Seeding commits in chunks of the controller's batch limit, and a failed commit ends the
    // process.
    for (int start = 0; start < kMeals; start += SavedMealsController::kBatchLimit) {
        cloud::WriteBatch batch = g->db->batch();
        for (int i = start; i < std::min(kMeals, start + SavedMealsController::kBatchLimit); ++i)
            batch.set(g->db->collection(QStringLiteral("saved_meals")).doc(QStringLiteral("saved-%1").arg(i)),
                      savedMeal(g->uid, i));
        if (!run(batch.commit())) qFatal("seeding failed");
    }
    auto *meals = Registry::put(new MealsController);
    auto *store = Registry::put(new SavedMealsController);
    while (store->items().size() != kMeals) QCoreApplication::processEvents();
    g->sheet = new SavedMealsSheetState(meals, store, nullptr);
    std::fprintf(stderr, "sheet holds %d saved meals\n", g->sheet->totalCount());
}

void BM_Keystroke(benchmark::State &state)
{
    SavedMealsSheetState *sheet = g->sheet;
    const QStringList &keys = keystrokes();
    std::vector<double> us;
    qsizetype next = 0;
    long shown = 0;
    for (auto _ : state) {
        // The index cycles through the keystroke list, so the same edits repeat in order.
        const QString key = keys.at(next++ % keys.size());
        const auto start = SteadyClock::now();
        // Only setQuery is inside the timed span; reading the visible count afterwards is not.
        sheet->setQuery(key);
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
        shown += sheet->visibleCount();
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
    }
    // The summed counts are passed out so the reads cannot be dropped.
    benchmark::DoNotOptimize(shown);
    reportLatencies(state, us);
}
BENCHMARK(BM_Keystroke)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_PlainFloor(benchmark::State &state)
{
    // Every meal's normalised texts, made once as the sheet makes them.
    std::vector<QStringList> haystacks;
    for (int i = 0; i < kMeals; ++i) {
        // Each meal is rebuilt from its stored fields, and its name and component names are
        // normalised once, outside the timing.
        const MealModel m = MealModel::fromFirestore(QString(), savedMeal(g->uid, i), QStringLiteral("saved_meals"));
        QStringList texts{SavedMealsSheetState::normalize(m.name)};
        for (const MealComponent &c : m.components) texts.append(SavedMealsSheetState::normalize(c.name));
        haystacks.push_back(texts);
    }
    const QStringList &keys = keystrokes();
    std::vector<double> us;
    qsizetype next = 0;
    long shown = 0;
    std::vector<int> visible;
    for (auto _ : state) {
        const QString key = keys.at(next++ % keys.size());
        const auto start = SteadyClock::now();
        const QString q = SavedMealsSheetState::normalize(key);
        visible.clear();
        for (int i = 0; i < kMeals; ++i) {
            // An empty query, which ends each word's deletions, shows every meal.
            if (q.isEmpty()) {
                visible.push_back(i);
                continue;
            }
            for (const QString &s : haystacks[i])
                if (s.contains(q)) {
                    visible.push_back(i);
                    // One matching text is enough, so each meal is added at most once.
                    break;
                }
        }
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
        shown += long(visible.size());
        state.SetIterationTime(seconds);
        us.push_back(seconds * 1e6);
    }
    benchmark::DoNotOptimize(shown);
    reportLatencies(state, us);
}
BENCHMARK(BM_PlainFloor)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Unknown flags stop the run before any seeding.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    setUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The sheet goes first. Then the registry, navigator and cloud instances are reset, and the
    // fixture with its temporary directory is deleted last.
    delete g->sheet;
    Registry::resetForTests();
    Navigator::resetForTests();
    cloud::Database::setInstance(nullptr);
    cloud::Auth::setInstance(nullptr);
    delete g;
    return 0;
}
