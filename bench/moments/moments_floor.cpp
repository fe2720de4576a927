// The floor of moments_app: the least Qt Quick program doing the same visible
// work, in the app's window size: two tab buttons at the bottom, a tap on the
// first shows a page with one text, on the second a page with a bare ListView
// of ROWS plain Text rows HEIGHT pixels high, each page made anew on every
// tap as the app makes its tabs; visited like the app (TabVisits.h):
//   moments_floor ROWS HEIGHT VISITS
#include "moments/TabVisits.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ROWS HEIGHT VISITS\n", argv[0]);
        return 2;
    }
    bench::drawAtOnce();
    bench::StepApp app(argc, argv);
    const int rows = std::atoi(argv[1]), height = std::atoi(argv[2]), count = std::atoi(argv[3]);
    QQmlApplicationEngine engine;
    engine.loadData(QStringLiteral("import QtQuick\n"
                                   "Window {\n"
                                   "  id: w; width: 390; height: 844; visible: true; color: \"white\"\n"
                                   "  property int tab: 0\n"
                                   "  Component { id: home; Text { objectName: \"homeScreen\"; text: \"Home\";"
                                   " font.pixelSize: 16 } }\n"
                                   "  Component { id: moments; ListView { objectName: \"myMealsList\"; clip: true;"
                                   " model: %1\n"
                                   "    delegate: Text { width: ListView.view.width; height: %2; text: \"Row \" + index;"
                                   " font.pixelSize: 16 } } }\n"
                                   "  Loader { anchors.fill: parent; sourceComponent: w.tab === 0 ? home : moments }\n"
                                   "  Row { anchors.bottom: parent.bottom\n"
                                   "    Repeater { model: 2\n"
                                   "      Rectangle { objectName: \"navItem\" + index; width: 80; height: 66; color: \"#ddd\"\n"
                                   "        MouseArea { anchors.fill: parent; onClicked: w.tab = index } } } }\n"
                                   "}\n")
                        .arg(rows)
                        .arg(height)
                        .toUtf8());
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window) return 1;
    visits::Visitor visitor(app, window);
    const auto shown = [window](const char *name) {
        return [window, name] {
            QQuickItem *page = visits::findIn(window->contentItem(), QString::fromLatin1(name));
            return page && page->isVisible();
        };
    };

    std::function<void(int)> next = [&](int left) {
        if (left == 0) {
            QTimer::singleShot(50, [] { QCoreApplication::exit(0); });
            return;
        }
        visitor.visit("moments", QStringLiteral("navItem1"), shown("myMealsList"), [&, left] {
            visitor.visit("home", QStringLiteral("navItem0"), shown("homeScreen"), [&, left] { next(left - 1); });
        });
    };
    bench::afterFirstFrame(window, [&] { next(count); });
    return app.exec();
}
