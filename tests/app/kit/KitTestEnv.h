#pragma once

// A QML engine set up as the app sets up its own, over a temporary data
// folder, for tests of the kit's and the shell's views.

#include "support/TestGround.h"

#include "AppRuntime.h"
#include "NelvoAppState.h"
#include "controllers/LanguageController.h"
#include "controllers/NavigationController.h"
#include "controllers/ThemeController.h"
#include "controllers/UserController.h"
#include "facility/DataDir.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "store/KeyValueStore.h"
#include "translations/I18n.h"
#include "services/MealImageCache.h"
#include "widgets/MealImageProvider.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class KitTestEnv {
public:
    // The device stores, the registry, the navigator and the image cache all
    // start afresh in a new data folder.
    void setUp()
    {
        window.reset();
        engine.reset();
        dir = freshTestGround();
        Registry::setCurrentPage(0); // like start-up: these live for the process
        Registry::put(new ThemeController);
        Registry::put(new LanguageController);
        AppRuntime::registerUserControllers();
        Registry::put(new NavigationController);
        engine = std::make_unique<QQmlEngine>();
        AppRuntime::prepareEngine(engine.get());
    }

    void tearDown()
    {
        window.reset();
        engine.reset();
        clearTestGround();
        MealImageCache::resetForTests();
    }

    // Shows `body` (object declarations, which may use the kit, the widgets
    // and the main navigation's views) in an item filling a 390 by 844
    // window, mirrored as the root view mirrors Arabic when rightToLeft.
    QQuickItem *show(const QByteArray &body, bool rightToLeft = false)
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(390, 844);
        const QByteArray qml = "import QtQuick\nimport Nalvo\n"
                               "Item {\n LayoutMirroring.enabled: " + QByteArray(rightToLeft ? "true" : "false")
                               + "\n LayoutMirroring.childrenInherit: true\n" + body + "\n}\n";
        QQmlComponent component(engine.get());
        component.setData(qml, QUrl(QStringLiteral("qrc:/tests/Probe.qml")));
        QObject *object = component.create();
        if (!object) {
            qWarning().noquote() << component.errorString();
            return nullptr;
        }
        auto *item = qobject_cast<QQuickItem *>(object);
        item->setParent(window.get());
        item->setParentItem(window->contentItem());
        item->setSize(QSizeF(390, 844));
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) return nullptr;
        return item;
    }

    // An item below `root` in the visual tree (delegates of a Repeater are
    // not QObject children, so findChild does not see them).
    static QQuickItem *find(QQuickItem *root, const QString &objectName)
    {
        if (!root) return nullptr;
        for (QQuickItem *child : root->childItems()) {
            if (child->objectName() == objectName) return child;
            if (QQuickItem *found = find(child, objectName)) return found;
        }
        return nullptr;
    }

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
};
