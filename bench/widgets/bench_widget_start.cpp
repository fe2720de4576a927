// The widget program's host window started to its first frame, beside the
// floor (bench_widget_floor: the same kind of window with one Text in the
// widgets' font, started and stopped the same way), runs alternating: wall time to the first frame and peak memory,
// median [min..max] and the ratio of the medians. The data folder is one the
// app has filled (a signed-in day with meals and water), so the widgets draw
// real entries.
//
//   bench_widget_start [RUNS]
#include "support/Spawn.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QUICK_BACKEND", "software", 1);
    QTemporaryDir dir;
    const std::string data = dir.path().toStdString();
    const std::string shot = (dir.path() + QStringLiteral("/home.png")).toStdString();
    // The app writes the shared store the widgets read.
    if (bench::spawn({NALVO_BIN, "--data-dir", data, "--scenario", SCENARIO, "--screenshot", shot}, {"wrote"}).readyMs < 0 &&
        !QDir(dir.path()).exists(QStringLiteral("home.png"))) {
        std::fprintf(stderr, "the app could not prepare the data folder\n");
        return 1;
    }
    std::vector<double> hostMs, hostMb, floorMs, floorMb, ratioMs, ratioMb;
    for (int i = 0; i < runs; ++i) {
        const bench::Run h = bench::spawn({WIDGET_BIN, "--data-dir", data, "--exit-on-first-frame"});
        const bench::Run f = bench::spawn({FLOOR_BIN});
        if (h.readyMs < 0 || f.readyMs < 0) {
            std::fprintf(stderr, "a run did not reach its first frame\n");
            return 1;
        }
        hostMs.push_back(h.readyMs);
        hostMb.push_back(h.peakMb);
        floorMs.push_back(f.readyMs);
        floorMb.push_back(f.peakMb);
        ratioMs.push_back(h.readyMs / f.readyMs);
        ratioMb.push_back(h.peakMb / f.peakMb);
    }
    std::printf("runs %d, median [min..max]\n", runs);
    std::printf("first frame  host %s ms, floor %s ms, ratio of medians %.2fx, pair ratios %s (goal 1.30x)\n",
                bench::spread(hostMs).c_str(), bench::spread(floorMs).c_str(), bench::median(hostMs) / bench::median(floorMs),
                bench::spread(ratioMs, "%.2f").c_str());
    std::printf("peak memory  host %s MB, floor %s MB, ratio of medians %.2fx, pair ratios %s (goal 1.30x)\n",
                bench::spread(hostMb).c_str(), bench::spread(floorMb).c_str(), bench::median(hostMb) / bench::median(floorMb),
                bench::spread(ratioMb, "%.2f").c_str());
    return 0;
}
