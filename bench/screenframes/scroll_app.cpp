// The app on a prepared data folder, signed in, scrolled step by step on one
// long screen (ScrollSteps.h):
//   scroll_app DIR plans|timeline STEPS [MEALS]
// prints "first MS" and "first-cpu MS" (the tab opened, to the swap of the
// first frame that shows the list laid out), "rows N HEIGHT" (how many rows
// and the median row's height, for the floor), then STEPS steps "scroll" from
// the top down and, for plans, STEPS steps "ahead" from today's card down,
// through the days to come (open, with their exercises). The timeline (the
// own meals of the Moments tab) opens once all MEALS meals of the log are held.
// By hand, on the folders bench_scroll_steps keeps (SCROLL_STEPS_DIR):
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software QT_QPA_UPDATE_IDLE_TIME=0 \
//     taskset -c 6 build/bench/screenframes/bench_scroll_app DIR/plans plans 40
// SCROLL_APP_ONLY=scroll|ahead runs that phase alone (for a profile of it);
// APP_QMLDEBUG=1 lets the QML profiler attach (-qmljsdebugger=...).
#include "AppRuntime.h"
#include "NelvoAppState.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "facility/Registry.h"
#include "screenframes/ScrollSteps.h"
#include "support/BenchApp.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QQmlDebuggingEnabler>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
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

QQuickItem *listOf(QQuickWindow *window, bool plans)
{
    if (!plans) return findIn(window->contentItem(), QStringLiteral("myMealsList"));
    QQuickItem *page = findIn(window->contentItem(), QStringLiteral("mealSuggestionScreen"));
    return page ? page->property("flickable").value<QQuickItem *>() : nullptr;
}

// The plans list's row of today's card.
int todayRow(QQuickItem *list)
{
    auto *model = list->property("model").value<QAbstractItemModel *>();
    const int role = model ? model->roleNames().key("row", -1) : -1;
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    for (int row = 0; model && role >= 0 && row < model->rowCount(); ++row)
        if (model->data(model->index(row, 0), role).toMap().value(QStringLiteral("dayKey")).toString() == today) return row;
    return -1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DIR plans|timeline STEPS [MEALS]\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsSet("APP_QMLDEBUG")) QQmlDebuggingEnabler::enableDebugging(true);
    steps::LongestStepApp app(argc, argv);
    const bool plans = std::strcmp(argv[2], "plans") == 0;
    const int count = std::atoi(argv[3]);
    const int historyMeals = argc > 4 ? std::atoi(argv[4]) : 0;
    const QByteArray only = qgetenv("SCROLL_APP_ONLY");
    const std::unique_ptr<AppRuntime> runtime = startBenchApp(argv[1]);
    if (!runtime) return 1;
    QQuickWindow *window = runtime->mainWindow();
    steps::FrameClock clock(window);
    steps::Stepper stepper(app, clock);
    const auto finish = [] { QTimer::singleShot(50, [] { QCoreApplication::exit(0); }); };

    // Again from today's card, where the days still to come are open with their exercises.
    const auto ahead = [&] {
        QQuickItem *list = listOf(window, true);
        const int today = todayRow(list);
        if (today < 0) qFatal("no card for today");
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, today), Q_ARG(int, 0));
        QTimer::singleShot(1000, [&, list] { stepper.run("ahead", list, count, finish); });
    };

    const auto open = [&] {
        clock.time([&] { runtime->openRoute(plans ? QStringLiteral("tab-2") : QStringLiteral("tab-1")); },
                   [&](double ms, double cpu) {
                       steps::print("first", ms);
                       steps::print("first-cpu", cpu);
                       // The rows and their median height, for the floor. A list
                       // view holds only the rows in view, in its content item.
                       QQuickItem *list = listOf(window, plans);
                       auto *content = list->property("contentItem").value<QQuickItem *>();
                       std::vector<qreal> heights;
                       for (QQuickItem *child : content->childItems())
                           if (child->height() > 60) heights.push_back(child->height());
                       std::sort(heights.begin(), heights.end());
                       std::printf("rows %d %.0f\n", list->property("count").toInt(),
                                   heights.empty() ? 0.0 : heights[heights.size() / 2]);
                       std::fflush(stdout);
                       if (only == "ahead") {
                           ahead();
                           return;
                       }
                       QTimer::singleShot(1000, [&, list] {
                           stepper.run("scroll", list, count, plans && only != "scroll" ? std::function<void()>(ahead) : finish);
                       });
                   },
                   [&] {
                       QQuickItem *list = listOf(window, plans);
                       return list && list->property("contentHeight").toReal() > 10 * window->height();
                   });
    };

    // The timeline shows the whole log: it opens once the history is held.
    std::function<void()> openWhenHeld = [&] {
        auto *meals = Registry::find<MealsController>();
        if (meals && (meals->historyDeferred() || meals->heldMealCount() < historyMeals)) {
            QTimer::singleShot(20, openWhenHeld);
            return;
        }
        QTimer::singleShot(1500, open);
    };

    whenAppReady(runtime.get(), openWhenHeld);
    return app.exec();
}
