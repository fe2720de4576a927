// The floor of scroll_app: the least Qt Quick program showing a ListView of
// ROWS plain Text rows HEIGHT pixels high, in the app's window size, made and
// stepped like the app's list (ScrollSteps.h):
//   scroll_floor ROWS HEIGHT STEPS
// prints "first MS" and "first-cpu MS" (the list made, to its first frame),
// then STEPS steps "scroll" from the top down.
#include "screenframes/ScrollSteps.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ROWS HEIGHT STEPS\n", argv[0]);
        return 2;
    }
    steps::LongestStepApp app(argc, argv);
    const int rows = std::atoi(argv[1]), height = std::atoi(argv[2]), count = std::atoi(argv[3]);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 390; height: 844; visible: true; color: \"white\" }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) return 1;
    QQmlComponent component(&engine);
    component.setData(QStringLiteral("import QtQuick\n"
                                     "ListView {\n"
                                     "  model: %1\n"
                                     "  delegate: Text { width: ListView.view.width; height: %2; text: \"Row \" + index;"
                                     " font.pixelSize: 16 }\n"
                                     "}\n")
                          .arg(rows)
                          .arg(height)
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/bench/Floor.qml")));
    steps::FrameClock clock(window);
    steps::Stepper stepper(app, clock);
    QQuickItem *list = nullptr;

    bench::afterFirstFrame(window, [&] {
            clock.time(
                [&] {
                    list = qobject_cast<QQuickItem *>(component.create());
                    list->setParentItem(window->contentItem());
                    list->setSize(window->contentItem()->size());
                },
                [&](double ms, double cpu) {
                    steps::print("first", ms);
                    steps::print("first-cpu", cpu);
                    QTimer::singleShot(1000, [&] {
                        stepper.run("scroll", list, count, [] { QTimer::singleShot(50, [] { QCoreApplication::exit(0); }); });
                    });
                });
    });
    return app.exec();
}
