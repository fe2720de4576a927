// The floor: the least Qt Quick program, a plain Window with one Text (no
// Controls, no ApplicationWindow: the app's first frame loads neither).
//   bench_minimal_window              exits on its first frame
//   bench_minimal_window SETTLE-MS    prints "home-ready" on its first frame,
//                                     waits and exits (start and memory floor)
//   bench_minimal_window --frames N   changes the text N times and prints, per
//                                     change, "frame MS cpu CPU": wall and
//                                     UI-thread CPU to the frame that shows it
//   bench_minimal_window --steps N    changes the text N times, 3 s apart, and
//                                     prints "frame MS cpu CPU [tick]" for
//                                     every event the UI thread dispatches in
//                                     the 3 s after each, a line "window"
//                                     before each (the floor of the
//                                     home benchmark's step figures)
// The frame and step modes draw a frame as soon as it is asked for
// (support/FrameTimer.h), as the app's drivers do.
#include "support/FrameTimer.h"
#include "support/StepApp.h"

#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <functional>

int main(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    const bool frames = argc > 2 && std::strcmp(argv[1], "--frames") == 0;
    const bool steps = argc > 2 && std::strcmp(argv[1], "--steps") == 0;
    if (frames || steps) bench::drawAtOnce();
    bench::StepApp app(argc, argv);
    const int count = frames || steps ? std::atoi(argv[2]) : 0;
    const int settleMs = !frames && !steps && argc > 1 ? std::atoi(argv[1]) : -1;
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        Window {
            width: 390; height: 844; visible: true
            Text { objectName: "text"; anchors.centerIn: parent; text: "Nelvo"; font.pixelSize: 32 }
        }
    )");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) return 1;
    QObject *text = window->findChild<QObject *>(QStringLiteral("text"));
    bench::FrameTimer timer(window);
    std::function<void(int)> drive = [&](int remaining) {
        if (remaining == 0) {
            QCoreApplication::exit(0);
            return;
        }
        timer.time([&] { text->setProperty("text", QStringLiteral("Day %1").arg(remaining)); },
                   [&, remaining](double ms, double cpu) {
                       bench::printFrame("frame", ms, cpu);
                       QTimer::singleShot(0, [&, remaining] { drive(remaining - 1); });
                   });
    };
    // One change, then every step of the next 3 s; the next change after that.
    std::function<void(int)> stepAfter = [&](int remaining) {
        if (remaining == 0) {
            app.watch({});
            QCoreApplication::exit(0);
            return;
        }
        std::printf("window\n");
        app.watch([&](QObject *receiver, QEvent::Type type, double ms, double cpu) {
            bench::printFrame("frame", ms, cpu, bench::isFrameClockStep(receiver, type, window) ? "tick" : nullptr);
        });
        QTimer::singleShot(0, [&, remaining] { text->setProperty("text", QStringLiteral("Day %1").arg(remaining)); });
        QTimer::singleShot(3000, [&, remaining] {
            app.watch({});
            QTimer::singleShot(0, [&, remaining] { stepAfter(remaining - 1); });
        });
    };
    bool first = true;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        if (!first) return;
        first = false;
        if (frames || steps) {
            std::printf("home-ready\n");
            std::fflush(stdout);
            QTimer::singleShot(1000, [&] { frames ? drive(count) : stepAfter(count); });
        } else if (settleMs >= 0) {
            std::printf("home-ready\n");
            std::fflush(stdout);
            QTimer::singleShot(settleMs, [] { QCoreApplication::exit(0); });
        } else {
            std::printf("first-frame %lld ms after main\n", static_cast<long long>(sinceMain.elapsed()));
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
    });
    return app.exec();
}
