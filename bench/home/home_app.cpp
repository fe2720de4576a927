// The app on a prepared data folder, signed in, driven for the home
// benchmarks (bench_home runs it; the modes stand alone too). Prints
// "home-ready" on the first frame that shows the home screen with the day's
// meals and water loaded, then:
//   home_app DIR [SETTLE-MS [MEALS]]
//                                waits until all MEALS meals of the log are
//                                held (the history read after the first
//                                frame), draws a frame, lets the view settle
//                                and exits (start, memory)
//   home_app DIR --frames N [MEALS]
//                                once all MEALS meals are held, changes the
//                                selected day N times, back from yesterday to
//                                59 days back and forward again (day 30 left
//                                out), and prints per change "frame MS cpu
//                                CPU near|far": wall and UI-thread CPU from the
//                                date set to the swap of the frame that shows
//                                the day; near is a day of the strip drawn
//                                ahead (1-29 back), far one beyond it (31-59)
//   home_app DIR --history-steps MEALS
//                                prints "frame MS cpu CPU [after] [tick]" for
//                                every event the UI thread dispatches from the
//                                one that asks for the whole history until 3 s
//                                after all MEALS meals are held ("after": once
//                                held, where the writes the history sets off
//                                land)
//   home_app DIR --log-meal K MEALS
//                                once all MEALS meals are held and 4 s have
//                                passed, logs a meal for today K times, 3 s
//                                apart, and prints "frame MS cpu CPU [tick]"
//                                for every event the UI thread dispatches from
//                                the one that logs it to 3 s after (a line
//                                "window" before each meal's)
// The frame and step modes draw a frame as soon as one is asked for
// (support/FrameTimer.h). HOME_APP_PHASES and HOME_APP_QMLDEBUG: see below.
//
// By hand, on a folder bench_home prepared (BENCH_KEEP_DATA=1 keeps them), or
// one made with bench_home_generate_log and the runner:
//   build/bench/home/bench_home_generate_log 1095 /tmp/3y.json
//   QT_QPA_PLATFORM=offscreen build/src/runner/nalvo --data-dir /tmp/3y --scenario /tmp/3y.json --exit-on-first-frame
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software taskset -c 5 \
//     build/bench/home/bench_home_app /tmp/3y --frames 116 4380
#include "AppRuntime.h"
#include "support/BenchApp.h"
#include "support/FrameTimer.h"
#include "support/StepApp.h"
#include "NelvoAppState.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Registry.h"
#include "screens/home/HomeScreenState.h"
#include "models/MealModel.h"
#include "utils/DayKey.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlDebuggingEnabler>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>

