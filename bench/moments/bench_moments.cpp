// The Moments tab visited and left on a 1- and a 3-year log (4 meals a day,
// a third of them from the camera), beside the floor (a bare tab switch
// between a page with one text and a page with a plain ListView of as many
// rows as the Moments list has day sections, of the same height), runs
// alternating app and floor. A visit is a tap on the tab, by mouse events, to
// the frame that shows its page and the second after it (TabVisits.h):
//   moments   the Moments tab tapped on the home screen
//   home      Home tapped on the Moments tab (shown: its meal groups open
//             at the height they rest at)
//   coach     the coach tab tapped on the home screen, once a run before the
//             Moments visits (its first visit: what the tab needs is started)
// Per visit: the longest UI-thread step (wall and CPU), the steps over a
// frame (16.7 ms, wall and CPU), and the tap to the frame that shows the page
// (wall, CPU). Printed as median [min..max] over all visits of all runs (the
// first visit of each run also apart), with the total count of steps over
// 16.7 ms. Frames are drawn as soon as asked for (QT_QPA_UPDATE_IDLE_TIME=0).
//   bench_moments [RUNS [VISITS [busy]]]    RUNS default 3, VISITS default 8;
//                                           busy: on a busy disk (BusyDisk.h)
//   e.g.  uptime; taskset -c 6 build/bench/moments/bench_moments 5 8
// MOMENTS_APP=path runs another build of bench_moments_app (a copy kept from
// before a change, its libApp.so beside it) interleaved with this one.
// MOMENTS_DIR=path prepares the data folders there once and keeps them.
#include "home/LogGenerator.h"
#include "support/BusyDisk.h"
#include "support/Spawn.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using bench::spread;

// Per visit, over the visits gathered.
struct Visits {
    std::vector<double> longest, longestCpu, overWall, overCpu, shown, shownCpu;
    void add(const Visits &o)
    {
        for (auto [to, from] : {std::pair{&longest, &o.longest}, {&longestCpu, &o.longestCpu}, {&overWall, &o.overWall},
                                {&overCpu, &o.overCpu}, {&shown, &o.shown}, {&shownCpu, &o.shownCpu}})
            to->insert(to->end(), from->begin(), from->end());
    }
    void print(const std::string &name) const
    {
        const auto total = [](const std::vector<double> &v) { return long(std::accumulate(v.begin(), v.end(), 0.0)); };
        std::printf("  %-28s n %3zu  longest step wall %s  cpu %s ms   over 16.7 wall %s (total %ld)  cpu %s (total "
                    "%ld)   shown %s ms, cpu %s\n",
                    name.c_str(), longest.size(), spread(longest).c_str(), spread(longestCpu).c_str(),
                    spread(overWall, "%.0f").c_str(), total(overWall), spread(overCpu, "%.0f").c_str(), total(overCpu),
                    spread(shown).c_str(), spread(shownCpu).c_str());
    }
};

// A run's visits by page, and its first visit of each apart.
struct RunVisits {
    std::map<std::string, Visits> all, first;
    int rows = 0, height = 0;
};

RunVisits parse(const bench::Run &run)
{
    RunVisits out;
    std::string page;
    std::vector<double> wall, cpu;
    std::map<std::string, int> seen;
    const auto close = [&] {
        if (page.empty()) return;
        const auto over = [](const std::vector<double> &v) {
            return double(std::count_if(v.begin(), v.end(), [](double ms) { return ms > 16.7; }));
        };
        const auto maxOf = [](const std::vector<double> &v) { return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()); };
        for (Visits *v : {&out.all[page], seen[page] == 0 ? &out.first[page] : nullptr}) {
            if (!v) continue;
            v->longest.push_back(maxOf(wall));
            v->longestCpu.push_back(maxOf(cpu));
            v->overWall.push_back(over(wall));
            v->overCpu.push_back(over(cpu));
        }
        ++seen[page];
        wall.clear();
        cpu.clear();
    };
    for (const std::string &line : run.lines) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "window") {
            close();
            words >> page;
        } else if (word == "frame") {
            double ms = 0, c = 0;
            std::string cpuWord;
            words >> ms >> cpuWord >> c;
            wall.push_back(ms);
            cpu.push_back(c);
        } else if (word == "shown") {
            std::string name;
            double ms = 0, c = 0;
            words >> name >> ms >> c;
            for (Visits *v : {&out.all[name], seen[name] == 0 ? &out.first[name] : nullptr})
                if (v) v->shown.push_back(ms), v->shownCpu.push_back(c);
        } else if (word == "rows") {
            words >> out.rows >> out.height;
        }
    }
    close();
    return out;
}

