// What one delegate costs, outside any list: the app on a prepared data
// folder, then COUNT times the QML given made in the main window (after a
// frame each), printing "make MS" (UI-thread CPU of the creation) and "frame
// MS" (UI-thread CPU from there to the swap of the frame that first draws it)
// and "total MS" (UI-thread CPU from the creation until 150 ms later: a
// picture loaded and painted after the first frame counts there).
// The first WARM are made and dropped first, untimed:
//   delegate_cost DIR COUNT WARM 'import Nalvo\nWorkoutExerciseRow { ... }'
// A diagnostic beside screen_app, for one delegate's parts.
#include "AppRuntime.h"
#include "support/BenchApp.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}
} // namespace

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s DIR COUNT WARM QML\n", argv[0]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    const int count = std::atoi(argv[2]), warm = std::atoi(argv[3]);
    const QByteArray qml = QByteArray(argv[4]).replace("\\n", "\n");
    const std::unique_ptr<AppRuntime> runtime = startBenchApp(argv[1]);
    if (!runtime) return 1;
    QQuickWindow *window = runtime->mainWindow();
    QQmlComponent component(runtime->engine());
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench/Delegate.qml")));
    if (component.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }
    int made = 0;
    QQuickItem *last = nullptr;
    double frameFrom = -1, madeAt = 0;
    std::function<void()> next = [&] {
        delete last;
        last = nullptr;
        if (made == count + warm) {
            QCoreApplication::exit(0);
            return;
        }
        const double from = cpuMs();
        madeAt = from;
        last = qobject_cast<QQuickItem *>(component.create());
        if (!last) qFatal("%s", qPrintable(component.errorString()));
        last->setParentItem(window->contentItem());
        last->setY(60);
        const double at = cpuMs();
        if (++made > warm) std::printf("make %.3f\n", at - from);
        frameFrom = at;
        window->update();
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (frameFrom < 0) return;
        if (made > warm) std::printf("frame %.3f\n", cpuMs() - frameFrom);
        std::fflush(stdout);
        frameFrom = -1;
        QTimer::singleShot(150, [&] {
            if (made > warm) std::printf("total %.3f\n", cpuMs() - madeAt);
            next();
        });
    });
    QTimer::singleShot(4000, next);
    return app.exec();
}
