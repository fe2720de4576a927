// The floor of the meal log's steps: the least Qt Quick program (a Window
// with one Text) doing the same work as the app after a meal is logged: the
// text changes, and the widget feed's files (the store's figures, then the
// five reloads, each locked and synced) are written on a thread of its own.
//   meal_log_floor DIR
// One second after its first frame it changes the text, writes, and prints
// "frame CPU-MS wall WALL-MS" for every event its UI thread dispatches from
// the change until 3 s after.
#include "support/StepClock.h"
#include "store/AppGroupStore.h"
#include "store/WidgetReload.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    bench::StepClockApp app(argc, argv);
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("floor_group"));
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
    app.setWindow(window);
    QThreadPool files;
    files.setMaxThreadCount(1);
    int logged = 0;
    const auto log = [&] {
        app.startRecording();
        ++logged;
        text->setProperty("text", QStringLiteral("Meals %1").arg(logged));
        // The figures the app's feed publishes, as many and of the same kinds.
        QVariantMap figures;
        for (int i = 0; i < 15; ++i) figures.insert(QStringLiteral("figure%1").arg(i), qint64(1000 + i + logged));
        for (int i = 0; i < 3; ++i) figures.insert(QStringLiteral("text%1").arg(i), QStringLiteral("2026-12-16"));
        files.start([folder, figures] {
            AppGroupStore(folder).set(figures);
            for (const QString &kind : WidgetReload::kinds()) WidgetReload::bump(folder, kind);
        });
        QTimer::singleShot(3000, &app, [&] {
            app.stopRecording();
            app.print();
            QCoreApplication::exit(0);
        });
    };
    bool first = true;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        if (!first) return;
        first = false;
        std::printf("home-ready\n");
        std::fflush(stdout);
        QTimer::singleShot(1000, &app, log);
    });
    const int code = app.exec();
    files.waitForDone();
    return code;
}
