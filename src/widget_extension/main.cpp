// NalvoWidgetExtension: the home-screen widgets of the app, beside it on the
// same data folder. Without a mode it opens the host window, which stands in
// for the home and lock screens; --render draws one widget to a PNG and
// --log-water runs the water-logging action once. Only the host window needs
// a display: --render draws offscreen, and --log-water and --help run
// without a window system at all.

#include "WaterLogIntent.h"
#include "WidgetBundle.h"
#include "WidgetHost.h"
#include "WidgetModule.h"
#include "WidgetStore.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "store/WaterLimits.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// An option as given, alone or with its value after "=", before any parser runs.
bool hasArg(int argc, char **argv, const char *name)
{
    const size_t length = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, length) == 0 && (argv[i][length] == '\0' || argv[i][length] == '=')) return true;
    return false;
}

// The help and the water action draw nothing (the action only writes the
// shared store), so they run without a window system; --render wins over
// --log-water as it always has.
bool runsWithoutWindow(int argc, char **argv)
{
    if (hasArg(argc, argv, "--render")) return false;
    for (const char *name : {"--log-water", "--help", "--help-all", "-h", "-?"})
        if (hasArg(argc, argv, name)) return true;
    return false;
}

// Qt ends a program whose window system cannot be reached with an abort and
// a word about reinstalling it; the host window says what it needs instead.
QtMessageHandler qtMessages = nullptr;
void windowSystemMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Qt's own warnings before it gives up say what failed: they go out as ever.
    if (type != QtFatalMsg) return qtMessages(type, context, message);
    const bool noneSet = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                         && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (noneSet)
        std::fprintf(stderr, "NalvoWidgetExtension: the host window needs a display, and none is set (DISPLAY or "
                             "WAYLAND_DISPLAY). Without one, --render draws the widgets to PNG files and --log-water "
                             "logs water.\n");
    else
        std::fprintf(stderr, "NalvoWidgetExtension: the host window could not open the window system (DISPLAY=%s, "
                             "WAYLAND_DISPLAY=%s, QT_QPA_PLATFORM=%s).\n",
                     qgetenv("DISPLAY").constData(), qgetenv("WAYLAND_DISPLAY").constData(),
                     qgetenv("QT_QPA_PLATFORM").constData());
    std::fflush(stderr);
    std::_Exit(1);
}

void declareOptions(QCommandLineParser &parser)
{
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("data-dir"), QStringLiteral("The app's data folder."), QStringLiteral("DIR")},
        {QStringLiteral("render"), QStringLiteral("Draw one widget (kind, or calories, workout, water, quicklog, friends)."),
         QStringLiteral("KIND")},
        {QStringLiteral("family"), QStringLiteral("small, medium, accessoryCircular, accessoryRectangular, accessoryInline."),
         QStringLiteral("F"), QStringLiteral("small")},
        {QStringLiteral("out"), QStringLiteral("The PNG to write."), QStringLiteral("FILE")},
        {QStringLiteral("placeholder"), QStringLiteral("Draw the placeholder entry.")},
        {QStringLiteral("preview"), QStringLiteral("Draw the gallery's preview snapshot.")},
        {QStringLiteral("log-water"), QStringLiteral("Run the water-logging action once."), QStringLiteral("ML")},
        {QStringLiteral("runner"), QStringLiteral("The app's program, started by a tap when no app runs."), QStringLiteral("PATH")},
        {QStringLiteral("exit-on-first-frame"), QStringLiteral("Open the host window and exit when its first frame is drawn.")},
    });
}

