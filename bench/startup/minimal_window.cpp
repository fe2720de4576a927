// The floor: the least Qt Quick program, a plain Window with one Text (no
// Controls, no ApplicationWindow: the app's first frame loads neither).
//   bench_minimal_window              exits on its first frame
//   bench_minimal_window SETTLE-MS    prints "home-ready" on its first frame,
//                                     waits and exits (start and memory floor)
//   bench_minimal_window --frames N   changes the text N times and prints the
//                                     work of each change and its frame
#include "support/FrameTimer.h"

#include <QGuiApplication>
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
    QGuiApplication app(argc, argv);
    const bool frames = argc > 2 && std::strcmp(argv[1], "--frames") == 0;
    const int count = frames ? std::atoi(argv[2]) : 0;
    const int settleMs = !frames && argc > 1 ? std::atoi(argv[1]) : -1;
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
                   [&, remaining](double ms) {
                       std::printf("frame %.3f\n", ms);
                       std::fflush(stdout);
                       QTimer::singleShot(0, [&, remaining] { drive(remaining - 1); });
                   });
    };
    bool first = true;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        if (!first) return;
        first = false;
        if (frames) {
            std::printf("home-ready\n");
            std::fflush(stdout);
            QTimer::singleShot(1000, [&] { drive(count); });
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
