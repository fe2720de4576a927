// The analytics tab's rebuild on a period switch: the figures and chart
// geometry recomputed and the scene rendered offscreen to the frame that
// shows the new period (wall, and the UI thread's CPU over the same span),
// on three years of one user's log (about 5,000 meals and 1,000 weighings)
// against the floor, the same switch on an empty log.
//   bench_analytics [SWITCHES] [ROUNDS] [OTHER_APP]
//   e.g.  uptime; taskset -c 5 build/bench/analytics/bench_analytics 120 5
// Rounds interleave the runs (OTHER_APP on three years when given, ours on
// three years, ours on the empty log) so a loaded machine weighs on each
// alike; every figure is over all rounds' switches, with the spread of the
// rounds' medians beside it. OTHER_APP is another build of
// bench_analytics_app (say, before a change), run with its own libraries.
// BENCH_KEEP_DATA=1 keeps the prepared data folders (for perf record).
#include "home/LogGenerator.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// `days` days ending today: four meals a day and a fifth every other day,
// a weighing on ten days of every eleven; the profile has a height.
QJsonObject analyticsScenario(int days, const QDate &last)
{
    QJsonObject scenario = benchlog::scenario(days, last);
    QJsonObject docs = scenario.value(QStringLiteral("documents")).toObject();
    QJsonObject profile = docs.value(QStringLiteral("users/$uid")).toObject();
    profile.insert(QStringLiteral("height"), 165.0);
    profile.insert(QStringLiteral("currentWeight"), 68.4);
    docs.insert(QStringLiteral("users/$uid"), profile);
    for (int d = 0; d < days; ++d) {
        const QDate day = last.addDays(-d);
        const QString key = day.toString(Qt::ISODate);
        if (d % 2 == 0)
            docs.insert(QStringLiteral("meals/extra-%1").arg(key),
                        QJsonObject{{QStringLiteral("userId"), QStringLiteral("$uid")},
                                    {QStringLiteral("date"), key},
                                    {QStringLiteral("timestamp"), benchlog::stamp(day, 16, 30)},
                                    {QStringLiteral("name"), QStringLiteral("Apple")},
                                    {QStringLiteral("calories"), 95},
                                    {QStringLiteral("protein"), 0.5},
                                    {QStringLiteral("carbs"), 25.0},
                                    {QStringLiteral("fat"), 0.3},
                                    {QStringLiteral("quantity"), 1.0},
                                    {QStringLiteral("mealType"), QStringLiteral("snack")},
                                    {QStringLiteral("source"), QStringLiteral("manual_entry")},
                                    {QStringLiteral("status"), QStringLiteral("completed")}});
        if (d % 11 != 0)
            docs.insert(QStringLiteral("weight_records/w-%1").arg(key),
                        QJsonObject{{QStringLiteral("userId"), QStringLiteral("$uid")},
                                    {QStringLiteral("date"), key},
                                    {QStringLiteral("timestamp"), benchlog::stamp(day, 7, 30)},
                                    {QStringLiteral("weight"), 72.0 - d * 0.003 + (d % 5) * 0.1},
                                    {QStringLiteral("unit"), QStringLiteral("kg")},
                                    {QStringLiteral("source"), QStringLiteral("manual")}});
    }
    scenario.insert(QStringLiteral("documents"), docs);
    return scenario;
}

QStringList run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args);
    p.waitForFinished(-1);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// "switch MS cpu CPU" lines: wall into the answer, CPU into `cpu`.
std::vector<double> switches(const QString &app, const QString &dir, int count, std::vector<double> *cpu,
                             std::vector<double> *follow)
{
    std::vector<double> ms;
    for (const QString &line : run(app, {dir, QString::number(count)})) {
        const QStringList words = line.split(QLatin1Char(' '));
        if (words.size() == 4 && words[0] == QLatin1String("switch")) {
            ms.push_back(words[1].toDouble());
            cpu->push_back(words[3].toDouble());
        } else if (words.size() == 2 && words[0] == QLatin1String("follow")) {
            follow->push_back(words[1].toDouble());
        }
    }
    return ms;
}

double at(std::vector<double> sorted, double share)
{
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1, size_t(double(sorted.size()) * share))];
}

