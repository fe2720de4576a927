// The recipe list on 10,000 recipes, the plans tab on two 24-week plans and
// the Moments tab's own meals on a 3-year log, timed to the frame, each
// beside its floor (a bare ListView of as many plain Text rows of the same
// height), runs alternating app and floor:
//   first    the screen opened to its first frame with its rows
//   scroll   one wheel step to the frame that shows the list moved
//   switch   (plans) the other plan chosen to the frame that shows it
// Each is timed twice over the same span: wall, and the UI thread's CPU
// (frames drawn as soon as asked for, support/FrameTimer.h). Prints per
// figure median [min..max of the runs' medians], p95, max, the steps over
// 16.7 ms and the ratio of the medians to the floor's.
//   bench_screen_frames [RUNS [STEPS [SCREENS]]]   SCREENS: a comma list of
//                                                  recipes, plans, timeline
//   e.g.  uptime; taskset -c 5 build/bench/screenframes/bench_screen_frames 5 40 plans,timeline
// SCREEN_APP=path runs another build of the app program (a copy kept from
// before a change, with its libApp.so beside it) interleaved with this one.
// BENCH_KEEP_DATA=1 keeps the prepared folders (named on stderr).
#include "home/LogGenerator.h"
#include "PlansScenario.h"
#include "support/Spawn.h"

#include <QDate>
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

using screenbench::account;
using screenbench::scenario;

// 10,000 recipes of the catalogue's shape, names, tags and figures varied,
// written after the account (see seed_docs).
QJsonObject recipeDocs()
{
    static const char *const tags[] = {"high-protein", "low-carb", "breakfast", "lunch", "dinner", "snack", "dessert",
                                       "vegetarian", "vegan", "gulf", "levantine", "air_fryer", "keto"};
    static const char *const words[] = {"chicken", "salad", "lentil", "soup", "grilled", "rice", "oats", "beef",
                                        "hummus", "wrap", "bowl", "kabsa", "tuna", "pasta", "shakshuka"};
    static const char *const emoji[] = {"🥗", "🍲", "🍳", "🥣", "🍛", "🌯", "🍝", "🥙"};
    QJsonObject docs;
    unsigned seed = 7;
    const auto next = [&seed](unsigned n) { seed = seed * 1103515245u + 12345u; return (seed >> 8) % n; };
    for (int i = 0; i < 10000; ++i) {
        const QString id = QStringLiteral("r%1").arg(i);
        const QString name = QStringLiteral("%1 %2 %3").arg(words[next(15)], words[next(15)]).arg(i);
        docs.insert("recipes/" + id,
                    QJsonObject{{"id", id},
                                {"name", name},
                                {"name_ar", name},
                                {"description", "A quick dish for any day."},
                                {"description_ar", "طبق سريع لأي يوم."},
                                {"emoji", emoji[next(8)]},
                                {"category", "lunch"},
                                {"difficulty", "beginner"},
                                {"prep_time_min", int(5 + next(20))},
                                {"cook_time_min", int(next(40))},
                                {"servings", 2},
                                {"tags", QJsonArray{tags[next(13)], tags[next(13)]}},
                                {"image_urls", QJsonArray{}},
                                {"calories", int(next(1200))},
                                {"protein_g", int(next(60))},
                                {"carbs_g", int(next(90))},
                                {"fat_g", int(next(40))},
                                {"ingredient_line_en", QJsonArray{"2 eggs", "100 g rice"}},
                                {"ingredient_line_ar", QJsonArray{"بيضتان", "١٠٠ غ أرز"}},
                                {"ingredient_names", QJsonArray{"eggs", "rice"}},
                                {"ingredient_names_ar", QJsonArray{"بيض", "أرز"}},
                                {"instructions", QJsonObject{{"1", "Cook."}, {"2", "Serve."}}},
                                {"instructions_ar", QJsonObject{{"1", "اطبخ."}, {"2", "قدّم."}}}});
    }
    return docs;
}

QJsonObject recipesScenario() { return scenario({{"users/$uid", account({})}}); }

// Three years of a log of four meals a day, a third of them from the camera
// (those the Moments tab lists), ending today.
QJsonObject timelineScenario() { return benchlog::scenario(1095, QDate::currentDate()); }

