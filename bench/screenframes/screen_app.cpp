// The app on a prepared data folder, signed in, driven on one long screen:
//   screen_app DIR recipes|plans STEPS
// prints "first MS" (from the route or tab opened to the swap of the first
// frame that shows the list laid out), "rows N HEIGHT" (how many rows it made
// and the first row's height, for the floor), then STEPS times "scroll MS"
// (one wheel step delivered to the window, to the frame that shows the list
// moved) and, for plans, STEPS times "switch MS" (the other plan chosen, to
// the frame whose header names it).
#include "AppRuntime.h"
#include "support/BenchApp.h"
#include "support/FrameTimer.h"
#include "NelvoAppState.h"
#include "controllers/UserController.h"
#include "facility/Registry.h"

#include <QDateTime>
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

// The screen's flickable once the screen is there.
QQuickItem *flickableOf(QQuickWindow *window, bool recipes)
{
    QQuickItem *page = findItem(window, recipes ? "recipesListScreen" : "mealSuggestionScreen");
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
        std::fprintf(stderr, "usage: %s DIR recipes|plans STEPS\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const bool recipes = std::strcmp(argv[2], "recipes") == 0;
    const int steps = std::atoi(argv[3]);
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
            if (recipes) finish();
            else QTimer::singleShot(300, planSwitch);
            return;
        }
        QQuickItem *flick = flickableOf(window, recipes);
        const qreal room = flick->property("contentHeight").toReal() - flick->height();
        const qreal from = flick->property("contentY").toReal();
        // Down the list and back, a screen's worth every few steps (a list
        // view's content may start above 0).
        const qreal down = from - flick->property("originY").toReal();
        if ((direction > 0 && down + 240 > room) || (direction < 0 && down < 240)) direction = -direction;
        timer.time([&] { wheel(window, int(120 * direction)); },
                   [&](double ms) {
                       std::printf("scroll %.3f\n", ms);
                       std::fflush(stdout);
                       ++scrolled;
                       QTimer::singleShot(10, scroll);
                   },
                   [flick, from, frames = 0]() mutable {
                       if (++frames > 30) qFatal("the list did not move");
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
                   [&](double ms) {
                       std::printf("switch %.3f\n", ms);
                       std::fflush(stdout);
                       ++switched;
                       QTimer::singleShot(300, planSwitch);
                   },
                   [window, title] { return planHeader(window).value(QStringLiteral("title")).toString() == title; });
    };

    const auto open = [&] {
        timer.time([&] { runtime.openRoute(recipes ? QStringLiteral("recipes-list") : QStringLiteral("tab-2")); },
                   [&](double ms) {
                       std::printf("first %.3f\n", ms);
                       QQuickItem *cards = flickableOf(window, recipes);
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
                       QQuickItem *flick = flickableOf(window, recipes);
                       return flick && flick->property("contentHeight").toReal() > 10 * window->height();
                   });
    };

    bool ready = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (ready) return;
        auto *user = Registry::find<UserController>();
        if (runtime.state()->gate() != NelvoAppState::Main || !user || !user->hasProfile()) {
            window->update();
            return;
        }
        ready = true;
        std::printf("app-ready\n");
        std::fflush(stdout);
        QTimer::singleShot(1500, open);
    });
    return app.exec();
}
