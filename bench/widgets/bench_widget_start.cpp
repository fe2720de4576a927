// The widget program's host window started to its first frame, beside the
// floor (bench_widget_floor: the same kind of window with one Text in the
// widgets' font, started and stopped the same way), runs alternating: wall
// time to the first frame, CPU time of the whole run and peak memory,
// median [min..max] and the ratio of the medians. The data folder is one the
// app has filled (a signed-in day with meals and water), so the widgets draw
// real entries. A second host program (an earlier build, say) runs in the
// same rounds, so the two are compared under the same load.
//
//   bench_widget_start [RUNS] [OTHER_HOST]
#include "support/Spawn.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

struct Samples {
    std::vector<double> ms, cpu, mb;
    void add(const bench::Run &r)
    {
        ms.push_back(r.readyMs);
        cpu.push_back(r.cpuMs);
        mb.push_back(r.peakMb);
    }
};

void print(const char *name, const Samples &s, const Samples &floor)
{
    std::printf("%-6s first frame %s ms (%.2fx), cpu %s ms (%.2fx), peak %s MB (%.2fx)\n", name, bench::spread(s.ms).c_str(),
                bench::median(s.ms) / bench::median(floor.ms), bench::spread(s.cpu).c_str(),
                bench::median(s.cpu) / bench::median(floor.cpu), bench::spread(s.mb).c_str(),
                bench::median(s.mb) / bench::median(floor.mb));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 21;
    const std::string other = argc > 2 ? argv[2] : "";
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
    Samples host, otherHost, floor;
    std::vector<double> ratioMs;
    for (int i = 0; i < runs; ++i) {
        const bench::Run h = bench::spawn({WIDGET_BIN, "--data-dir", data, "--exit-on-first-frame"});
        const bench::Run o = other.empty() ? bench::Run{} : bench::spawn({other, "--data-dir", data, "--exit-on-first-frame"});
        const bench::Run f = bench::spawn({FLOOR_BIN});
        if (h.readyMs < 0 || f.readyMs < 0 || (!other.empty() && o.readyMs < 0)) {
            std::fprintf(stderr, "a run did not reach its first frame\n");
            return 1;
        }
        host.add(h);
        if (!other.empty()) otherHost.add(o);
        floor.add(f);
        ratioMs.push_back(h.readyMs / f.readyMs);
    }
    std::printf("runs %d, median [min..max] (ratio of the medians to the floor's; goal 1.30x)\n", runs);
    print("host", host, floor);
    if (!other.empty()) print("other", otherHost, floor);
    print("floor", floor, floor);
    std::printf("host/floor first-frame ratios per round %s\n", bench::spread(ratioMs, "%.2f").c_str());
    return 0;
}
