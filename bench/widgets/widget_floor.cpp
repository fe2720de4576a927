// The floor of the widget program's start: the least Qt Quick program showing
// the same kind of window (a QQuickWindow built in C++, phone-sized, its item
// from a QML component) with one text in the font the widgets must show. The
// text is the brand name every widget draws, in Readex Pro Arabic 600, the
// file registered from the source tree. Exits on its first frame.
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (QFontDatabase::addApplicationFont(QStringLiteral(FLOOR_FONT)) < 0) return 1;
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        Item {
            Text { anchors.centerIn: parent; text: "نالفو"; font.family: "Readex Pro Arabic"; font.weight: Font.DemiBold; font.pixelSize: 14; color: "white" }
        }
    )", QUrl());
    std::unique_ptr<QObject> root(component.create());
    auto *item = qobject_cast<QQuickItem *>(root.get());
    if (!item) return 1;
    QQuickWindow window;
    window.resize(390, 844);
    window.setColor(QColor(0x4a, 0x4d, 0x5c));
    item->setParentItem(window.contentItem());
    item->setSize(window.size());
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [] {
        std::printf("first-frame\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
    window.show();
    return QCoreApplication::exec();
}
