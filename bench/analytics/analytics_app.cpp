// The app on a prepared data folder, signed in, on the analytics tab.
//   analytics_app DIR N   switches the period N times (3, 7, 14, 7, 3 …) and
//                         prints, per switch, "switch MS": from the period set
//                         to the swap of the frame that shows it (figures and
//                         chart geometry rebuilt, bindings, layout, drawing);
//                         the sections below the view follow after that frame,
//                         and "follow MS" is that next frame's distance from it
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
        timer.time([&, tab] { tab->setPeriod(periods[done % 4]); },
                   [&](double ms) {
                       std::printf("switch %.3f\n", ms);
                       std::fflush(stdout);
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
                   });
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
