// The app on a prepared data folder, signed in, driven for the home
// benchmarks. Prints "home-ready" on the first frame that shows the home
// screen with the day's meals and water loaded, then:
//   home_app DIR [SETTLE-MS [MEALS]]
//                                waits until all MEALS meals of the log are
//                                held (the history read after the first
//                                frame), draws a frame, lets the view settle
//                                and exits (start, memory)
//   home_app DIR --frames N [MEALS]
//                                once all MEALS meals are held, changes the
//                                selected day N times and prints, per change,
//                                "frame MS": from the date set to the swap of
//                                the frame that shows the day
//   home_app DIR --history-steps MEALS
//                                prints "frame CPU-MS wall WALL-MS" for every
//                                event the UI thread dispatches from the one
//                                that asks for the whole history until 3 s
//                                after all MEALS meals are held (the work the
//                                history sets off, the widget feed's among it)
//   home_app DIR --meal-steps MEALS
//                                once all MEALS meals are held and 3 s have
//                                passed, logs a meal for today and prints the
//                                same for every event from the one that logs
//                                it until 3 s after
#include "AppRuntime.h"
#include "support/BenchApp.h"
#include "support/FrameTimer.h"
#include "support/StepClock.h"
#include "NelvoAppState.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Registry.h"
#include "screens/home/HomeScreenState.h"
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

void driveDays(bench::FrameTimer *timer, MealsController *meals, HomeScreenState *home, int remaining, int step)
{
    if (remaining == 0) {
        QCoreApplication::exit(0);
        return;
    }
    // Back through the strip and forward again, never the same day twice in a row.
    const int k = step % 56;
    const int back = 1 + (k < 29 ? k : 56 - k);
    const QString day = dayKey(Clock::today().addDays(-back));
    timer->time([=] {
                    if (Phases *p = Phases::instance()) p->begin();
                    meals->updateSelectedDate(day);
                    if (Phases *p = Phases::instance()) p->mark("set");
                },
                [=](double ms) {
                    std::printf("frame %.3f\n", ms);
                    std::fflush(stdout);
                    QTimer::singleShot(0, [=] { driveDays(timer, meals, home, remaining - 1, step + 1); });
                },
                [=] { return home->selectedDate() == day; });
}

// The whole history held: read and all of its meals in.
bool historyHeld(const MealsController *meals, int historyMeals)
{
    return !meals->historyPending() && meals->heldMealCount() >= historyMeals;
}

// Runs `then` once the whole history is held.
void afterHistory(MealsController *meals, int historyMeals, const std::function<void()> &then)
{
    if (!historyHeld(meals, historyMeals)) {
        QTimer::singleShot(10, [=] { afterHistory(meals, historyMeals, then); });
        return;
    }
    then();
}

// Memory is read at exit: only once the whole history is held and drawn.
void settleAfterHistory(bench::FrameTimer *timer, MealsController *meals, int historyMeals, int settleMs)
{
    afterHistory(meals, historyMeals, [=] {
        timer->time([] {}, [=](double) { QTimer::singleShot(settleMs, [] { QCoreApplication::exit(0); }); });
    });
}

constexpr int kAfterMs = 3000; // how long the work a change sets off is followed

void printStepsAndExit(bench::StepClockApp &app)
{
    app.stopRecording();
    app.afterStep = nullptr;
    app.print();
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
}

// Steps from the one in which the history stops being deferred (its read
// asked for) until kAfterMs after it is held.
void recordHistorySteps(bench::StepClockApp &app, QQuickWindow *window, MealsController *meals, int historyMeals)
{
    app.setWindow(window);
    app.afterStep = [&app, window, meals, historyMeals, held = false]() mutable {
        if (!app.recording() && !held && !meals->historyDeferred()) app.startRecording();
        if (!app.recording() || held || !historyHeld(meals, historyMeals)) return;
        held = true;
        window->update(); // the held history drawn
        QTimer::singleShot(kAfterMs, &app, [&app] { printStepsAndExit(app); });
    };
}

// A meal of today logged as the meal sheets log one, in the step that starts the recording.
void recordMealSteps(bench::StepClockApp &app, QQuickWindow *window, MealsController *meals, UserController *user)
{
    app.setWindow(window);
    // For finding the log in a profile recorded with the monotonic clock (perf record -k CLOCK_MONOTONIC).
    std::printf("meal-logged at %lld\n", bench::monotonicNs());
    std::fflush(stdout);
    app.startRecording();
    MealModel meal; // as MealModel::create() makes one
    meal.timestamp = Clock::now();
    meal.userId = user->uid();
    meal.date = dayKey(Clock::today());
    meal.mealType = QStringLiteral("lunch");
    meal.name = QStringLiteral("Chicken kabsa with salad");
    meal.emoji = QStringLiteral("🍛");
    meal.calories = records::Num::real(720);
    meal.protein = records::Num::real(42.5);
    meal.carbs = records::Num::real(80.5);
    meal.fat = records::Num::real(22.5);
    meal.source = QStringLiteral("manual_entry");
    static std::optional<QCoro::Task<QString>> logging;
    logging.emplace(meals->addMeal(meal));
    QTimer::singleShot(kAfterMs, &app, [&app] { printStepsAndExit(app); });
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [SETTLE-MS [MEALS] | --frames N | --history-steps MEALS | --meal-steps MEALS]\n",
                     argv[0]);
        return 2;
    }
    // HOME_APP_QMLDEBUG: the QML profiler may attach (-qmljsdebugger=...).
    if (qEnvironmentVariableIsSet("HOME_APP_QMLDEBUG")) QQmlDebuggingEnabler::enableDebugging(true);
    bench::StepClockApp app(argc, argv);
    const bool frames = argc > 3 && std::strcmp(argv[2], "--frames") == 0;
    const bool historySteps = argc > 3 && std::strcmp(argv[2], "--history-steps") == 0;
    const bool mealSteps = argc > 3 && std::strcmp(argv[2], "--meal-steps") == 0;
    const bool steps = historySteps || mealSteps;
    const int count = frames ? std::atoi(argv[3]) : 0;
    const int settleMs = !frames && !steps && argc > 2 ? std::atoi(argv[2]) : 0;
    const int historyMeals = steps ? std::atoi(argv[3])
                             : frames ? (argc > 4 ? std::atoi(argv[4]) : 0)
                                      : (argc > 3 ? std::atoi(argv[3]) : 0);

    const std::unique_ptr<AppRuntime> started = startBenchApp(argv[1]);
    if (!started) return 1;
    AppRuntime &runtime = *started;
    QQuickWindow *window = runtime.mainWindow();

    auto *meals = Registry::find<MealsController>();
    bool mealsIn = false, waterIn = false, ready = false;
    QObject::connect(meals, &MealsController::mealsChanged, window, [&] { mealsIn = true; window->update(); });
    QObject::connect(meals, &MealsController::waterEntriesChanged, window, [&] { waterIn = true; window->update(); });

    if (historySteps) recordHistorySteps(app, window, meals, historyMeals);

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
        else if (mealSteps)
            afterHistory(meals, historyMeals, [&] {
                // The history's own work (the widget feed's write) is over.
                QTimer::singleShot(kAfterMs, [&] {
                    recordMealSteps(app, window, meals, Registry::find<UserController>());
                });
            });
        else if (!steps) settleAfterHistory(&timer, meals, historyMeals, settleMs);
    });
    return app.exec();
}
