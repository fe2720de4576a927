// nalvo: the platform runner. Loads the app, owns its window, keeps one
// instance per data folder (the folder's lock file; a second start hands its
// link over through a local socket), and has a headless screenshot mode for
// looking at screens.

#include "AppRuntime.h"
#include "NelvoAppState.h"
#include "Preview.h"
#include "Scenario.h"
#include "StartRefusalState.h"
#include "device/CrashReporter.h"
#include "facility/AppInstance.h"
#include "facility/DataDir.h"
#include "store/KeyValueStore.h"
#include "utils/IdleProbe.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>

namespace {

bool hasArg(int argc, char **argv, const char *name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

// Uncaught errors of the event loop go to crash reporting as fatal and are
// treated as handled: the app keeps running.
class NalvoApplication : public QGuiApplication {
public:
    using QGuiApplication::QGuiApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QGuiApplication::notify(receiver, event);
        } catch (const std::exception &e) {
            CrashReporter::recordError(QString::fromUtf8(e.what()));
        } catch (...) {
            CrashReporter::recordError(QStringLiteral("unknown exception"));
        }
        return true;
    }
};

// A refused start: printed, and shown in a small window until it is closed
// when a person may be looking at a display and at no terminal.
int refuse(StartRefusalState::Kind kind, const QString &message, const QString &dataDir, bool screenshot)
{
    std::fprintf(stderr, "nalvo: %s\n", qPrintable(message));
    if (!StartRefusalState::wanted(screenshot)) return 1;
    if (QQuickWindow *window = StartRefusalState::show(kind, message, dataDir)) {
        QObject::connect(window, &QObject::destroyed, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    // Two malloc arenas, not one per thread: what the loader threads free is
    // reused by the UI thread instead of held beside it, which suits a phone.
    mallopt(M_ARENA_MAX, 2);
    const bool screenshot = hasArg(argc, argv, "--screenshot");
    if (screenshot) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
    }
    // Qt's GStreamer media backend needs plugin packages the app does not
    // install (without them it crashes); the FFmpeg one comes with Qt.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    NalvoApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("nalvo"));
    QGuiApplication::setOrganizationName(QStringLiteral("nalvo"));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption dataDirOpt(QStringLiteral("data-dir"), QStringLiteral("Data folder."), QStringLiteral("DIR"));
    QCommandLineOption scenarioOpt(QStringLiteral("scenario"), QStringLiteral("Scenario file to set up the local cloud."), QStringLiteral("FILE"));
    QCommandLineOption shotOpt(QStringLiteral("screenshot"), QStringLiteral("Write a PNG of the settled view and exit."), QStringLiteral("OUT"));
    QCommandLineOption langOpt(QStringLiteral("lang"), QStringLiteral("ar or en."), QStringLiteral("LANG"));
    QCommandLineOption themeOpt(QStringLiteral("theme"), QStringLiteral("light or dark."), QStringLiteral("THEME"));
    QCommandLineOption routeOpt(QStringLiteral("route"), QStringLiteral("Named route to open."), QStringLiteral("NAME"));
    QCommandLineOption settleOpt(QStringLiteral("settle-ms"), QStringLiteral("Longest wait for the view to settle."), QStringLiteral("MS"), QStringLiteral("15000"));
    QCommandLineOption firstFrameOpt(QStringLiteral("exit-on-first-frame"),
                                     QStringLiteral("Benchmarks: print the time to the first frame of the gate's first settled state and exit."));
    parser.addOptions({dataDirOpt, scenarioOpt, shotOpt, langOpt, themeOpt, routeOpt, settleOpt, firstFrameOpt});
    parser.addPositionalArgument(QStringLiteral("link"), QStringLiteral("A nalvo:// link to open."));
    parser.process(app);

    QString dataDirError;
    const QString chosenDir = parser.isSet(dataDirOpt) ? parser.value(dataDirOpt) : DataDir::defaultPath();
    if (!DataDir::set(chosenDir, &dataDirError)) return refuse(StartRefusalState::Folder, dataDirError, chosenDir, screenshot);
    const QString dataDir = DataDir::path();
    const QString link = parser.positionalArguments().value(0);

    // The view's types load while the folder is locked and the stores opened.
    AppRuntime::Options options{dataDir, screenshot};
    if (parser.isSet(langOpt))
        options.language = parser.value(langOpt) == QLatin1String("en") ? QStringLiteral("en_US") : QStringLiteral("ar_SA");
    if (parser.isSet(themeOpt)) options.theme = parser.value(themeOpt) == QLatin1String("dark") ? QStringLiteral("dark") : QStringLiteral("light");
    AppRuntime runtime(options);
    runtime.beginLoading();

    // One instance per data folder: the lock is held until the process ends;
    // the socket only hands a link to the instance that holds it.
    if (!screenshot && AppInstance::handOver(dataDir, link)) return 0;
    QString lockError;
    if (!DataDir::lock(&lockError)) return refuse(StartRefusalState::Lock, lockError, dataDir, screenshot);
    AppInstance instance;
    if (!screenshot) instance.listen(dataDir);

    Scenario scenario;
    if (parser.isSet(scenarioOpt)) {
        QString error;
        if (!scenario.load(parser.value(scenarioOpt), &error)) {
            std::fprintf(stderr, "nalvo: %s\n", qPrintable(error));
            return 2;
        }
        scenario.applyBeforeStart();
    }

    QString error;
    if (!runtime.start(&error)) return refuse(StartRefusalState::Files, error, dataDir, screenshot);
    if (QQuickWindow *window = runtime.mainWindow()) {
        window->resize(390, 844);
        window->show();
    }

    QObject::connect(&instance, &AppInstance::linkReceived, &runtime, [&runtime](const QString &line) {
        if (QQuickWindow *w = runtime.mainWindow()) { w->show(); w->raise(); w->requestActivate(); }
        if (!line.isEmpty()) runtime.openLink(QUrl(line));
    });

    if (screenshot) Preview::install();
    if (parser.isSet(scenarioOpt)) {
        QString scenarioError;
        if (!scenario.applyAfterStart(runtime, &scenarioError)) {
            std::fprintf(stderr, "nalvo: scenario: %s\n", qPrintable(scenarioError));
            return 2;
        }
    }
    if (parser.isSet(routeOpt)) runtime.openRoute(parser.value(routeOpt));
    if (!link.isEmpty()) runtime.openLink(QUrl(link));

    if (parser.isSet(firstFrameOpt)) {
        // The first frame drawn once the gate has left its waiting state.
        QQuickWindow *w = runtime.mainWindow();
        QObject::connect(w, &QQuickWindow::frameSwapped, &app, [&runtime, &sinceMain] {
            if (runtime.state()->gate() == NelvoAppState::Waiting) return;
            std::printf("first-frame %lld ms after main\n", static_cast<long long>(sinceMain.elapsed()));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
        QObject::connect(runtime.state(), &NelvoAppState::gateChanged, w, &QQuickWindow::update);
        w->update();
    }

    if (screenshot) {
        // Drawn once the app is at rest: nothing loading, nothing moving and
        // no frame drawn for a few checks. The ceiling is a last resort.
        const QString out = parser.value(shotOpt);
        auto *probe = new IdleProbe(runtime.mainWindow(), [&runtime] { return runtime.pendingLoads(); }, &app);
        QObject::connect(probe, &IdleProbe::settled, &app, [&runtime, out, probe](bool ceiling, const QStringList &still) {
            if (ceiling)
                std::fprintf(stderr, "nalvo: warning: the view did not settle before the ceiling (%lld ms); still: %s\n",
                             static_cast<long long>(probe->waitedMs()), qPrintable(still.join(QStringLiteral(", "))));
            QQuickWindow *w = runtime.mainWindow();
            const QImage image = w ? w->grabWindow() : QImage();
            const bool ok = !image.isNull() && image.save(out);
            std::fprintf(ok ? stdout : stderr, ok ? "wrote %s\n" : "could not write %s\n", qPrintable(out));
            QCoreApplication::exit(ok ? 0 : 1);
        });
        probe->start(parser.value(settleOpt).toInt());
    }
    return app.exec();
}
