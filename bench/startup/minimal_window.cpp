// The floor: a Qt application with one Qt Quick window and a text.
//   bench_minimal_window              exits on its first frame
//   bench_minimal_window SETTLE-MS    prints "home-ready" on its first frame,
//                                     waits and exits (start and memory floor)
//   bench_minimal_window --frames N   changes the text N times and prints the
//                                     work of each change and its frame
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
        import QtQuick.Controls
        ApplicationWindow {
            width: 390; height: 844; visible: true
            Text { objectName: "text"; anchors.centerIn: parent; text: "Nelvo"; font.pixelSize: 32 }
        }
    )");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) return 1;
    QObject *text = window->findChild<QObject *>(QStringLiteral("text"));
    bool first = true;
    QElapsedTimer clock;
    clock.start();
    qint64 frameStart = -1;
    std::function<void(double)> done;
    std::function<void(int)> drive = [&](int remaining) {
        if (remaining == 0) {
            QCoreApplication::exit(0);
            return;
        }
        QElapsedTimer t;
        t.start();
        text->setProperty("text", QStringLiteral("Day %1").arg(remaining));
        const double changeMs = t.nsecsElapsed() / 1e6;
        frameStart = -1;
        done = [&, changeMs, remaining](double frameMs) {
            std::printf("frame %.3f\n", changeMs + frameMs);
            std::fflush(stdout);
            QTimer::singleShot(0, [&, remaining] { drive(remaining - 1); });
        };
        window->update();
    };
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [&] { frameStart = clock.nsecsElapsed(); });
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        if (first) {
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
            return;
        }
        if (done && frameStart >= 0) {
            const double ms = (clock.nsecsElapsed() - frameStart) / 1e6;
            auto d = std::move(done);
            done = nullptr;
            d(ms);
        }
    });
    return app.exec();
}
