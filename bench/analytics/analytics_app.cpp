// The app on a prepared data folder, signed in, on the analytics tab.
//   analytics_app DIR N   switches the period N times (3, 7, 14, 7, 3 …) and
//                         prints, per switch, "switch MS cpu CPU": wall and
//                         UI-thread CPU from the period set to the swap of the
//                         frame that shows it (the period control and the
//                         figures and charts in view on the new period:
//                         figures and chart geometry rebuilt, bindings,
//                         layout, drawing); the sections below the view
//                         follow after that frame, and "follow MS" is that
//                         next frame's distance from it
// Frames are drawn as soon as asked for (support/FrameTimer.h). bench_analytics
// prepares the folder and runs it; by hand (BENCH_KEEP_DATA=1 bench_analytics
// names the folders it keeps):
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software taskset -c 5 \
//     build/bench/analytics/bench_analytics_app DIR/1095 120
#include "AppRuntime.h"
#include "support/BenchApp.h"
#include "support/FrameTimer.h"
#include "NelvoAppState.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "facility/Registry.h"
#include "screens/analytics/AnalyticsScreenState.h"
#include "screens/home/MainNavigationState.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

AnalyticsScreenState *findTab(AppRuntime &runtime)
{
    for (QObject *root : runtime.engine()->rootObjects())
        if (auto *tab = root->findChild<AnalyticsScreenState *>()) return tab;
    return nullptr;
}

// By the visual tree: a page a loader made is its item's child there.
QQuickItem *findIn(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name) return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findIn(child, name)) return found;
    return nullptr;
}

// The items a switch shows on, found before the switches (outside the timed work).
QPointer<QQuickItem> periodControl;
QList<QPointer<QQuickItem>> charts;
void findShownItems(QQuickWindow *window)
{
    periodControl = findIn(window->contentItem(), QStringLiteral("periodControl"));
    charts.clear();
    for (const char *name : {"calorieChart", "weightChart", "macroChart"})
        if (QQuickItem *chart = findIn(window->contentItem(), QString::fromLatin1(name))) charts.append(chart);
}

// Whether the view shows `period`: the control has it, and so has each chart
// whose top is in view (one below the view follows a frame later).
bool shows(QQuickWindow *window, int period)
{
    if (!periodControl || periodControl->property("selected").toInt() != period) return false;
    for (const QPointer<QQuickItem> &chart : std::as_const(charts))
        if (chart && chart->mapToScene(QPointF(0, 0)).y() < window->height() && chart->property("period").toInt() != period)
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIR SWITCHES\n", argv[0]);
        return 2;
    }
    bench::drawAtOnce();
    QGuiApplication app(argc, argv);
    const int switches = std::atoi(argv[2]);
    const std::unique_ptr<AppRuntime> started = startBenchApp(argv[1]);
    if (!started) return 1;
    AppRuntime &runtime = *started;
    QQuickWindow *window = runtime.mainWindow();

    bench::FrameTimer timer(window);
    int done = 0;
    bool ready = false;
    std::function<void()> next;
    QElapsedTimer followClock;
    bool following = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (!following || !followClock.isValid()) return;
        following = false;
        std::printf("follow %.3f\n", followClock.nsecsElapsed() / 1e6);
        std::fflush(stdout);
    });
    static const int periods[] = {3, 7, 14, 7};

    next = [&] {
        if (done == switches) {
            QCoreApplication::exit(0);
            return;
        }
        AnalyticsScreenState *tab = findTab(runtime);
        if (done == 0) findShownItems(window);
        const int period = periods[done % 4];
        timer.time([&, tab, period] { tab->setPeriod(period); },
                   [&](double ms, double cpu) {
                       bench::printFrame("switch", ms, cpu);
                       ++done;
                       // The sections below the view follow in the next
                       // frame: its distance from this one is printed too.
                       followClock.start();
                       // Armed after this swap's other receivers have run.
                       QTimer::singleShot(0, [&] { following = true; });
                       QTimer::singleShot(30, [&] {
                           following = false;
                           next();
                       });
                   },
                   [window, tab, period] { return tab->period() == period && shows(window, period); });
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (ready) return;
        if (runtime.state()->gate() != NelvoAppState::Main) return;
        auto *meals = Registry::find<MealsController>();
        auto *user = Registry::find<UserController>();
        if (!user || !user->hasProfile() || (meals && !meals->hasMealsSubscription())) {
            window->update();
            return;
        }
        if (!findTab(runtime)) {
            MainNavigationState::openShellRoute(QStringLiteral("tab-4"), runtime.controllers().navigation);
            window->update();
            return;
        }
        ready = true;
        std::printf("analytics-ready\n");
        std::fflush(stdout);
        // Let the first snapshots land and the tab settle.
        QTimer::singleShot(1500, next);
    });
    return app.exec();
}
