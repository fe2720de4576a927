// The analytics tab's rebuild on a period switch: the figures and chart
// geometry recomputed and the scene rendered offscreen to the next frame, on
// three years of one user's log (about 5,000 meals and 1,000 weighings)
// against the floor, the same switch on an empty log.
//   bench_analytics [SWITCHES]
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

struct Figures {
    double median = 0, p95 = 0, worst = 0;
    size_t count = 0;
};

Figures switches(const QString &dir, int count)
{
    std::vector<double> ms;
    for (const QString &line : run(QStringLiteral(ANALYTICS_APP_BIN), {dir, QString::number(count)}))
        if (line.startsWith(QLatin1String("switch "))) ms.push_back(line.mid(7).toDouble());
    Figures f;
    if (ms.empty()) return f;
    std::sort(ms.begin(), ms.end());
    f.count = ms.size();
    f.median = ms[ms.size() / 2];
    f.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    f.worst = ms.back();
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 120;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir root;
    const QDate today = QDate::currentDate();
    struct Log {
        const char *name;
        int days;
        QString dir;
    };
    Log logs[] = {{"empty log (floor)", 0, {}}, {"3 years", 1095, {}}};
    for (Log &log : logs) {
        log.dir = root.path() + QStringLiteral("/%1").arg(log.days);
        const QString file = log.dir + QStringLiteral(".json");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly)) return 1;
        out.write(QJsonDocument(analyticsScenario(log.days, today)).toJson(QJsonDocument::Compact));
        out.close();
        if (run(QStringLiteral(NALVO_BIN), {"--data-dir", log.dir, "--scenario", file, "--exit-on-first-frame"}).isEmpty()) {
            std::fprintf(stderr, "could not prepare %s\n", log.name);
            return 1;
        }
    }
    std::printf("period switches, figures and geometry rebuilt and rendered to the next frame (goal: median and p95 under 16 ms)\n");
    for (const Log &log : logs) {
        const Figures f = switches(log.dir, count);
        if (f.count == 0) {
            std::fprintf(stderr, "%s: the tab did not switch\n", log.name);
            return 1;
        }
        std::printf("%-18s %zu switches: median %.2f ms, p95 %.2f ms, worst %.2f ms\n", log.name, f.count, f.median,
                    f.p95, f.worst);
    }
    return 0;
}
