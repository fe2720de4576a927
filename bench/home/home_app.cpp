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
//                                prints "frame MS" for every event the UI
//                                thread dispatches from the one that asks
//                                for the whole history until all MEALS meals
//                                are held and drawn
#include "AppRuntime.h"
#include "support/BenchApp.h"
#include "support/FrameTimer.h"
#include "NelvoAppState.h"
#include "controllers/MealsController.h"
#include "facility/Clock.h"
#include "facility/Registry.h"
#include "screens/home/HomeScreenState.h"
#include "utils/DayKey.h"

#include <QAnimationDriver>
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
        timer->time([] {}, [=](double) { QTimer::singleShot(settleMs, [] { QCoreApplication::exit(0); }); });
    });
}

// Times every event the UI thread's loop dispatches (nested sends belong to
// the event that made them). Events count from the one in which the history
// stops being deferred up to the frame swapped once all its meals are held.
class StepApp : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;

    void watch(QQuickWindow *window, MealsController *meals, int historyMeals)
    {
        m_meals = meals;
        m_historyMeals = historyMeals;
        m_window = window;
        m_clock.start();
        connect(window, &QQuickWindow::frameSwapped, this, [this] {
            if (m_started && held()) m_drawn = true;
        }, Qt::DirectConnection);
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!m_meals || m_done || m_depth > 0) {
            ++m_depth;
            const bool r = QGuiApplication::notify(receiver, event);
            --m_depth;
            return r;
        }
        ++m_depth;
        const qint64 start = m_clock.nsecsElapsed();
        const bool r = QGuiApplication::notify(receiver, event);
        const double ms = (m_clock.nsecsElapsed() - start) / 1e6;
        --m_depth;
        if (!m_started && !m_meals->historyDeferred()) m_started = true;
        if (m_started) {
            // Steps the frame clock makes (animation ticks, frame requests)
            // are marked: they come and go with the wait, not with the log.
            const bool tick = event->type() == QEvent::Timer
                              && (receiver == m_window || qobject_cast<QAnimationDriver *>(receiver));
            std::printf(tick ? "frame %.3f tick\n" : "frame %.3f\n", ms);
            // Only the frames the load itself asks for count, and one more
            // once all is held, so the figure shows the work, not idle frames.
            if (held() && !m_askedLast) {
                m_askedLast = true;
                m_window->update();
            }
            if (m_drawn) {
                m_done = true;
                std::fflush(stdout);
                QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            }
        }
        return r;
    }

private:
    bool held() const { return !m_meals->historyDeferred() && m_meals->heldMealCount() >= m_historyMeals; }

    MealsController *m_meals = nullptr;
    QQuickWindow *m_window = nullptr;
    int m_historyMeals = 0;
    int m_depth = 0;
    QElapsedTimer m_clock;
    bool m_started = false, m_drawn = false, m_done = false, m_askedLast = false;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR [SETTLE-MS [MEALS] | --frames N | --history-steps MEALS]\n", argv[0]);
        return 2;
    }
    // HOME_APP_QMLDEBUG: the QML profiler may attach (-qmljsdebugger=...).
    if (qEnvironmentVariableIsSet("HOME_APP_QMLDEBUG")) QQmlDebuggingEnabler::enableDebugging(true);
    StepApp app(argc, argv);
    const bool frames = argc > 3 && std::strcmp(argv[2], "--frames") == 0;
    const bool steps = argc > 3 && std::strcmp(argv[2], "--history-steps") == 0;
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

    if (steps) app.watch(window, meals, historyMeals);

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
        else if (!steps) settleAfterHistory(&timer, meals, historyMeals, settleMs);
    });
    return app.exec();
}
