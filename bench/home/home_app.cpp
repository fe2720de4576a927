// The app on a prepared data folder, signed in, driven for the home
// benchmarks. Prints "home-ready" on the first frame that shows the home
// screen with the day's meals and water loaded, then:
//   home_app DIR [SETTLE-MS]     lets the view settle and exits (start, memory)
//   home_app DIR --frames N      changes the selected day N times and prints,
//                                per change, "frame MS": the change itself and
//                                the work of the frame that shows it
#include "AppRuntime.h"
#include "support/BenchApp.h"
#include "NelvoAppState.h"
#include "controllers/MealsController.h"
#include "facility/Clock.h"
#include "facility/Registry.h"
#include "screens/home/HomeScreenState.h"
#include "utils/DayKey.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

struct FrameProbe {
    QQuickWindow *window;
    QElapsedTimer clock;
    qint64 frameStart = -1;
    std::function<void(double)> done;
};

void driveDays(FrameProbe *probe, MealsController *meals, int remaining, int step)
{
    if (remaining == 0) {
        QCoreApplication::exit(0);
        return;
    }
    // Back through the strip and forward again, never the same day twice in a row.
    const int k = step % 56;
    const int back = 1 + (k < 29 ? k : 56 - k);
    const QString day = dayKey(Clock::today().addDays(-back));
    QElapsedTimer t;
    t.start();
    meals->updateSelectedDate(day);
    const double changeMs = t.nsecsElapsed() / 1e6;
    probe->frameStart = -1;
    probe->done = [=](double frameMs) {
        std::printf("frame %.3f\n", changeMs + frameMs);
        std::fflush(stdout);
        QTimer::singleShot(0, [=] { driveDays(probe, meals, remaining - 1, step + 1); });
    };
    probe->window->update();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [SETTLE-MS | --frames N]\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const bool frames = argc > 3 && std::strcmp(argv[2], "--frames") == 0;
    const int count = frames ? std::atoi(argv[3]) : 0;
    const int settleMs = !frames && argc > 2 ? std::atoi(argv[2]) : 0;

    const std::unique_ptr<AppRuntime> started = startBenchApp(argv[1]);
    if (!started) return 1;
    AppRuntime &runtime = *started;
    QQuickWindow *window = runtime.window();

    auto *meals = Registry::find<MealsController>();
    bool mealsIn = false, waterIn = false, ready = false;
    QObject::connect(meals, &MealsController::mealsChanged, window, [&] { mealsIn = true; window->update(); });
    QObject::connect(meals, &MealsController::waterEntriesChanged, window, [&] { waterIn = true; window->update(); });

    FrameProbe probe{window, {}, -1, {}};
    probe.clock.start();
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [&probe] { probe.frameStart = probe.clock.nsecsElapsed(); });
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (!ready) {
            if (runtime.state()->gate() != NelvoAppState::Main || !mealsIn || !waterIn) return;
            // The home page itself, not only the shell around it.
            bool home = false;
            for (QObject *root : runtime.engine()->rootObjects())
                home = home || root->findChild<HomeScreenState *>() != nullptr;
            if (!home) {
                window->update();
                return;
            }
            ready = true;
            std::printf("home-ready\n");
            std::fflush(stdout);
            if (frames) QTimer::singleShot(1000, [&] { driveDays(&probe, meals, count, 0); });
            else QTimer::singleShot(settleMs, [] { QCoreApplication::exit(0); });
            return;
        }
        if (probe.done && probe.frameStart >= 0) {
            const double ms = (probe.clock.nsecsElapsed() - probe.frameStart) / 1e6;
            auto done = std::move(probe.done);
            probe.done = nullptr;
            done(ms);
        }
    });
    return app.exec();
}
