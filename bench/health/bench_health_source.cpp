// The health source as the app's start uses it, on a health file of weeks to a
// year of minute samples, beside its floor (no health file, and one day of
// samples), runs interleaved in one process. From the source's making, the
// start's reads in the app's order: configure, the permission probes, the
// 24-hour data-read probe, today's total (the steps card's figure), then the
// 90 day totals of the archive's backfill. Median [min..max] over runs of
//   today      wall from the making to today's total, and the UI thread's CPU
//   backfill   wall of the 90 day totals after it
//   steps      every event the UI thread dispatched meanwhile (the making
//              included): the longest (wall, CPU) and those over 16.7 ms
//
//   bench_health_source [RUNS [SAMPLES,...]]   RUNS default 3; SAMPLES the
//                        minute samples of each file, 0 for none (default
//                        0,1440,100000,525600)
// Samples end at today's end, in days from today's midnight, 40-119 steps each.
//   uptime; taskset -c 5 build/bench/health/bench_health_source 5
#include "support/FrameTimer.h"
#include "support/StepApp.h"

#include "facility/Clock.h"
#include "facility/SyncWait.h"
#include "health/FileHealthSource.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

QByteArray healthFile(int minutes)
{
    QByteArray steps;
    steps.reserve(qsizetype(minutes) * 72);
    for (int m = minutes; m > 0; --m) {
        if (!steps.isEmpty()) steps += ',';
        steps += "{\"start\":" + QByteArray::number((1440 - m) / 1440.0, 'g', 17)
                 + ",\"end\":" + QByteArray::number((1441 - m) / 1440.0, 'g', 17)
                 + ",\"count\":" + QByteArray::number(40 + m % 80) + '}';
    }
    return R"({"status":"opaque","permissions":{"steps":"granted","workouts":"granted"},"steps":[)" + steps + "]}";
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string spread(std::vector<double> v, const char *format = "%.1f")
{
    if (v.empty()) return "-";
    std::sort(v.begin(), v.end());
    char lo[32], mid[32], hi[32], buf[100];
    std::snprintf(lo, sizeof lo, format, v.front());
    std::snprintf(mid, sizeof mid, format, v[v.size() / 2]);
    std::snprintf(hi, sizeof hi, format, v.back());
    std::snprintf(buf, sizeof buf, "%s [%s..%s]", mid, lo, hi);
    return buf;
}

struct Case {
    int samples;
    QString path;
    double megabytes = 0;
    std::vector<double> today, todayCpu, backfill, longest, longestCpu, overWall, overCpu;
};

void runOnce(bench::StepApp &app, Case &c)
{
    std::vector<double> wall, cpu;
    // The making itself is a step of the start too.
    QElapsedTimer clock;
    clock.start();
    const double cpu0 = bench::threadCpuMs();
    auto source = std::make_unique<FileHealthSource>(c.path);
    wall.push_back(clock.nsecsElapsed() / 1e6);
    cpu.push_back(bench::threadCpuMs() - cpu0);
    app.watch([&](QObject *, QEvent::Type, double ms, double cpuMs) {
        wall.push_back(ms);
        cpu.push_back(cpuMs);
    });
    const QDateTime now = Clock::now();
    try {
        syncWait(source->configure());
        for (const health::DataType t : health::kAllTypes) syncWait(source->hasPermission(t));
        syncWait(source->totalSteps(now.addSecs(-86400), now));
        // The probe reads the other types' samples, not the steps'.
        for (const health::DataType t : health::kAllTypes)
            if (t != health::DataType::Steps) syncWait(source->samples(t, now.addSecs(-86400), now));
    } catch (const health::HealthError &) {
        // No health file: the start stops at the failed configuration.
    }
    const QDate today = Clock::today();
    if (c.samples > 0) syncWait(source->totalSteps(today.startOfDay(), today.addDays(1).startOfDay()));
    c.today.push_back(clock.nsecsElapsed() / 1e6);
    c.todayCpu.push_back(bench::threadCpuMs() - cpu0);
    const qint64 before = clock.nsecsElapsed();
    if (c.samples > 0)
        for (int d = 1; d <= 90; ++d)
            syncWait(source->totalSteps(today.addDays(-d).startOfDay(), today.addDays(1 - d).startOfDay()));
    c.backfill.push_back((clock.nsecsElapsed() - before) / 1e6);
    app.watch({});
    const auto over = [](const std::vector<double> &v) {
        return double(std::count_if(v.begin(), v.end(), [](double ms) { return ms > 16.7; }));
    };
    c.longest.push_back(*std::max_element(wall.begin(), wall.end()));
    c.longestCpu.push_back(*std::max_element(cpu.begin(), cpu.end()));
    c.overWall.push_back(over(wall));
    c.overCpu.push_back(over(cpu));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::StepApp app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    std::vector<int> sizes = {0, 1440, 100000, 525600};
    if (argc > 2) {
        sizes.clear();
        std::stringstream list(argv[2]);
        for (std::string n; std::getline(list, n, ',');) sizes.push_back(std::atoi(n.c_str()));
    }
    QTemporaryDir root;
    std::vector<Case> cases;
    for (const int n : sizes) {
        // A folder each: the source follows its folder.
        Case c{n, root.filePath(QStringLiteral("%1/health.json").arg(n))};
        QDir(root.path()).mkpath(QString::number(n));
        if (n > 0) {
            QFile f(c.path);
            if (!f.open(QIODevice::WriteOnly)) return 1;
            const QByteArray text = healthFile(n);
            c.megabytes = text.size() / 1e6;
            f.write(text);
        }
        cases.push_back(c);
    }
    for (int r = 0; r < runs; ++r)
        for (Case &c : cases) runOnce(app, c);
    std::printf("runs %d, median [min..max]; floor: no health file (0 samples) and one day (1440)\n", runs);
    for (const Case &c : cases) {
        std::printf("%7d samples (%5.1f MB): today's total %s ms (UI cpu %s ms), then 90 day totals %s ms\n", c.samples,
                    c.megabytes, spread(c.today).c_str(), spread(c.todayCpu).c_str(), spread(c.backfill).c_str());
        std::printf("    UI steps: longest %s ms (cpu %s ms), over 16.7: wall %s, cpu %s\n", spread(c.longest).c_str(),
                    spread(c.longestCpu).c_str(), spread(c.overWall, "%.0f").c_str(), spread(c.overCpu, "%.0f").c_str());
    }
    return 0;
}
