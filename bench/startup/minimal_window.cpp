// The floor: a Qt application with one Qt Quick window and a text,
// that exits on its first frame.
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <cstdio>

int main(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        ApplicationWindow {
            width: 390; height: 844; visible: true
            Text { anchors.centerIn: parent; text: "Nelvo"; font.pixelSize: 32 }
        }
    )");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&sinceMain] {
        std::printf("first-frame %lld ms after main\n", static_cast<long long>(sinceMain.elapsed()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    return app.exec();
}
