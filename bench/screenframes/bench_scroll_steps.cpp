// The plans tab on two 24-week plans of the catalogue's exercises (pictures
// included, twelve weeks logged) and the Moments tab's own meals on a 3-year
// log, scrolled step by step (120 px a step, ScrollSteps.h), beside the floor
// (a bare ListView of as many plain Text rows of the same height), runs
// alternating app and floor:
//   first    the tab opened to its first frame with its rows
//   scroll   a step to the frame that shows the list moved, from the top down
//   ahead    (plans) the same from today's card down, through the days to
//            come, open with their exercises (the floor's figure beside it is
//            its scroll)
// each as wall (NAME) and UI-thread CPU (NAME-cpu) over the same span, frames
// drawn as soon as asked for; for the steps also NAME-longest (the longest
// UI-thread event from a step to the next: rows made ahead between frames
// count there) and per run NAME-total (the UI thread's CPU over all the steps
// and between them). Prints per figure the median, p95, max, how many are
// over 16.7 ms and the ratio of the medians to the floor's.
//   bench_scroll_steps [RUNS [STEPS [SCREENS]]]    SCREENS: plans,timeline
//   e.g.  uptime; taskset -c 6 build/bench/screenframes/bench_scroll_steps 5 40
// SCREEN_APP=path runs another build of bench_scroll_app (a copy kept from
// before a change, its libApp.so beside it) interleaved with this one.
// SCROLL_STEPS_DIR=path prepares the data folders there once and keeps them.
#include "home/LogGenerator.h"
#include "PlansScenario.h"
#include "support/Spawn.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Two plans of 24 weeks of six of the catalogue's exercises a day (their
// pictures included), the first twelve weeks of the first logged.
QJsonObject plansScenario()
{
    static const char *const catalogue[] = {
        "back-squat",  "barbell-bench-press", "barbell-row",       "deadlift",         "dumbbell-curl",
        "dumbbell-shoulder-press", "goblet-squat", "hammer-curl",  "incline-dumbbell-press", "lat-pulldown",
        "lateral-raise", "leg-press",         "overhead-press",    "pull-up",          "push-up",
        "romanian-deadlift", "seated-cable-row", "triceps-pushdown", "walking-lunge"};
    // Six different ones a day.
    return screenbench::plansScenario(
        [](int dow, int i) { return QString::fromLatin1(catalogue[(dow * 5 + i * 3) % std::size(catalogue)]); });
}

// Three years of four meals a day, a third of them from the camera.
constexpr int kLogDays = 3 * 365;
QJsonObject timelineScenario() { return benchlog::scenario(kLogDays, QDate::currentDate()); }

// A program's "NAME MS" lines and its "rows N HEIGHT" line.
struct Output {
    bool ok = false;
    std::map<std::string, std::vector<double>> figures;
    int rows = 0, height = 0;
};

Output run(const std::vector<std::string> &args, const char *libraryPath = nullptr)
{
    Output out;
    const bench::Run r = bench::spawn(args, {}, libraryPath);
    out.ok = r.ok;
    for (const std::string &text : r.lines) {
        const QStringList words = QString::fromStdString(text).split(QLatin1Char(' '));
        if (words.size() == 3 && words[0] == QLatin1String("rows")) {
            out.rows = words[1].toInt();
            out.height = words[2].toInt();
        } else if (words.size() == 2 && words[0] != QLatin1String("app-ready")) {
            out.figures[words[0].toStdString()].push_back(words[1].toDouble());
        }
    }
    return out;
}

struct Stats {
    double median = 0, p95 = 0, max = 0;
    int over = 0;
    size_t n = 0;
};

Stats stats(std::vector<double> v)
{
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.n = v.size();
    s.median = v[v.size() / 2];
    s.p95 = v[std::min(v.size() - 1, size_t(0.95 * double(v.size())))];
    s.max = v.back();
    s.over = int(std::count_if(v.begin(), v.end(), [](double ms) { return ms > 16.7; }));
    return s;
}

