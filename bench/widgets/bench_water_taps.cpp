// Water logged on the widget while the app imports it: 1,000 taps of the
// widget program's water action, on a worker thread as its host runs them,
// race the app's imports on the event loop, over the one shared store.
//
//   WaterTapsRacingImports  lost and doubled taps (each tap has its own amount,
//                           1..1000 ml, as its identity; the water documents
//                           are counted per amount read from each document:
//                           none is a lost tap, two or more a doubled one), the
//                           total logged against the total tapped, the median and
//                           95th percentile of one tap (the locked commit and
//                           the reload), and beside them, in the same run, the
//                           floor: one plain write of one key to the store

#include "WaterLogIntent.h"
#include "WidgetStore.h"
#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "controllers/MealsController.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "facility/Registry.h"
#include "coordinators/WidgetSync.h"
#include "store/AppGroupStore.h"
#include "store/WaterQueue.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>

#include <benchmark/benchmark.h>

#include "support/Await.h"
#include "support/BenchCloud.h"
#include "support/Latency.h"

#include <algorithm>
#include <atomic>
#include <chrono>

using SteadyClock = std::chrono::steady_clock;
using bench::run;
using bench::value;

namespace {

constexpr int kTaps = 1000;
// Tap i logs 1 + i ml: the amount is the tap's identity.
constexpr qint64 tapAmount(int i) { return 1 + i; }

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<cloud::Database> db;
    std::unique_ptr<cloud::Auth> auth;
    MealsController *meals = nullptr;
};
Fixture *g;

void setUp()
{
    g = new Fixture;
    DataDir::set(g->dir.path());
    Clock::setZone(QTimeZone("Asia/Riyadh"));
    bench::openCloud(g->db, g->auth);
    run(WidgetSync::init());
    g->meals = Registry::put(new MealsController);
}

double median(std::vector<double> us)
{
    std::sort(us.begin(), us.end());
    return us.empty() ? 0 : us[us.size() / 2];
}

void BM_WaterTapsRacingImports(benchmark::State &state)
{
    const QString dataDir = DataDir::path();
    for (auto _ : state) {
        // The floor: one plain write of one key, on the same folder.
        std::vector<double> floorUs;
        {
            const auto store = WidgetStore::open(dataDir);
            for (int i = 0; i < 200; ++i) {
                const auto start = SteadyClock::now();
                store->set({{QStringLiteral("benchFloor"), i}});
                floorUs.push_back(std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count());
            }
        }

        std::vector<double> tapUs;
        tapUs.reserve(kTaps);
        std::atomic<bool> tapping{true};
        const auto start = SteadyClock::now();
        QFuture<void> taps = QtConcurrent::run([&] {
            for (int i = 0; i < kTaps; ++i) {
                const auto t0 = SteadyClock::now();
                WaterLogIntent(tapAmount(i)).perform(dataDir).waitForFinished();
                tapUs.push_back(std::chrono::duration<double, std::micro>(SteadyClock::now() - t0).count());
            }
            tapping = false;
        });
        int imports = 0;
        while (tapping) {
            run(WidgetSync::reconcileWater());
            ++imports;
            QCoreApplication::processEvents();
        }
        taps.waitForFinished();
        run(WidgetSync::reconcileWater());
        ++imports;
        const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
        state.SetIterationTime(seconds);

        // Every tap is one water document: count the documents per tap.
        const auto snap = value(g->db->collection(QStringLiteral("water")).get());
        std::vector<int> perTap(kTaps, 0);
        int strangers = 0; // widget documents no tap of this run logged
        qint64 tapped = 0, logged = 0;
        for (int i = 0; i < kTaps; ++i) tapped += tapAmount(i);
        if (snap)
            for (const auto &doc : snap->docs()) {
                if (!doc.id().startsWith(QLatin1String("widget_"))) continue;
                const qint64 amount = doc.data().value(QStringLiteral("amount")).toLongLong();
                logged += amount;
                if (amount >= tapAmount(0) && amount <= tapAmount(kTaps - 1)) ++perTap[size_t(amount - 1)];
                else ++strangers;
            }
        state.counters["taps"] = kTaps;
        state.counters["imports"] = imports;
        state.counters["lost"] = double(std::count(perTap.begin(), perTap.end(), 0));
        state.counters["doubled"] = double(std::count_if(perTap.begin(), perTap.end(), [](int n) { return n > 1; }));
        state.counters["strangers"] = strangers;
        state.counters["ml_tapped"] = double(tapped);
        state.counters["ml_logged"] = double(logged);
        state.counters["queued_after"] =
            double(WaterQueue::read(WidgetStore::open(dataDir)->values()).value_or(QJsonArray()).size());
        state.counters["tap_median_us"] = median(tapUs);
        state.counters["tap_p95_us"] = [&] {
            std::sort(tapUs.begin(), tapUs.end());
            return tapUs[tapUs.size() * 95 / 100];
        }();
        state.counters["write_floor_median_us"] = median(floorUs);
    }
}
BENCHMARK(BM_WaterTapsRacingImports)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    setUp();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
