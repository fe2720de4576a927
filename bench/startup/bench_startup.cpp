// Launch to the first frame of the signed-out state, the app beside a
// minimal Qt Quick window (the least Qt Quick program), runs alternating in
// one process: wall time to the first frame and CPU time of the whole run
// (exit included), median [min..max] and the ratio of the medians.
//   bench_startup [RUNS]                     (RUNS 31)
//   e.g.  uptime; taskset -c 5 build/bench/startup/bench_startup 31
#include "support/Spawn.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 31;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QUICK_BACKEND", "software", 1);
    // An installed app started again while signed out: the data folder is
    // made by one run first, as on a device that has opened the app before.
    QTemporaryDir dir;
    const std::string data = dir.path().toStdString();
    if (bench::spawn({NALVO_BIN, "--data-dir", data, "--exit-on-first-frame"}).readyMs < 0) {
        std::fprintf(stderr, "the first run did not reach its first frame\n");
        return 1;
    }
    std::vector<double> appMs, appCpu, floorMs, floorCpu;
    for (int i = 0; i < runs; ++i) {
        const bench::Run a = bench::spawn({NALVO_BIN, "--data-dir", data, "--exit-on-first-frame"});
        const bench::Run f = bench::spawn({MINIMAL_BIN});
        if (a.readyMs < 0 || f.readyMs < 0) {
            std::fprintf(stderr, "a run did not reach its first frame\n");
            return 1;
        }
        appMs.push_back(a.readyMs);
        appCpu.push_back(a.cpuMs);
        floorMs.push_back(f.readyMs);
        floorCpu.push_back(f.cpuMs);
    }
    std::printf("runs %d, median [min..max]\n", runs);
    std::printf("app    first frame %s ms, cpu %s ms\n", bench::spread(appMs).c_str(), bench::spread(appCpu).c_str());
    std::printf("floor  first frame %s ms, cpu %s ms\n", bench::spread(floorMs).c_str(), bench::spread(floorCpu).c_str());
    std::printf("ratio  wall %.2f, cpu %.2f (limit 1.50)\n", bench::median(appMs) / bench::median(floorMs),
                bench::median(appCpu) / bench::median(floorCpu));
    return 0;
}