namespace {

// With HOME_APP_PHASES set, each change also prints where its time went:
// "phases set A polish B sync C render D swap E" in ms since the change.
class Phases : public QObject
{
public:
    static Phases *&instance()
    {
        static Phases *p = nullptr;
        return p;
    }
    explicit Phases(QQuickWindow *window) : QObject(window)
    {
        m_clock.start();
        // The clock's own zero, in the monotonic clock's nanoseconds: for
        // finding a change in a profile recorded with that clock.
        m_reference = m_clock.msecsSinceReference() * 1000000;
        const auto at = [this](const char *name) { return [this, name] { mark(name); }; };
        connect(window, &QQuickWindow::afterAnimating, this, at("polish"), Qt::DirectConnection);
        connect(window, &QQuickWindow::beforeSynchronizing, this, at("sync"), Qt::DirectConnection);
        connect(window, &QQuickWindow::beforeRendering, this, at("render"), Qt::DirectConnection);
        connect(window, &QQuickWindow::frameSwapped, this, [this] {
            if (m_line.isEmpty()) return;
            mark("swap");
            std::printf("phases%s at %lld\n", m_line.constData(), (long long)(m_reference + m_start));
            m_line.clear();
        }, Qt::DirectConnection);
    }
    void begin() { m_start = m_clock.nsecsElapsed(); m_line.clear(); }
    void mark(const char *name)
    {
        if (m_line.isEmpty() && std::strcmp(name, "set") != 0) return;
        m_line += QByteArray(" ") + name + ' ' + QByteArray::number((m_clock.nsecsElapsed() - m_start) / 1e6, 'f', 2);
    }

private:
    QElapsedTimer m_clock;
    qint64 m_start = 0, m_reference = 0;
    QByteArray m_line;
};

// The days visited: back through the strip drawn ahead and beyond it, then
// forward again, never the same day twice in a row.
int daysBack(int step)
{
    constexpr int kDays = 58; // 1-29 and 31-59 back
    const int k = step % (2 * (kDays - 1));
    const int at = k < kDays ? k : 2 * (kDays - 1) - k;
    return at < 29 ? at + 1 : at + 2;
}

void driveDays(bench::FrameTimer *timer, MealsController *meals, HomeScreenState *home, int remaining, int step)
{
    if (remaining == 0) {
        QCoreApplication::exit(0);
        return;
    }
    const int back = daysBack(step);
    const QString day = dayKey(Clock::today().addDays(-back));
    timer->time([=] {
                    if (Phases *p = Phases::instance()) p->begin();
                    meals->updateSelectedDate(day);
                    if (Phases *p = Phases::instance()) p->mark("set");
                },
                [=](double ms, double cpu) {
                    bench::printFrame("frame", ms, cpu, back < 30 ? "near" : "far");
                    QTimer::singleShot(0, [=] { driveDays(timer, meals, home, remaining - 1, step + 1); });
                },
                [=] { return home->selectedDate() == day; });
}

// Runs `then` once the whole history is held.
void afterHistory(MealsController *meals, int historyMeals, const std::function<void()> &then)
{
    if (meals->historyDeferred() || meals->heldMealCount() < historyMeals) {
        QTimer::singleShot(10, [=] { afterHistory(meals, historyMeals, then); });
        return;
    }
    then();
}

// Memory is read at exit: only once the whole history is held and drawn.
void settleAfterHistory(bench::FrameTimer *timer, MealsController *meals, int historyMeals, int settleMs)
{
    afterHistory(meals, historyMeals, [=] {
        timer->time([] {}, [=](double, double) { QTimer::singleShot(settleMs, [] { QCoreApplication::exit(0); }); });
    });
}

// Every step from the event in which the history stops being deferred to 3 s
// after all its meals are held (one frame asked for once they are, so that
// the figure holds their drawing).
void watchHistory(bench::StepApp &app, QQuickWindow *window, MealsController *meals, int historyMeals)
{
    struct Watch {
        bool started = false, held = false;
    };
    auto watch = std::make_shared<Watch>();
    app.watch([=, &app](QObject *receiver, QEvent::Type type, double ms, double cpu) {
        if (!watch->started && !meals->historyDeferred()) watch->started = true;
        if (!watch->started) return;
        const bool tick = bench::isFrameClockStep(receiver, type, window);
        const char *tags = watch->held ? (tick ? "after tick" : "after") : (tick ? "tick" : nullptr);
        bench::printFrame("frame", ms, cpu, tags);
        if (watch->held || meals->heldMealCount() < historyMeals) return;
        watch->held = true;
        window->update();
        QTimer::singleShot(3000, [&app] {
            app.watch({});
            QCoreApplication::exit(0);
        });
    });
}

// A meal logged for today as the manual entry sheet logs it.
MealModel mealFor(UserController *user, int n)
{
    MealModel m;
    m.timestamp = Clock::now();
    m.userId = user->userModel()->userId;
    m.date = dayKey(Clock::today());
    m.name = QStringLiteral("Bench snack %1").arg(n);
    m.calories = records::Num::integer(150 + n);
    m.protein = records::Num::integer(6);
    m.carbs = records::Num::integer(20);
    m.fat = records::Num::integer(5);
    m.mealType = QStringLiteral("snack");
    m.source = QStringLiteral("manual_entry");
    m.emoji = QStringLiteral("🍎");
    m.quantity = records::Num::integer(1);
    m.healthScore = records::Num::integer(0);
    return m;
}

// Logs a meal, prints every step of it and of the 3 s after, and again until
// `remaining` are logged.
void logMeals(bench::StepApp &app, QQuickWindow *window, MealsController *meals, UserController *user, int remaining,
              int n = 0)
{
    if (remaining == 0) {
        app.watch({});
        QCoreApplication::exit(0);
        return;
    }
    static std::optional<QCoro::Task<QString>> write;
    std::printf("window\n");
    app.watch([=](QObject *receiver, QEvent::Type type, double ms, double cpu) {
        bench::printFrame("frame", ms, cpu, bench::isFrameClockStep(receiver, type, window) ? "tick" : nullptr);
    });
    QTimer::singleShot(3000, [=, &app] {
        app.watch({});
        QTimer::singleShot(0, [=, &app] { logMeals(app, window, meals, user, remaining - 1, n + 1); });
    });
    QTimer::singleShot(0, [=] { write.emplace(meals->addMeal(mealFor(user, n))); });
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [SETTLE-MS [MEALS] | --frames N [MEALS] | --history-steps MEALS | "
                             "--log-meal K MEALS]\n",
                     argv[0]);
        return 2;
    }
    const bool frames = argc > 3 && std::strcmp(argv[2], "--frames") == 0;
    const bool steps = argc > 3 && std::strcmp(argv[2], "--history-steps") == 0;
    const bool logMeal = argc > 4 && std::strcmp(argv[2], "--log-meal") == 0;
    if (frames || steps || logMeal) bench::drawAtOnce();
    // HOME_APP_QMLDEBUG: the QML profiler may attach (-qmljsdebugger=...).
    if (qEnvironmentVariableIsSet("HOME_APP_QMLDEBUG")) QQmlDebuggingEnabler::enableDebugging(true);
    bench::StepApp app(argc, argv);
    const int count = frames || logMeal ? std::atoi(argv[3]) : 0;
    const int settleMs = !frames && !steps && !logMeal && argc > 2 ? std::atoi(argv[2]) : 0;
    const int historyMeals = steps ? std::atoi(argv[3])
                             : frames ? (argc > 4 ? std::atoi(argv[4]) : 0)
                             : logMeal ? std::atoi(argv[4])
                                       : (argc > 3 ? std::atoi(argv[3]) : 0);