struct Size {
    const char *name;
    int days;
    std::string dir, meals;
    int rows = 0, height = 0;
    RunVisits app, other, floor;
};

void keep(RunVisits &into, const RunVisits &run)
{
    for (const auto &[page, v] : run.all) into.all[page].add(v);
    for (const auto &[page, v] : run.first) into.first[page].add(v);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::string visits = argc > 2 ? argv[2] : "8";
    const bool busy = argc > 3 && std::string(argv[3]) == "busy";
    bench::drawSpawnedOffscreen();
    const std::string nalvo = NALVO_BIN, app = MOMENTS_APP_BIN, floorBin = MOMENTS_FLOOR_BIN;
    std::string otherLib;
    const char *otherApp = bench::otherBuild("MOMENTS_APP", &otherLib);
    QTemporaryDir temporary;
    const QString kept = qEnvironmentVariable("MOMENTS_DIR");
    const QDir root(kept.isEmpty() ? temporary.path() : kept);
    if (!root.mkpath(QStringLiteral("."))) return 1;

    std::vector<Size> sizes = {{"1 year", 365, {}, {}}, {"3 years", 3 * 365, {}, {}}};
    for (Size &s : sizes) {
        s.dir = root.filePath(QString::number(s.days)).toStdString();
        s.meals = std::to_string(4 * s.days);
        const QString ready = root.filePath(QString::number(s.days) + QStringLiteral(".ready"));
        if (!kept.isEmpty() && QFile::exists(ready)) continue;
        const QString file = root.filePath(QString::number(s.days) + QStringLiteral(".json"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return 1;
        out.write(QJsonDocument(benchlog::scenario(s.days, QDate::currentDate())).toJson(QJsonDocument::Compact));
        out.close();
        if (bench::spawn({nalvo, "--data-dir", s.dir, "--scenario", file.toStdString(), "--exit-on-first-frame"}).readyMs < 0) {
            std::fprintf(stderr, "could not prepare %s\n", s.name);
            return 1;
        }
        bench::spawn({app, s.dir, "0", s.meals}); // the first start after the writes does work of its own
        QFile(ready).open(QIODevice::WriteOnly);
    }

    std::optional<bench::BusyDisk> disk;
    if (busy) disk.emplace(root.path().toStdString());
    for (int r = 0; r < runs; ++r)
        for (Size &s : sizes) {
            const bench::Run a = bench::spawn({app, s.dir, visits, s.meals}, {"app-ready"});
            if (!a.ok) std::fprintf(stderr, "%s: the app run failed\n", s.name);
            const RunVisits av = parse(a);
            keep(s.app, av);
            if (av.rows) s.rows = av.rows, s.height = av.height;
            if (otherApp) {
                const bench::Run o = bench::spawn({otherApp, s.dir, visits, s.meals}, {"app-ready"}, otherLib.c_str());
                if (!o.ok) std::fprintf(stderr, "%s: the other app's run failed\n", s.name);
                keep(s.other, parse(o));
            }
            const bench::Run f = bench::spawn({floorBin, std::to_string(s.rows), std::to_string(s.height), visits}, {"app-ready"});
            if (!f.ok) std::fprintf(stderr, "%s: the floor run failed\n", s.name);
            keep(s.floor, parse(f));
        }

    std::printf("%d runs of %s visits%s; per visit, median [min..max]\n", runs, visits.c_str(), busy ? ", busy disk" : "");
    for (Size &s : sizes) {
        std::printf("%s (%s meals; Moments list %d day sections of %d px)\n", s.name, s.meals.c_str(), s.rows, s.height);
        for (const char *page : {"moments", "home"}) {
            const std::string p = page;
            s.app.all[p].print(p);
            s.app.first[p].print(p + " first of a run");
            if (otherApp) {
                s.other.all[p].print(p + " (other)");
                s.other.first[p].print(p + " first of a run (other)");
            }
            s.floor.all[p].print(p + " floor");
        }
        // The coach tab, once a run before the Moments visits; its floor is
        // the floor's switch to a page of one text.
        s.app.first["coach"].print("coach first of a run");
        if (otherApp) s.other.first["coach"].print("coach first of a run (other)");
        s.floor.all["home"].print("coach floor (a bare page switch)");
    }
    return 0;
}
