// The app on a prepared data folder, signed in on the home screen with the
// whole history held: the coach tab and Home once, then the Moments tab
// tapped, then Home, VISITS times, each
// visit timed step by step (TabVisits.h):
//   moments_app DIR VISITS MEALS
// prints "app-ready", then per visit "window coach|home-from-coach|moments|home", its steps and
// "shown ...", and once "rows N HEIGHT" (the Moments list's day sections and
// the median section's height, for the floor). The visits start once all
// MEALS meals of the log are held and the writes the history sets off are
// done (3 s).
// By hand, on the folders bench_moments keeps (MOMENTS_DIR):
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software QT_QPA_UPDATE_IDLE_TIME=0 \
//     taskset -c 6 build/bench/moments/bench_moments_app DIR/1095 10 4380
// (STEPS_TRACE is not read here: the step lines say it all.)
#include "AppRuntime.h"
#include "NelvoAppState.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "moments/TabVisits.h"
#include "support/BenchApp.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// The Moments list with its first day sections made.
bool momentsShown(QQuickWindow *window)
{
    QQuickItem *list = visits::findIn(window->contentItem(), QStringLiteral("myMealsList"));
    if (!list || !list->isVisible() || list->property("count").toInt() == 0) return false;
    auto *content = list->property("contentItem").value<QQuickItem *>();
    const QList<QQuickItem *> children = content ? content->childItems() : QList<QQuickItem *>();
    return std::any_of(children.begin(), children.end(), [](QQuickItem *c) { return c->height() > 60; });
}

// Every meal group's rows at the height they rest at (open groups opened).
bool groupsSettled(QQuickItem *item)
{
    if (!item->isVisible()) return true;
    if (item->objectName() == QLatin1String("sectionRows")) {
        QQuickItem *rows = visits::findIn(item, QStringLiteral("sectionRowsColumn"));
        QQuickItem *section = item->parentItem();
        if (!rows || !section) return false;
        const QList<QQuickItem *> children = rows->childItems();
        const bool anyMeal = std::any_of(children.begin(), children.end(), [](QQuickItem *c) {
            return c->objectName() == QLatin1String("mealListItem");
        });
        const qreal settled = section->property("expanded").toBool() && anyMeal ? rows->implicitHeight() + 8 : 0;
        return qFuzzyCompare(item->height() + 1, settled + 1);
    }
    const QList<QQuickItem *> children = item->childItems();
    return std::all_of(children.begin(), children.end(), groupsSettled);
}

// Home as it rests: its meal groups shown and open at their height.
bool homeShown(QQuickWindow *window)
{
    QQuickItem *home = visits::findIn(window->contentItem(), QStringLiteral("homeScreen"));
    return home && home->isVisible() && visits::findIn(home, QStringLiteral("dateStrip"))
           && visits::findIn(home, QStringLiteral("sectionRows")) && groupsSettled(home);
}

// The coach tab with its chat button, or its coach picker when no coach is
// chosen yet.
bool coachShown(QQuickWindow *window)
{
    QQuickItem *content = visits::findIn(window->contentItem(), QStringLiteral("coachHomeContent"));
    if (!content || !content->isVisible()) return false;
    QQuickItem *chat = visits::findIn(content, QStringLiteral("chatButton"));
    QQuickItem *picker = visits::findIn(content, QStringLiteral("inlinePicker"));
    return (chat && chat->isVisible()) || (picker && picker->isVisible());
}

void printRows(QQuickWindow *window)
{
    QQuickItem *list = visits::findIn(window->contentItem(), QStringLiteral("myMealsList"));
    auto *content = list->property("contentItem").value<QQuickItem *>();
    std::vector<qreal> heights;
    for (QQuickItem *child : content->childItems())
        if (child->height() > 60) heights.push_back(child->height());
    std::sort(heights.begin(), heights.end());
    std::printf("rows %d %.0f\n", list->property("count").toInt(), heights.empty() ? 0.0 : heights[heights.size() / 2]);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DIR VISITS MEALS\n", argv[0]);
        return 2;
    }
    bench::drawAtOnce();
    bench::StepApp app(argc, argv);
    const int count = std::atoi(argv[2]);
    const int historyMeals = std::atoi(argv[3]);
    const std::unique_ptr<AppRuntime> runtime = startBenchApp(argv[1]);
    if (!runtime) return 1;
    QQuickWindow *window = runtime->mainWindow();
    visits::Visitor visitor(app, window);
    // A tap that shows nothing (a sheet over the tabs) ends the run as failed.
    QTimer::singleShot(60000 + count * 20000, [] {
        std::fprintf(stderr, "timed out\n");
        QCoreApplication::exit(3);
    });

    bool rowsPrinted = false;
    std::function<void(int)> next = [&](int left) {
        if (left == 0) {
            QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
            return;
        }
        visitor.visit("moments", QStringLiteral("navItem1"), [window] { return momentsShown(window); }, [&, left] {
            if (!rowsPrinted) printRows(window);
            rowsPrinted = true;
            visitor.visit("home", QStringLiteral("navItem0"), [window] { return homeShown(window); },
                          [&, left] { next(left - 1); });
        });
    };

    // The visits start on the home screen with the whole history held.
    std::function<void()> whenHeld = [&] {
        auto *meals = Registry::find<MealsController>();
        if (!homeShown(window) || !meals || meals->historyDeferred() || meals->heldMealCount() < historyMeals) {
            QTimer::singleShot(20, whenHeld);
            return;
        }
        QTimer::singleShot(3000, [&] {
            // A sheet over the tabs (the guide's welcome, shown once an account) would take the taps.
            if (Navigator::instance()->rowCount() > 0) {
                std::fprintf(stderr, "a page or sheet is open over the tabs\n");
                QCoreApplication::exit(4);
                return;
            }
            // Once a run first: the coach tab and back, its first visit
            // being the one that could start what the tab needs.
            visitor.visit("coach", QStringLiteral("navItem3"), [window] { return coachShown(window); }, [&] {
                visitor.visit("home-from-coach", QStringLiteral("navItem0"), [window] { return homeShown(window); },
                              [&] { next(count); });
            });
        });
    };

    whenAppReady(runtime.get(), whenHeld);
    return app.exec();
}
