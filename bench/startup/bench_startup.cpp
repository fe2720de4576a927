// Launch to first frame of the signed-out state, the app beside a minimal
// Qt Quick window, alternating runs in one process. Prints medians and ratio.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double runOnce(const QString &program, const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_QUICK_BACKEND", "software");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    while (p.waitForReadyRead(10000)) {
        if (p.readAllStandardOutput().contains("first-frame")) {
            const double ms = t.nsecsElapsed() / 1e6;
            p.waitForFinished(5000);
            return ms;
        }
    }
    p.kill();
    p.waitForFinished();
    return -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 31;
    std::vector<double> appRuns, floorRuns;
    // An installed app started again while signed out: the data folder is
    // made by one run first, as on a device that has opened the app before.
    QTemporaryDir dir;
    if (runOnce(NALVO_BIN, {"--data-dir", dir.path(), "--exit-on-first-frame"}) < 0) {
        std::fprintf(stderr, "the first run did not reach its first frame\n");
        return 1;
    }
    for (int i = 0; i < runs; ++i) {
        const double a = runOnce(NALVO_BIN, {"--data-dir", dir.path(), "--exit-on-first-frame"});
        const double f = runOnce(MINIMAL_BIN, {});
        if (a < 0 || f < 0) {
            std::fprintf(stderr, "a run did not reach its first frame\n");
            return 1;
        }
        appRuns.push_back(a);
        floorRuns.push_back(f);
    }
    const double am = median(appRuns), fm = median(floorRuns);
    std::printf("runs %d\napp median %.1f ms\nminimal window median %.1f ms\nratio %.2f (limit 1.50)\n", runs, am, fm,
                am / fm);
    return 0;
}
