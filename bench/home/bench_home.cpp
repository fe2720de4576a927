// The home screen on a growing food log, each figure beside its floor (a
// minimal Qt Quick window with one text, started, drawn and stopped like the
// app, driven alike), runs interleaved so a loaded machine weighs on each
// alike. Figures are median [min..max] over the runs (a run's own median
// where a run holds many samples):
//   start          start-up to the signed-out first frame, wall and CPU of
//                  the whole process, against the floor; the home screen's
//                  first frame with its data, for an empty account, 1 month,
//                  1 year and 3 years of a log of 4 meals and 4 waters a day
//   memory         peak memory of those processes (started, the whole
//                  history held and drawn, settled, stopped), against the
//                  floor; and of the real runner on the same folders, drawn
//                  once at rest (its screenshot mode)
//   days           changes of the selected day at 1 and 3 years, wall and
//                  UI-thread CPU to the frame that shows the day: the days of
//                  the strip drawn ahead (1-29 back), those beyond it (31-59
//                  back) and the first two changes of each run apart, against
//                  the floor's text change
//   history        every event the UI thread dispatches while the whole
//                  history loads after the first frame and in the 3 s after
//                  it is held: the longest step (wall, CPU) and the steps
//                  over a frame (16.7 ms)
//   meal           a meal logged for today and the 3 s after it, the same
//                  step figures per meal, against the floor's 3 s after a
//                  text change
//   busy           the same on a busy disk (support/BusyDisk.h), floor alike
// Frame and step figures are taken with frames drawn as soon as asked for
// (support/FrameTimer.h).
//
//   bench_home [RUNS [SECTIONS]]   SECTIONS: a comma list of the names above
//                                  (default all); RUNS default 5
// BENCH_KEEP_DATA=1 keeps the prepared folders (named on stderr), for running
// bench_home_app by hand or under perf. Pin to a core and give the load:
//   uptime; taskset -c 5 build/bench/home/bench_home 7 days,history,meal
#include "LogGenerator.h"
#include "support/BusyDisk.h"
#include "support/Spawn.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numeric>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bench::median;
using bench::Run;
using bench::spawn;
using bench::spread;

struct Size {
    const char *name;
    int days;
    std::string dir;
    std::vector<double> ready, cpu, peak, runnerPeak;
    std::string meals; // how many meals the log holds, for the app to wait for
};

long over(const std::vector<double> &v, double limit = 16.7)
{
    return std::count_if(v.begin(), v.end(), [=](double ms) { return ms > limit; });
}

