// The app on a prepared data folder, signed in, on the analytics tab.
//   analytics_app DIR N   switches the period N times (3, 7, 14, 7, 3 …) and
//                         prints, per switch, "switch MS": the switch itself
//                         (figures and chart geometry rebuilt, bindings
//                         updated) plus the work of the frame that shows it,
//                         from its animation step to the swap, so the wait
//                         for the next vsync is not counted
#include "AppRuntime.h"
#include "support/BenchApp.h"
#include "NelvoAppState.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "facility/Registry.h"
#include "screens/analytics/AnalyticsScreenState.h"
#include "screens/home/MainNavigationState.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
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

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIR SWITCHES\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const int switches = std::atoi(argv[2]);
    const std::unique_ptr<AppRuntime> started = startBenchApp(argv[1]);
    if (!started) return 1;
    AppRuntime &runtime = *started;
    QQuickWindow *window = runtime.window();

    QElapsedTimer clock;
    clock.start();
    double switchMs = -1;
    qint64 frameStart = -1;
    int done = 0;
    bool ready = false;
    std::function<void()> next;
    static const int periods[] = {3, 7, 14, 7};

    next = [&] {
        if (done == switches) {
            QCoreApplication::exit(0);
            return;
        }
        AnalyticsScreenState *tab = findTab(runtime);
        const qint64 start = clock.nsecsElapsed();
        tab->setPeriod(periods[done % 4]);
        switchMs = (clock.nsecsElapsed() - start) / 1e6;
        frameStart = -1;
        window->update();
    };
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] { frameStart = clock.nsecsElapsed(); });
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (!ready) {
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
            return;
        }
        if (switchMs < 0 || frameStart < 0) return;
        std::printf("switch %.3f\n", switchMs + (clock.nsecsElapsed() - frameStart) / 1e6);
        std::fflush(stdout);
        switchMs = -1;
        ++done;
        QTimer::singleShot(30, next);
    });
    return app.exec();
}
