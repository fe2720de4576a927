// The app on a prepared data folder, signed in, driven on one long screen:
//   screen_app DIR recipes|plans|timeline STEPS [MEALS]
// prints "first MS cpu CPU" (from the route or tab opened to the swap of the
// first frame that shows the list laid out), "rows N HEIGHT" (how many rows
// it made and the median row's height, for the floor), then STEPS times
// "scroll MS cpu CPU" (one wheel step delivered to the window, to the frame
// that shows the list moved) and, for plans, STEPS times "switch MS cpu CPU"
// (the other plan chosen, to the frame whose header names it). Each figure
// is wall and UI-thread CPU milliseconds over the same span, frames drawn as
// soon as asked for (support/FrameTimer.h). The timeline (the own meals of
// the Moments tab) opens once all MEALS meals of the log are held.
// bench_screen_frames prepares the folders and runs it; by hand, on a folder
// it kept (BENCH_KEEP_DATA=1):
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software taskset -c 5 \
//     build/bench/screenframes/bench_screen_app DIR/plans plans 40
#include "AppRuntime.h"
#include "support/BenchApp.h"
#include "support/FrameTimer.h"
#include "NelvoAppState.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "facility/Registry.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// By the visual tree: a page a loader made is its item's child there.
QQuickItem *findIn(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name) return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findIn(child, name)) return found;
    return nullptr;
}

QQuickItem *findItem(QQuickWindow *window, const char *name)
{
    return findIn(window->contentItem(), QString::fromLatin1(name));
}

enum class Screen { Recipes, Plans, Timeline };

// The screen's flickable once the screen is there.
QQuickItem *flickableOf(QQuickWindow *window, Screen screen)
{
    if (screen == Screen::Timeline) return findItem(window, "myMealsList");
    QQuickItem *page = findItem(window, screen == Screen::Recipes ? "recipesListScreen" : "mealSuggestionScreen");
    return page ? page->property("flickable").value<QQuickItem *>() : nullptr;
}

QVariantMap planHeader(QQuickWindow *window)
{
    QQuickItem *section = findItem(window, "planWorkoutSection");
    QObject *state = section ? section->property("sectionState").value<QObject *>() : nullptr;
    return state ? state->property("header").toMap() : QVariantMap();
}

// A touchpad-style step: the list moves by the pixels given, as a finger
// would move it. Given at the page's edge, outside the cards, so that no
// row's own horizontal list takes it.
void wheel(QQuickWindow *window, int pixels)
{
    const QPointF at(6, window->height() / 2.0);
    QWheelEvent event(at, window->mapToGlobal(at), QPoint(0, -pixels), QPoint(0, -pixels * 120 / 100), Qt::NoButton,
                      Qt::NoModifier, Qt::ScrollUpdate, false);
    event.setTimestamp(ulong(QDateTime::currentMSecsSinceEpoch()));
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DIR recipes|plans|timeline STEPS [MEALS]\n", argv[0]);
        return 2;
    }
    bench::drawAtOnce();
    QGuiApplication app(argc, argv);
    const Screen screen = std::strcmp(argv[2], "recipes") == 0   ? Screen::Recipes
                          : std::strcmp(argv[2], "timeline") == 0 ? Screen::Timeline
                                                                  : Screen::Plans;
    const int steps = std::atoi(argv[3]);
    const int historyMeals = argc > 4 ? std::atoi(argv[4]) : 0;
    const std::unique_ptr<AppRuntime> started = startBenchApp(argv[1]);
    if (!started) return 1;
    AppRuntime &runtime = *started;
    QQuickWindow *window = runtime.mainWindow();
    bench::FrameTimer timer(window);

    int scrolled = 0, switched = 0;
    qreal direction = 1;
    std::optional<QCoro::Task<void>> write;
    std::function<void()> scroll, planSwitch;
    const auto finish = [] { QTimer::singleShot(50, [] { QCoreApplication::exit(0); }); };

    scroll = [&] {
        if (scrolled == steps) {
            if (screen == Screen::Plans) QTimer::singleShot(300, planSwitch);
            else finish();
            return;
        }
        QQuickItem *flick = flickableOf(window, screen);
        const qreal room = flick->property("contentHeight").toReal() - flick->height();
        const qreal from = flick->property("contentY").toReal();
        // Down the list and back, a screen's worth every few steps (a list
        // view's content may start above 0).
        const qreal down = from - flick->property("originY").toReal();
        if ((direction > 0 && down + 240 > room) || (direction < 0 && down < 240)) direction = -direction;
        timer.time([&] { wheel(window, int(120 * direction)); },
                   [&](double ms, double cpu) {
                       bench::printFrame("scroll", ms, cpu);
                       ++scrolled;
                       QTimer::singleShot(10, scroll);
                   },
                   [flick, from, since = std::make_shared<QElapsedTimer>()] {
                       if (!since->isValid()) since->start();
                       if (since->elapsed() > 3000) qFatal("the list did not move");
                       return flick->property("contentY").toReal() != from;
                   });
    };

    planSwitch = [&] {
        if (switched == steps) {
            finish();
            return;
        }
        const QString target = switched % 2 ? QStringLiteral("plan-a") : QStringLiteral("plan-b");
        const QString title = switched % 2 ? QStringLiteral("Strength A") : QStringLiteral("Strength B");
        timer.time([&, target] { write.emplace(Registry::find<UserController>()->updateField(QStringLiteral("currentPlanId"), target)); },
                   [&](double ms, double cpu) {
                       bench::printFrame("switch", ms, cpu);
                       ++switched;
                       QTimer::singleShot(300, planSwitch);
                   },
                   [window, title] { return planHeader(window).value(QStringLiteral("title")).toString() == title; });
    };

    const auto open = [&] {
        const QString route = screen == Screen::Recipes    ? QStringLiteral("recipes-list")
                              : screen == Screen::Timeline ? QStringLiteral("tab-1")
                                                           : QStringLiteral("tab-2");
        timer.time([&, route] { runtime.openRoute(route); },
                   [&](double ms, double cpu) {
                       bench::printFrame("first", ms, cpu);
                       QQuickItem *cards = flickableOf(window, screen);
                       // The rows (cards) and their median height, for the floor. A list
                       // view holds only the rows in view, in its content item.
                       auto *content = cards->property("contentItem").value<QQuickItem *>();
                       const QVariant listCount = cards->property("count");
                       std::vector<qreal> heights;
                       for (QQuickItem *child : (content ? content : cards)->childItems())
                           if (child->height() > 60) heights.push_back(child->height());
                       std::sort(heights.begin(), heights.end());
                       const size_t rows = listCount.isValid() ? size_t(listCount.toInt()) : heights.size();
                       std::printf("rows %zu %.0f\n", rows, heights.empty() ? 0.0 : heights[heights.size() / 2]);
                       std::fflush(stdout);
                       QTimer::singleShot(1000, scroll);
                   },
                   [&] {
                       QQuickItem *flick = flickableOf(window, screen);
                       return flick && flick->property("contentHeight").toReal() > 10 * window->height();
                   });
    };

    whenAppReady(
        &runtime, [&] { QTimer::singleShot(1500, open); },
        [&] { return Registry::find<MealsController>()->heldMealCount() >= historyMeals; });
    return app.exec();
}