    const std::unique_ptr<AppRuntime> started = startBenchApp(argv[1]);
    if (!started) return 1;
    AppRuntime &runtime = *started;
    QQuickWindow *window = runtime.mainWindow();

    auto *meals = Registry::find<MealsController>();
    bool mealsIn = false, waterIn = false, ready = false;
    QObject::connect(meals, &MealsController::mealsChanged, window, [&] { mealsIn = true; window->update(); });
    QObject::connect(meals, &MealsController::waterEntriesChanged, window, [&] { waterIn = true; window->update(); });

    if (steps) watchHistory(app, window, meals, historyMeals);

    if (qEnvironmentVariableIsSet("HOME_APP_PHASES")) Phases::instance() = new Phases(window);
    bench::FrameTimer timer(window);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (ready) return;
        if (runtime.state()->gate() != NelvoAppState::Main || !mealsIn || !waterIn) return;
        // The home page itself, not only the shell around it.
        HomeScreenState *home = nullptr;
        for (QObject *root : runtime.engine()->rootObjects())
            if (!home) home = root->findChild<HomeScreenState *>();
        if (!home) {
            window->update();
            return;
        }
        ready = true;
        std::printf("home-ready\n");
        std::fflush(stdout);
        if (frames)
            afterHistory(meals, historyMeals, [&, home] {
                QTimer::singleShot(1000, [&, home] { driveDays(&timer, meals, home, count, 0); });
            });
        else if (logMeal)
            afterHistory(meals, historyMeals, [&] {
                // Past the writes the history sets off.
                QTimer::singleShot(4000, [&] { logMeals(app, window, meals, Registry::find<UserController>(), count); });
            });
        else if (!steps) settleAfterHistory(&timer, meals, historyMeals, settleMs);
    });
    return app.exec();
}