// The names, the command line and the data folder, for either kind of
// application; false (with the reason printed) when the folder cannot be used.
bool setUp(QCoreApplication &app, QCommandLineParser &parser)
{
    QCoreApplication::setApplicationName(QStringLiteral("NalvoWidgetExtension"));
    QCoreApplication::setOrganizationName(QStringLiteral("nalvo"));
    declareOptions(parser);
    parser.process(app);
    QString error;
    if (!DataDir::set(parser.isSet(QStringLiteral("data-dir")) ? parser.value(QStringLiteral("data-dir")) : DataDir::defaultPath(),
                      &error)) {
        std::fprintf(stderr, "NalvoWidgetExtension: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

int logWater(const QCommandLineParser &parser, const QString &dataDir)
{
    bool ok = false;
    const qint64 ml = parser.value(QStringLiteral("log-water")).toLongLong(&ok);
    if (!ok) {
        std::fprintf(stderr, "NalvoWidgetExtension: --log-water takes a whole number of millilitres\n");
        return 2;
    }
    switch (WaterLogIntent(ml).perform(dataDir).result()) {
    case WaterLogIntent::Outcome::Logged:
        return 0;
    case WaterLogIntent::Outcome::OutOfRange:
        std::fprintf(stderr, "NalvoWidgetExtension: --log-water takes %d to %d ml; %lld ml was not logged\n",
                     WaterLimits::kMinMl, WaterLimits::kMaxMl, static_cast<long long>(ml));
        return 2;
    case WaterLogIntent::Outcome::NoStore:
    case WaterLogIntent::Outcome::NotWritten:
        std::fprintf(stderr, "NalvoWidgetExtension: the water could not be written to the shared store in %s; nothing was logged\n",
                     qPrintable(WidgetStore::folder(dataDir)));
        return 1;
    }
    return 1;
}

QString kindFor(const QString &name)
{
    static const QHash<QString, QString> shortNames{
        {QStringLiteral("calories"), QStringLiteral("NalvoCalorieWidget")},
        {QStringLiteral("workout"), QStringLiteral("NalvoWorkoutWidget")},
        {QStringLiteral("water"), QStringLiteral("NalvoWaterWidget")},
        {QStringLiteral("quicklog"), QStringLiteral("NalvoQuickLogWidget")},
        {QStringLiteral("friends"), QStringLiteral("NalvoFriendFoodWidget")},
    };
    return shortNames.value(name, name);
}

int runHost(const QString &dataDir, const QString &runner, const QString &out, bool exitOnFirstFrame = false);

int renderWidget(const QCommandLineParser &parser, const QString &dataDir)
{
    if (parser.value(QStringLiteral("render")) == QLatin1String("host"))
        return runHost(dataDir, QString(), parser.value(QStringLiteral("out")));
    const QString kind = kindFor(parser.value(QStringLiteral("render")));
    const QString family = parser.value(QStringLiteral("family"));
    const WidgetInfo *info = NalvoWidgetBundle::find(kind);
    if (!info || !info->families.contains(family)) {
        std::fprintf(stderr, "NalvoWidgetExtension: %s has no family %s\n", qPrintable(kind), qPrintable(family));
        return 2;
    }
    const QDateTime now = Clock::now();
    const WidgetEntry entry = parser.isSet(QStringLiteral("placeholder"))
                                  ? info->provider.placeholder(now)
                                  : parser.isSet(QStringLiteral("preview"))
                                        ? info->provider.snapshot(now, true, dataDir)
                                        : info->provider.timeline(now, Clock::zone(), dataDir).entry;
    QQmlEngine engine;
    QString error;
    const QImage image = WidgetModule::render(engine, kind, family, entry.data, &error);
    const QString out = parser.value(QStringLiteral("out"));
    if (image.isNull() || !image.save(out)) {
        std::fprintf(stderr, "NalvoWidgetExtension: could not write %s %s\n", qPrintable(out), qPrintable(error));
        return 1;
    }
    std::printf("wrote %s\n", qPrintable(out));
    return 0;
}

// The app's program: beside this one when installed together, else the build's runner folder, else the PATH.
QString findRunner()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString &candidate : {here.filePath(QStringLiteral("nalvo")), here.filePath(QStringLiteral("../runner/nalvo"))})
        if (QFileInfo(candidate).isExecutable()) return QDir::cleanPath(candidate);
    return QStringLiteral("nalvo");
}

// The host window; with out set, drawn to that PNG instead of shown.
int runHost(const QString &dataDir, const QString &runner, const QString &out, bool exitOnFirstFrame)
{
    WidgetHost host({dataDir, runner});
    QQmlEngine engine;
    QQuickWindow window;
    window.setTitle(QStringLiteral("Nalvo widgets"));
    window.resize(390, 844);
    QString error;
    if (!WidgetModule::createHost(engine, &host, window, &error)) {
        std::fprintf(stderr, "NalvoWidgetExtension: %s\n", qPrintable(error));
        return 1;
    }
    if (!out.isEmpty()) {
        const QImage image = WidgetModule::grabSettled(window);
        if (image.isNull() || !image.save(out)) {
            std::fprintf(stderr, "NalvoWidgetExtension: could not write %s\n", qPrintable(out));
            return 1;
        }
        std::printf("wrote %s\n", qPrintable(out));
        return 0;
    }
    if (exitOnFirstFrame)
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [] {
            std::printf("first-frame\n");
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    window.show();
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    QCommandLineParser parser;
    if (runsWithoutWindow(argc, argv)) {
        QCoreApplication app(argc, argv);
        if (!setUp(app, parser)) return 1;
        return logWater(parser, DataDir::path());
    }
    const bool render = hasArg(argc, argv, "--render");
    if (render) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_QUICK_BACKEND", "software");
        if (!qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "2");
    }
    qtMessages = qInstallMessageHandler(windowSystemMessages);
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(qtMessages);
    if (!setUp(app, parser)) return 1;
    const QString dataDir = DataDir::path();
    WidgetModule::load();

    if (render) return renderWidget(parser, dataDir);
    return runHost(dataDir, parser.isSet(QStringLiteral("runner")) ? parser.value(QStringLiteral("runner")) : findRunner(), {},
                   parser.isSet(QStringLiteral("exit-on-first-frame")));
}
