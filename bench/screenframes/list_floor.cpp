// The floor of a long screen: the least Qt Quick program showing a ListView
// of ROWS plain Text rows HEIGHT pixels high, in the app's window size,
// driven like screen_app (frames drawn as soon as asked for):
//   list_floor ROWS HEIGHT STEPS [switch]
// "first MS cpu CPU" from the list made to its first frame, STEPS times
// "scroll MS cpu CPU" (one wheel step to the frame that shows the list moved)
// and, with `switch`, STEPS times "switch MS cpu CPU" (every row's text
// changed to the frame that shows it): wall and UI-thread CPU.
#include "support/FrameTimer.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QWheelEvent>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ROWS HEIGHT STEPS [switch]\n", argv[0]);
        return 2;
    }
    bench::drawAtOnce();
    QGuiApplication app(argc, argv);
    const int rows = std::atoi(argv[1]), height = std::atoi(argv[2]), steps = std::atoi(argv[3]);
    const bool switches = argc > 4 && std::strcmp(argv[4], "switch") == 0;
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 390; height: 844; visible: true; color: \"white\" }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) return 1;
    QQmlComponent list(&engine);
    list.setData(QStringLiteral("import QtQuick\n"
                                "ListView {\n"
                                "  property string prefix: \"Row \"\n"
                                "  model: %1\n"
                                "  delegate: Text { width: ListView.view.width; height: %2; text: ListView.view.prefix + index;"
                                " font.pixelSize: 16 }\n"
                                "}\n")
                     .arg(rows)
                     .arg(height)
                     .toUtf8(),
                 QUrl(QStringLiteral("qrc:/bench/Floor.qml")));
    bench::FrameTimer timer(window);
    QQuickItem *view = nullptr;
    int scrolled = 0, switched = 0;
    qreal direction = 1;
    std::function<void()> scroll, change;
    const auto finish = [] { QTimer::singleShot(50, [] { QCoreApplication::exit(0); }); };

    scroll = [&] {
        if (scrolled == steps) {
            if (switches) QTimer::singleShot(300, change);
            else finish();
            return;
        }
        const qreal room = view->property("contentHeight").toReal() - view->height();
        const qreal from = view->property("contentY").toReal();
        if ((direction > 0 && from + 240 > room) || (direction < 0 && from < 240)) direction = -direction;
        timer.time(
            [&] {
                const QPointF at(6, window->height() / 2.0);
                const int pixels = int(120 * direction);
                QWheelEvent event(at, window->mapToGlobal(at), QPoint(0, -pixels), QPoint(0, -pixels * 120 / 100),
                                  Qt::NoButton, Qt::NoModifier, Qt::ScrollUpdate, false);
                event.setTimestamp(ulong(QDateTime::currentMSecsSinceEpoch()));
    QCoreApplication::sendEvent(window, &event);
            },
            [&](double ms, double cpu) {
                bench::printFrame("scroll", ms, cpu);
                ++scrolled;
                QTimer::singleShot(10, scroll);
            },
            [&, from] { return view->property("contentY").toReal() != from; });
    };
    change = [&] {
        if (switched == steps) {
            finish();
            return;
        }
        timer.time([&] { view->setProperty("prefix", switched % 2 ? QStringLiteral("Row ") : QStringLiteral("Day ")); },
                   [&](double ms, double cpu) {
                       bench::printFrame("switch", ms, cpu);
                       ++switched;
                       QTimer::singleShot(300, change);
                   });
    };

    bench::afterFirstFrame(window, [&] {
            timer.time(
                [&] {
                    view = qobject_cast<QQuickItem *>(list.create());
                    view->setParentItem(window->contentItem());
                    view->setSize(window->contentItem()->size());
                },
                [&](double ms, double cpu) {
                    bench::printFrame("first", ms, cpu);
                    QTimer::singleShot(1000, scroll);
                });
    });
    return app.exec();
}