double maxOf(const std::vector<double> &v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Frame figures gathered over runs: every sample, and each run's median.
struct Frames {
    std::vector<double> ms, cpu, runMs, runCpu;
    void add(const std::vector<double> &wall, const std::vector<double> &cpus)
    {
        if (wall.empty()) return;
        ms.insert(ms.end(), wall.begin(), wall.end());
        cpu.insert(cpu.end(), cpus.begin(), cpus.end());
        runMs.push_back(median(wall));
        runCpu.push_back(median(cpus));
    }
    void print(const char *name) const
    {
        std::printf("  %-26s n %4zu  wall %s ms (p95 %.1f, max %.1f, %ld over 16.7)  cpu %s ms (max %.1f, %ld over "
                    "16.7)\n",
                    name, ms.size(), spread(runMs, "%.2f").c_str(), at(ms, 0.95), maxOf(ms), over(ms),
                    spread(runCpu, "%.2f").c_str(), maxOf(cpu), over(cpu));
    }
    static double at(std::vector<double> v, double q)
    {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
    }
};

// Step figures gathered over windows (a run, or one meal of a run): per
// window its longest step (wall, CPU) and its steps over 16.7 ms.
struct Steps {
    std::vector<double> longest, longestCpu, overWall, overCpu, count;
    void add(const std::vector<double> &wall, const std::vector<double> &cpu)
    {
        longest.push_back(maxOf(wall));
        longestCpu.push_back(maxOf(cpu));
        overWall.push_back(double(over(wall)));
        overCpu.push_back(double(over(cpu)));
        count.push_back(double(wall.size()));
    }
    void print(const char *name) const
    {
        const auto total = [](const std::vector<double> &v) { return long(std::accumulate(v.begin(), v.end(), 0.0)); };
        std::printf("  %-26s windows %3zu  steps %s  longest wall %s ms  cpu %s ms  over 16.7: wall %s (total %ld), "
                    "cpu %s (total %ld)\n",
                    name, longest.size(), spread(count, "%.0f").c_str(), spread(longest).c_str(),
                    spread(longestCpu).c_str(), spread(overWall, "%.0f").c_str(), total(overWall),
                    spread(overCpu, "%.0f").c_str(), total(overCpu));
    }
};

// The frame lines of `run` whose tags `pick` accepts, wall and CPU.
std::pair<std::vector<double>, std::vector<double>> pickFrames(const Run &run, const std::function<bool(size_t)> &pick)
{
    std::vector<double> wall, cpu;
    for (size_t i = 0; i < run.frames.size(); ++i)
        if (pick(i)) {
            wall.push_back(run.frames[i]);
            cpu.push_back(run.frameCpu[i]);
        }
    return {wall, cpu};
}

// A run's step lines cut into its watch windows (the driver prints a
// "window" line as each starts).
void addWindows(Steps &into, const Run &run)
{
    std::vector<double> wall, cpu;
    size_t line = 0;
    for (const std::string &text : run.lines) {
        if (text == "window") {
            if (!wall.empty()) into.add(wall, cpu);
            wall.clear();
            cpu.clear();
        } else if (text.rfind("frame ", 0) == 0) {
            wall.push_back(run.frames[line]);
            cpu.push_back(run.frameCpu[line]);
            ++line;
        }
    }
    if (!wall.empty()) into.add(wall, cpu);
}

bool want(const std::set<std::string> &sections, const char *name) { return sections.empty() || sections.count(name); }

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    std::set<std::string> sections;
    if (argc > 2) {
        std::stringstream list(argv[2]);
        for (std::string name; std::getline(list, name, ',');) sections.insert(name);
    }
    const int changes = 116, mealsLogged = 4, floorSteps = 4;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QUICK_BACKEND", "software", 1);
    QTemporaryDir root;
    if (std::getenv("BENCH_KEEP_DATA")) {
        root.setAutoRemove(false);
        std::fprintf(stderr, "data in %s\n", qPrintable(root.path()));
    }
    const std::string nalvo = NALVO_BIN, app = HOME_APP_BIN, floorBin = MINIMAL_BIN;

    std::vector<Size> sizes = {{"empty", 0, {}, {}, {}, {}, {}, {}}, {"1 month", 30, {}, {}, {}, {}, {}, {}},
                               {"1 year", 365, {}, {}, {}, {}, {}, {}}, {"3 years", 1095, {}, {}, {}, {}, {}, {}}};
    const QDate today = QDate::currentDate();
    for (Size &s : sizes) {
        s.dir = (root.path() + QStringLiteral("/%1").arg(s.days)).toStdString();
        const QString file = root.path() + QStringLiteral("/%1.json").arg(s.days);
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return 1;
        const QJsonObject scenario = benchlog::scenario(s.days, today);
        const QStringList docs = scenario.value(QStringLiteral("documents")).toObject().keys();
        s.meals = std::to_string(std::count_if(docs.begin(), docs.end(),
                                               [](const QString &k) { return k.startsWith(QLatin1String("meals/")); }));
        out.write(QJsonDocument(scenario).toJson(QJsonDocument::Compact));
        out.close();
        if (spawn({nalvo, "--data-dir", s.dir, "--scenario", file.toStdString(), "--exit-on-first-frame"}).readyMs < 0) {
            std::fprintf(stderr, "could not prepare %s\n", s.name);
            return 1;
        }
        spawn({app, s.dir, "0"}); // the first start after the writes
    }
    const std::string signedOut = (root.path() + QStringLiteral("/signed-out")).toStdString();
    spawn({nalvo, "--data-dir", signedOut, "--exit-on-first-frame"});
    const std::string shotFile = (root.path() + QStringLiteral("/shot.png")).toStdString();

    std::vector<double> floorReady, floorCpu, floorPeak, startUp, startUpCpu;
    Frames floorFrames;
    Steps floorAfter, floorBusy;
    struct Long {
        Frames near, far, first;
        Steps load, after, meal, mealBusy;
    };
    std::vector<Long> longs(sizes.size());
    const bool start = want(sections, "start") || want(sections, "memory");
    for (int r = 0; r < runs; ++r) {
        if (start) {
            const Run f = spawn({floorBin, "500"});
            const Run so = spawn({nalvo, "--data-dir", signedOut, "--exit-on-first-frame"});
            if (f.readyMs < 0 || so.readyMs < 0) return 1;
            floorReady.push_back(f.readyMs);
            floorCpu.push_back(f.cpuMs);
            floorPeak.push_back(f.peakMb);
            startUp.push_back(so.readyMs);
            startUpCpu.push_back(so.cpuMs);
            for (Size &s : sizes) {
                const Run a = spawn({app, s.dir, "500", s.meals});
                if (a.readyMs < 0) {
                    std::fprintf(stderr, "%s did not reach the home screen\n", s.name);
                    return 1;
                }
                s.ready.push_back(a.readyMs);
                s.cpu.push_back(a.cpuMs);
                s.peak.push_back(a.peakMb);
                if (!want(sections, "memory")) continue;
                const Run shot = spawn({nalvo, "--data-dir", s.dir, "--screenshot", shotFile}, {"wrote"});
                if (shot.readyMs < 0) {
                    std::fprintf(stderr, "the runner did not settle on %s\n", s.name);
                    return 1;
                }
                s.runnerPeak.push_back(shot.peakMb);
            }
        }
        if (want(sections, "days")) {
            const Run f = spawn({floorBin, "--frames", std::to_string(changes)});
            floorFrames.add(f.frames, f.frameCpu);
        }
        if (want(sections, "meal")) addWindows(floorAfter, spawn({floorBin, "--steps", std::to_string(floorSteps)}));
        if (want(sections, "busy")) {
            const bench::BusyDisk disk(root.path().toStdString());
            addWindows(floorBusy, spawn({floorBin, "--steps", std::to_string(floorSteps)}));
        }
        for (size_t i = 0; i < sizes.size(); ++i) {
            const Size &s = sizes[i];
            if (s.days < 365) continue;
            Long &l = longs[i];
            if (want(sections, "days")) {
                const Run run = spawn({app, s.dir, "--frames", std::to_string(changes), s.meals});
                if (run.frames.size() != size_t(changes)) std::fprintf(stderr, "%s: a day-change run failed\n", s.name);
                const auto [nearMs, nearCpu] = pickFrames(run, [&](size_t k) { return k >= 2 && bench::tagged(run, k, "near"); });
                const auto [farMs, farCpu] = pickFrames(run, [&](size_t k) { return bench::tagged(run, k, "far"); });
                const auto [firstMs, firstCpu] = pickFrames(run, [](size_t k) { return k < 2; });
                l.near.add(nearMs, nearCpu);
                l.far.add(farMs, farCpu);
                l.first.add(firstMs, firstCpu);
            }
            if (want(sections, "history")) {
                const Run run = spawn({app, s.dir, "--history-steps", s.meals});
                if (!run.ok) std::fprintf(stderr, "%s: a history run failed\n", s.name);
                const auto [loadMs, loadCpu] = pickFrames(run, [&](size_t k) { return !bench::tagged(run, k, "after"); });
                const auto [afterMs, afterCpu] = pickFrames(run, [&](size_t k) { return bench::tagged(run, k, "after"); });
                l.load.add(loadMs, loadCpu);
                l.after.add(afterMs, afterCpu);
            }
            for (const bool busy : {false, true}) {
                if (!want(sections, busy ? "busy" : "meal")) continue;
                // On a copy, so that the meals logged stay out of the other runs.
                const std::string copy = s.dir + "-meal";
                std::filesystem::remove_all(copy);
                std::filesystem::copy(s.dir, copy, std::filesystem::copy_options::recursive);
                std::optional<bench::BusyDisk> disk;
                if (busy) disk.emplace(root.path().toStdString());
                const Run run = spawn({app, copy, "--log-meal", std::to_string(mealsLogged), s.meals});
                if (!run.ok) std::fprintf(stderr, "%s: a meal-log run failed\n", s.name);
                addWindows(busy ? l.mealBusy : l.meal, run);
            }
        }
    }

    std::printf("runs %d, median [min..max] over runs\n", runs);
    if (start) {
        const double floorMs = median(floorReady), floorMb = median(floorPeak);
        std::printf("start-up to the signed-out first frame: wall %s ms (%.2fx floor %s), cpu %s ms (%.2fx floor %s)\n",
                    spread(startUp).c_str(), median(startUp) / floorMs, spread(floorReady).c_str(),
                    spread(startUpCpu).c_str(), median(startUpCpu) / median(floorCpu), spread(floorCpu).c_str());
        const double emptyMs = median(sizes[0].ready);
        for (const Size &s : sizes)
            std::printf("home start %-8s %s ms  %.2fx empty  %.2fx floor   cpu %s ms\n", s.name, spread(s.ready).c_str(),
                        median(s.ready) / emptyMs, median(s.ready) / floorMs, spread(s.cpu).c_str());
        std::printf("peak memory floor    %s MB\n", spread(floorPeak).c_str());
        for (const Size &s : sizes) {
            std::printf("peak memory %-8s %s MB  %.2fx floor", s.name, spread(s.peak).c_str(), median(s.peak) / floorMb);
            if (!s.runnerPeak.empty())
                std::printf("   runner %s MB  %.2fx floor", spread(s.runnerPeak).c_str(), median(s.runnerPeak) / floorMb);
            std::printf("\n");
        }
    }
    if (want(sections, "days")) {
        std::printf("day changes, to the frame that shows the day (run medians; n, p95, max and over over all changes)\n");
        floorFrames.print("floor (text change)");
        for (size_t i = 0; i < sizes.size(); ++i) {
            if (sizes[i].days < 365) continue;
            const std::string name = sizes[i].name;
            longs[i].first.print((name + " first two").c_str());
            longs[i].near.print((name + " 1-29 back").c_str());
            longs[i].far.print((name + " 31-59 back").c_str());
        }
    }
    if (want(sections, "history")) {
        std::printf("history load, every UI-thread step (per run)\n");
        for (size_t i = 0; i < sizes.size(); ++i) {
            if (sizes[i].days < 365) continue;
            const std::string name = sizes[i].name;
            longs[i].load.print((name + " to held").c_str());
            longs[i].after.print((name + " 3 s after").c_str());
        }
    }
    if (want(sections, "meal")) {
        std::printf("a meal logged and the 3 s after it, every UI-thread step (per meal)\n");
        floorAfter.print("floor (text change)");
        for (size_t i = 0; i < sizes.size(); ++i)
            if (sizes[i].days >= 365) longs[i].meal.print(sizes[i].name);
    }
    if (want(sections, "busy")) {
        std::printf("the same on a busy disk\n");
        floorBusy.print("floor (text change)");
        for (size_t i = 0; i < sizes.size(); ++i)
            if (sizes[i].days >= 365) longs[i].mealBusy.print(sizes[i].name);
    }
    return 0;
}