struct Series {
    const char *name;
    QString app;
    QString dir;
    std::vector<double> all, roundMedians, follow, cpu, roundCpu;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 120;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    const QString other = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software"); // drawn on the UI thread, as the CPU figure counts it
    QTemporaryDir root;
    // For a profile of one run: the data folders stay, named on stderr.
    if (qEnvironmentVariableIsSet("BENCH_KEEP_DATA")) {
        root.setAutoRemove(false);
        std::fprintf(stderr, "data in %s\n", qPrintable(root.path()));
    }
    const QDate today = QDate::currentDate();
    QString dirs[2];
    const int days[2] = {0, 1095};
    for (int i = 0; i < 2; ++i) {
        dirs[i] = root.path() + QStringLiteral("/%1").arg(days[i]);
        const QString file = dirs[i] + QStringLiteral(".json");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return 1;
        out.write(QJsonDocument(analyticsScenario(days[i], today)).toJson(QJsonDocument::Compact));
        out.close();
        if (run(QStringLiteral(NALVO_BIN), {"--data-dir", dirs[i], "--scenario", file, "--exit-on-first-frame"}).isEmpty()) {
            std::fprintf(stderr, "could not prepare %d days\n", days[i]);
            return 1;
        }
    }
    const QString ours = QStringLiteral(ANALYTICS_APP_BIN);
    std::vector<Series> series;
    if (!other.isEmpty()) series.push_back({"3 years, other", other, dirs[1], {}, {}, {}, {}, {}});
    series.push_back({"3 years", ours, dirs[1], {}, {}, {}, {}, {}});
    series.push_back({"empty log (floor)", ours, dirs[0], {}, {}, {}, {}, {}});
    for (int r = 0; r < rounds; ++r) {
        for (Series &s : series) {
            std::vector<double> cpu;
            const std::vector<double> ms = switches(s.app, s.dir, count, &cpu, &s.follow);
            if (ms.empty()) {
                std::fprintf(stderr, "%s: the tab did not switch\n", s.name);
                return 1;
            }
            s.all.insert(s.all.end(), ms.begin(), ms.end());
            s.roundMedians.push_back(at(ms, 0.5));
            s.cpu.insert(s.cpu.end(), cpu.begin(), cpu.end());
            s.roundCpu.push_back(at(cpu, 0.5));
        }
    }
    std::printf("period switches, figures and geometry rebuilt and rendered to the frame that shows them (goal: p95 "
                "under 16.7 ms)\n");
    const double floorMedian = at(series.back().all, 0.5), floorP95 = at(series.back().all, 0.95);
    for (const Series &s : series) {
        const double median = at(s.all, 0.5), p95 = at(s.all, 0.95);
        const auto [lo, hi] = std::minmax_element(s.roundMedians.begin(), s.roundMedians.end());
        std::printf("%-18s %zu switches in %d rounds: median %.2f ms [rounds %.2f..%.2f], p95 %.2f ms, max %.2f ms;"
                    " x%.2f the floor's median, x%.2f its p95\n",
                    s.name, s.all.size(), rounds, median, *lo, *hi, p95, *std::max_element(s.all.begin(), s.all.end()),
                    median / floorMedian, p95 / floorP95);
        const auto [cpuLo, cpuHi] = std::minmax_element(s.roundCpu.begin(), s.roundCpu.end());
        std::printf("%-18s   UI-thread CPU: median %.2f ms [rounds %.2f..%.2f], p95 %.2f ms, max %.2f ms, %ld over "
                    "16.7; x%.2f the floor's median\n",
                    s.name, at(s.cpu, 0.5), *cpuLo, *cpuHi, at(s.cpu, 0.95), *std::max_element(s.cpu.begin(), s.cpu.end()),
                    long(std::count_if(s.cpu.begin(), s.cpu.end(), [](double ms) { return ms > 16.7; })),
                    at(s.cpu, 0.5) / at(series.back().cpu, 0.5));
        if (!s.follow.empty())
            std::printf("%-18s   the frame after, where the sections below follow (%zu): median %.2f ms after the "
                        "switch's frame, p95 %.2f ms, max %.2f ms\n",
                        s.name, s.follow.size(), at(s.follow, 0.5), at(s.follow, 0.95),
                        *std::max_element(s.follow.begin(), s.follow.end()));
    }
    return 0;
}
