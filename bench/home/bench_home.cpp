// The home screen on a growing food log, each figure beside its floor (a
// minimal Qt Quick window with one text, started, drawn and stopped like the
// app) from the same run, runs alternating:
//   start-up       to the signed-out first frame, against the floor
//   home start     to the first frame of the home screen with its data, for
//                  an empty account, 1 month, 1 year and 3 years of a log of
//                  4 meals and 4 waters a day, against the empty account
//   peak memory    of those processes (started, the whole history held and
//                  drawn, settled, stopped), against the floor; and of the
//                  real runner on the same folders, drawn once at rest with
//                  the history held (its screenshot mode)
//   day changes    60 changes of the selected day: median and worst frame
//   history load   every event the UI thread dispatches while the whole
//                  history loads after the first frame and for 3 s after it
//                  is held: count, median and longest UI-thread CPU, longest
//                  wall and how many over a frame (16.7 ms of CPU); how many
//                  were frame-clock ticks (animations, frame requests),
//                  which come with the wait, not with the work
//
//   bench_home [RUNS]
#include "LogGenerator.h"
#include "support/Spawn.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>


namespace {

using bench::median;
using bench::Run;
using bench::spawn;

struct Size {
    const char *name;
    int days;
    std::string dir;
    std::vector<double> ready, peak, runnerPeak;
    std::string meals; // how many meals the log holds, for the app to wait for
};

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    const int changes = 60;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QUICK_BACKEND", "software", 1);
    QTemporaryDir root;
    const std::string nalvo = NALVO_BIN, app = HOME_APP_BIN, floorBin = MINIMAL_BIN;

    std::vector<Size> sizes = {{"empty", 0, {}, {}, {}, {}, {}}, {"1 month", 30, {}, {}, {}, {}, {}},
                               {"1 year", 365, {}, {}, {}, {}, {}}, {"3 years", 1095, {}, {}, {}, {}, {}}};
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
    std::vector<double> floorReady, floorPeak, startUp;
    for (int r = 0; r < runs; ++r) {
        const Run f = spawn({floorBin, "500"});
        const Run so = spawn({nalvo, "--data-dir", signedOut, "--exit-on-first-frame"});
        if (f.readyMs < 0 || so.readyMs < 0) return 1;
        floorReady.push_back(f.readyMs);
        floorPeak.push_back(f.peakMb);
        startUp.push_back(so.readyMs);
        for (Size &s : sizes) {
            const Run a = spawn({app, s.dir, "500", s.meals});
            if (a.readyMs < 0) {
                std::fprintf(stderr, "%s did not reach the home screen\n", s.name);
                return 1;
            }
            s.ready.push_back(a.readyMs);
            s.peak.push_back(a.peakMb);
            const Run shot = spawn({nalvo, "--data-dir", s.dir, "--screenshot", shotFile}, {"wrote"});
            if (shot.readyMs < 0) {
                std::fprintf(stderr, "the runner did not settle on %s\n", s.name);
                return 1;
            }
            s.runnerPeak.push_back(shot.peakMb);
        }
    }

    const double floorMs = median(floorReady), floorMb = median(floorPeak);
    std::printf("runs %d (medians)\n", runs);
    std::printf("start-up to the signed-out first frame: %.1f ms, floor %.1f ms, %.2fx (goal 1.30x)\n",
                median(startUp), floorMs, median(startUp) / floorMs);
    const double emptyMs = median(sizes[0].ready);
    for (const Size &s : sizes)
        std::printf("home start %-8s %7.1f ms  %.2fx empty  %.2fx floor\n", s.name, median(s.ready),
                    median(s.ready) / emptyMs, median(s.ready) / floorMs);
    std::printf("peak memory floor    %6.1f MB\n", floorMb);
    for (const Size &s : sizes)
        std::printf("peak memory %-8s %6.1f MB  %.2fx floor   runner %6.1f MB  %.2fx floor\n", s.name,
                    median(s.peak), median(s.peak) / floorMb, median(s.runnerPeak), median(s.runnerPeak) / floorMb);

    const auto frames = [&](const char *name, const Run &run) {
        std::vector<double> v = run.frames;
        const long over = std::count_if(v.begin(), v.end(), [](double ms) { return ms > 16.7; });
        std::printf("day changes %-8s %zu frames: median %.1f ms, worst %.1f ms, %ld over 16.7 ms\n", name, v.size(),
                    median(v), v.empty() ? 0 : *std::max_element(v.begin(), v.end()), over);
    };
    frames("floor", spawn({floorBin, "--frames", std::to_string(changes)}));
    for (const Size &s : sizes)
        if (s.days >= 365) frames(s.name, spawn({app, s.dir, "--frames", std::to_string(changes), s.meals}));
    for (const Size &s : sizes) {
        if (s.days < 365) continue;
        const Run run = spawn({app, s.dir, "--history-steps", s.meals});
        std::vector<double> v = run.frames;
        const long over = std::count_if(v.begin(), v.end(), [](double ms) { return ms > 16.7; });
        double wall = 0; // "frame CPU wall WALL"
        for (const std::string &line : run.lines)
            if (const size_t at = line.find(" wall "); line.rfind("frame ", 0) == 0 && at != std::string::npos)
                wall = std::max(wall, std::atof(line.c_str() + at + 6));
        std::printf("history load %-8s %zu steps (%zu of them frame-clock ticks): UI-thread CPU median %.2f ms, longest "
                    "%.1f ms (wall %.1f ms), %ld over 16.7 ms\n",
                    s.name, v.size(), size_t(run.ticks), median(v), v.empty() ? 0 : *std::max_element(v.begin(), v.end()),
                    wall, over);
    }
    return 0;
}