QJsonObject plansScenario()
{
    return screenbench::plansScenario([](int dow, int i) { return QStringLiteral("ex-%1-%2").arg(dow).arg(i); });
}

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
        const QString line = QString::fromStdString(text);
        const QStringList words = line.split(' ');
        if (words.size() == 3 && words[0] == "rows") {
            out.rows = words[1].toInt();
            out.height = words[2].toInt();
        } else if (words.size() == 4 && words[2] == "cpu") {
            out.figures[words[0].toStdString()].push_back(words[1].toDouble());
            out.figures[words[0].toStdString() + " cpu"].push_back(words[3].toDouble());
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

void print(const std::string &name, const std::vector<double> &v, const std::vector<double> &runMedians,
           const std::vector<double> &floorV)
{
    const Stats s = stats(v), f = stats(floorV);
    std::printf("  %-22s n %4zu  median %s  p95 %8.2f  max %8.2f  over16.7 %4d   floor median %7.2f p95 %7.2f"
                "  ratio %6.1f\n",
                name.c_str(), s.n, bench::spread(runMedians, "%.2f").c_str(), s.p95, s.max, s.over, f.median, f.p95,
                f.median > 0 ? s.median / f.median : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::string steps = argc > 2 ? argv[2] : "40";
    const std::string only = argc > 3 ? std::string(",") + argv[3] + "," : std::string();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_QUICK_BACKEND", "software", 1);
    QTemporaryDir root;
    if (std::getenv("BENCH_KEEP_DATA")) {
        root.setAutoRemove(false);
        std::fprintf(stderr, "data in %s\n", qPrintable(root.path()));
    }
    const std::string nalvo = NALVO_BIN, app = SCREEN_APP_BIN, floorBin = FLOOR_BIN, seed = SEED_BIN;
    const char *otherApp = std::getenv("SCREEN_APP");
    std::string otherLib;
    if (otherApp) {
        otherLib = otherApp;
        otherLib = otherLib.substr(0, otherLib.rfind('/'));
    }

    struct Screen {
        const char *name;
        QJsonObject (*make)();
        std::string dir;
        std::map<std::string, std::vector<double>> app, other, floor, appRuns, otherRuns;
        int rows = 0, height = 0;
        std::string meals = "0"; // the log's meals, held before the screen opens
    };
    std::vector<Screen> screens;
    using Make = QJsonObject (*)();
    const std::pair<const char *, Make> known[] = {
        {"recipes", recipesScenario}, {"plans", plansScenario}, {"timeline", timelineScenario}};
    for (const auto &[name, make] : known)
        if (only.empty() || only.find(std::string(",") + name + ",") != std::string::npos)
            screens.push_back({name, make, {}, {}, {}, {}, {}, {}});
    for (Screen &s : screens) {
        s.dir = (root.path() + "/" + s.name).toStdString();
        const QString file = root.path() + "/" + s.name + ".json";
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return 1;
        const QJsonObject made = s.make();
        const QStringList docs = made.value("documents").toObject().keys();
        s.meals = std::to_string(std::count_if(docs.begin(), docs.end(), [](const QString &k) { return k.startsWith("meals/"); }));
        out.write(QJsonDocument(made).toJson(QJsonDocument::Compact));
        out.close();
        if (bench::spawn({nalvo, "--data-dir", s.dir, "--scenario", file.toStdString(), "--exit-on-first-frame"}).readyMs < 0) {
            std::fprintf(stderr, "could not prepare %s\n", s.name);
            return 1;
        }
    }
    if (!screens.empty() && screens[0].name == std::string("recipes")) {
        const QString file = root.path() + "/recipe-docs.json";
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return 1;
        out.write(QJsonDocument(recipeDocs()).toJson(QJsonDocument::Compact));
        out.close();
        if (!run({seed, screens[0].dir, file.toStdString()}).ok) {
            std::fprintf(stderr, "could not write the recipes\n");
            return 1;
        }
    }

    const auto keep = [](std::map<std::string, std::vector<double>> &into, const Output &o,
                         std::map<std::string, std::vector<double>> *runs = nullptr) {
        for (const auto &[name, v] : o.figures) {
            into[name].insert(into[name].end(), v.begin(), v.end());
            if (runs && !v.empty()) (*runs)[name].push_back(bench::median(v));
        }
    };
    for (int r = 0; r < runs; ++r)
        for (Screen &s : screens) {
            const bool plans = std::string(s.name) == "plans";
            const Output a = run({app, s.dir, s.name, steps, s.meals});
            if (!a.ok) std::fprintf(stderr, "%s: the app run failed\n", s.name);
            keep(s.app, a, &s.appRuns);
            if (a.rows) s.rows = a.rows, s.height = a.height;
            if (otherApp) keep(s.other, run({otherApp, s.dir, s.name, steps, s.meals}, otherLib.c_str()), &s.otherRuns);
            std::vector<std::string> floorArgs = {floorBin, std::to_string(s.rows), std::to_string(s.height), steps};
            if (plans) floorArgs.push_back("switch");
            keep(s.floor, run(floorArgs));
        }

    for (Screen &s : screens) {
        std::printf("%s (%d rows of %d px, %d runs)\n", s.name, s.rows, s.height, runs);
        for (const std::string figure : {"first", "first cpu", "scroll", "scroll cpu", "switch", "switch cpu"}) {
            if (!s.app.count(figure)) continue;
            print(figure, s.app[figure], s.appRuns[figure], s.floor[figure]);
            if (otherApp) print(figure + " (other)", s.other[figure], s.otherRuns[figure], s.floor[figure]);
        }
    }
    return 0;
}
