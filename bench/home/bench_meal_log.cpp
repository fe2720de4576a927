// Logging a meal and the 3 s after it, step by step: every event the UI
// thread dispatches, timed by its CPU clock (wall beside), at 1 and 3 years
// of history, beside the floor (meal_log_floor: the least Qt Quick program
// changing a text and writing the widget feed's files). And the history
// load's steps, up to 3 s after the history is held. Each on a quiet disk and
// on a busy one (a loop writing and syncing a file on the same filesystem),
// runs interleaved. Per program and disk: the worst step of each run (median
// [min..max] over the runs), and the steps over a frame (16.7 ms) in all runs.
//   bench_meal_log [RUNS]
// MEAL_APP=path runs another build of the app program (a copy kept from
// before a change, with its libApp.so beside it) interleaved with this one.
#include "LogGenerator.h"
#include "support/Spawn.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::Run;
using bench::spawn;
using bench::spread;

constexpr double kFrameMs = 16.7;

// A loop rewriting and syncing 32 MB in `dir`, on every core but the
// benchmark's, until stopped.
pid_t startBusyDisk(const std::string &dir)
{
    const pid_t pid = fork();
    if (pid != 0) return pid;
    cpu_set_t all;
    CPU_ZERO(&all);
    for (long c = 0, n = sysconf(_SC_NPROCESSORS_ONLN); c < n; ++c) CPU_SET(c, &all);
    sched_setaffinity(0, sizeof all, &all);
    const int fd = open((dir + "/busy-disk").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) _exit(1);
    std::vector<char> block(4 << 20, 'x');
    for (unsigned round = 0;; ++round) {
        lseek(fd, 0, SEEK_SET);
        for (int k = 0; k < 8; ++k) {
            block[0] = char(round);
            if (write(fd, block.data(), block.size()) < 0) _exit(1);
        }
        fdatasync(fd);
    }
}

void stopBusyDisk(pid_t pid)
{
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

struct Figures {
    std::vector<double> worstCpu, worstWall, steps;
    long overCpu = 0, overWall = 0, runs = 0;
    double overCpuMs = 0; // the steps over a frame, their CPU
};

// The wall figure of a "frame CPU wall WALL" line.
double wallOf(const std::string &line)
{
    const size_t at = line.find(" wall ");
    return at == std::string::npos ? 0 : std::atof(line.c_str() + at + 6);
}

bool take(Figures &f, const Run &run)
{
    if (!run.ok || run.frames.empty()) return false;
    std::vector<double> walls;
    for (const std::string &line : run.lines)
        if (line.rfind("frame ", 0) == 0) walls.push_back(wallOf(line));
    ++f.runs;
    f.steps.push_back(double(run.frames.size()));
    f.worstCpu.push_back(*std::max_element(run.frames.begin(), run.frames.end()));
    f.worstWall.push_back(walls.empty() ? 0 : *std::max_element(walls.begin(), walls.end()));
    for (double ms : run.frames)
        if (ms > kFrameMs) {
            ++f.overCpu;
            f.overCpuMs += ms;
        }
    f.overWall += std::count_if(walls.begin(), walls.end(), [](double ms) { return ms > kFrameMs; });
    return true;
}

void print(const char *what, const std::string &name, const Figures &f)
{
    std::printf("%-13s %-22s runs %ld  steps %s  worst step CPU %s ms  wall %s ms  over %.1f ms: CPU %ld, wall %ld\n",
                what, name.c_str(), f.runs, spread(f.steps, "%.0f").c_str(), spread(f.worstCpu, "%.2f").c_str(),
                spread(f.worstWall, "%.2f").c_str(), kFrameMs, f.overCpu, f.overWall);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QUICK_BACKEND", "software", 1);
    setenv("QT_QPA_UPDATE_IDLE_TIME", "0", 1);
    QTemporaryDir root;
    const std::string nalvo = NALVO_BIN, app = HOME_APP_BIN, floorBin = FLOOR_BIN;
    const char *otherApp = std::getenv("MEAL_APP");
    std::string otherLib;
    if (otherApp) otherLib = std::string(otherApp).substr(0, std::string(otherApp).rfind('/'));

    struct Size {
        const char *name;
        int days;
        std::string dir, meals;
    };
    std::vector<Size> sizes = {{"1 year", 365, {}, {}}, {"3 years", 1095, {}, {}}};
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
    const std::string floorDir = root.path().toStdString();

    std::map<std::string, Figures> meal, history; // by "disk program"
    for (int r = 0; r < runs; ++r) {
        for (const bool busy : {false, true}) {
            const std::string disk = busy ? "busy " : "quiet ";
            const pid_t loop = busy ? startBusyDisk(root.path().toStdString()) : 0;
            if (busy) usleep(500 * 1000); // the disk's queue filled
            bool ok = take(meal[disk + "floor"], spawn({floorBin, floorDir}));
            for (const Size &s : sizes) {
                ok = take(meal[disk + s.name], spawn({app, s.dir, "--meal-steps", s.meals})) && ok;
                ok = take(history[disk + s.name], spawn({app, s.dir, "--history-steps", s.meals})) && ok;
                if (!otherApp) continue;
                const std::string before = disk + s.name + " (other)";
                ok = take(meal[before], spawn({otherApp, s.dir, "--meal-steps", s.meals}, {}, otherLib.c_str())) && ok;
                ok = take(history[before], spawn({otherApp, s.dir, "--history-steps", s.meals}, {}, otherLib.c_str()))
                     && ok;
            }
            if (busy) stopBusyDisk(loop);
            if (!ok) {
                std::fprintf(stderr, "a run failed\n");
                return 1;
            }
        }
    }

    std::printf("runs %d, interleaved; UI-thread steps: the CPU of each (thread CPU time), wall beside\n", runs);
    std::vector<std::string> names = {"1 year", "3 years"};
    if (otherApp) names = {"1 year (other)", "1 year", "3 years (other)", "3 years"};
    for (const char *disk : {"quiet ", "busy "}) {
        print("meal log", std::string(disk) + "floor", meal[std::string(disk) + "floor"]);
        for (const std::string &name : names) print("meal log", disk + name, meal[disk + name]);
        for (const std::string &name : names) print("history load", disk + name, history[disk + name]);
    }
    return 0;
}