void print(const std::string &name, const std::vector<double> &v, const std::vector<double> &floorV)
{
    const Stats s = stats(v), f = stats(floorV);
    std::printf("  %-22s n %4zu  median %8.2f  p95 %8.2f  max %8.2f  over16.7 %4d   floor median %7.2f p95 %7.2f"
                "  ratio %6.1f\n",
                name.c_str(), s.n, s.median, s.p95, s.max, s.over, f.median, f.p95,
                f.median > 0 ? s.median / f.median : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::string steps = argc > 2 ? argv[2] : "40";
    const QStringList chosen = QString::fromLocal8Bit(argc > 3 ? argv[3] : "plans,timeline").split(QLatin1Char(','));
    bench::drawSpawnedOffscreen();
    const std::string nalvo = NALVO_BIN, app = SCROLL_APP_BIN, floorBin = SCROLL_FLOOR_BIN;
    std::string otherLib;
    const char *otherApp = bench::otherBuild("SCREEN_APP", &otherLib);
    QTemporaryDir temporary;
    const QString kept = qEnvironmentVariable("SCROLL_STEPS_DIR");
    const QDir root(kept.isEmpty() ? temporary.path() : kept);
    if (!root.mkpath(QStringLiteral("."))) return 1;

    struct Screen {
        const char *name;
        QJsonObject (*make)();
        std::string dir;
        std::map<std::string, std::vector<double>> app, other, floor;
        int rows = 0, height = 0;
    };
    std::vector<Screen> screens;
    if (chosen.contains(QStringLiteral("plans"))) screens.push_back({"plans", plansScenario, {}, {}, {}, {}});
    if (chosen.contains(QStringLiteral("timeline"))) screens.push_back({"timeline", timelineScenario, {}, {}, {}, {}});
    const std::string meals = std::to_string(4 * kLogDays);
    const auto appArgs = [&](const std::string &program, const Screen &s, const std::string &count) {
        std::vector<std::string> args = {program, s.dir, s.name, count};
        if (std::string(s.name) == "timeline") args.push_back(meals);
        return args;
    };

    for (Screen &s : screens) {
        s.dir = root.filePath(QString::fromLatin1(s.name)).toStdString();
        const QString ready = root.filePath(QString::fromLatin1(s.name) + QStringLiteral(".ready"));
        if (!kept.isEmpty() && QFile::exists(ready)) continue;
        const QString file = root.filePath(QString::fromLatin1(s.name) + QStringLiteral(".json"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return 1;
        out.write(QJsonDocument(s.make()).toJson(QJsonDocument::Compact));
        out.close();
        if (bench::spawn({nalvo, "--data-dir", s.dir, "--scenario", file.toStdString(), "--exit-on-first-frame"}).readyMs < 0) {
            std::fprintf(stderr, "could not prepare %s\n", s.name);
            return 1;
        }
        run(appArgs(app, s, "0")); // the first start after the writes does work of its own
        QFile(ready).open(QIODevice::WriteOnly);
    }

    const auto keep = [](std::map<std::string, std::vector<double>> &into, const Output &o) {
        for (const auto &[name, v] : o.figures) into[name].insert(into[name].end(), v.begin(), v.end());
    };
    for (int r = 0; r < runs; ++r)
        for (Screen &s : screens) {
            const Output a = run(appArgs(app, s, steps));
            if (!a.ok) std::fprintf(stderr, "%s: the app run failed\n", s.name);
            keep(s.app, a);
            if (a.rows) s.rows = a.rows, s.height = a.height;
            if (otherApp) {
                const Output o = run(appArgs(otherApp, s, steps), otherLib.c_str());
                if (!o.ok) std::fprintf(stderr, "%s: the other app's run failed\n", s.name);
                keep(s.other, o);
            }
            keep(s.floor, run({floorBin, std::to_string(s.rows), std::to_string(s.height), steps}));
        }

    for (Screen &s : screens) {
        std::printf("%s (%d rows of %d px, %d runs)\n", s.name, s.rows, s.height, runs);
        for (const char *phase : {"first", "scroll", "ahead"})
            for (const char *kind : {"", "-cpu", "-longest", "-total"}) {
                const std::string figure = std::string(phase) + kind;
                if (!s.app.count(figure)) continue;
                // The floor's rows are all alike: its steps ahead are its scroll steps.
                const std::string floorFigure = std::string(phase) == "ahead" ? std::string("scroll") + kind : figure;
                print(figure, s.app[figure], s.floor[floorFigure]);
                if (otherApp) print(figure + " (other)", s.other[figure], s.floor[floorFigure]);
            }
    }
    return 0;
}
