#include "support/RoadKit.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// A mouse wheel turned over a page or a sheet above home: the page's own
// list scrolls, and nothing of it reaches home beneath, which stands where
// the user left it when they come back.
class WheelRoad : public QObject {
    Q_OBJECT
    RoadKit kit;
    QQuickItem *home = nullptr;

    static qreal contentY(QQuickItem *flick) { return flick->property("contentY").toReal(); }

    // The first shown vertical list under `root` with more to show than it holds.
    static QQuickItem *scroller(QQuickItem *root)
    {
        if (!root || !root->isVisible()) return nullptr;
        if (root->inherits("QQuickFlickable") && root->property("contentHeight").toReal() > root->height() + 1
            && root->property("flickableDirection").toInt() != 1 /* HorizontalFlick */)
            return root;
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = scroller(child)) return found;
        return nullptr;
    }

    static QQuickItem *ancestorWith(QQuickItem *item, const char *property)
    {
        for (QQuickItem *i = item; i; i = i->parentItem())
            if (i->property(property).isValid()) return i;
        return nullptr;
    }

    static QPointF centreOf(QQuickItem *item) { return item->mapToScene({item->width() / 2, item->height() / 2}); }

    // Turns the wheel at `scene`, then waits for every list to come to rest.
    void turn(QPointF scene, int notches, QQuickItem *own = nullptr)
    {
        kit.wheel(scene, notches);
        kit.waitUntil([&] {
            return !home->property("moving").toBool() && (!own || !own->property("moving").toBool());
        }, 5000);
    }

    // Over the page's own list down to its end and on, then over its top
    // edge: its list moved, home did not. A page that holds all it shows
    // (a short meal's details) has no list to move: home still stays.
    void wheelOverPage(QQuickItem *page)
    {
        ROAD_VERIFY(kit, kit.settle(page));
        const qreal homeY = contentY(home);
        QQuickItem *own = scroller(page);
        if (!own) {
            turn(centreOf(page), 10);
            turn(QPointF(kit.window()->width() / 2, 24), 10);
            QCOMPARE(contentY(home), homeY);
            return;
        }
        const qreal ownY = contentY(own);
        turn(centreOf(own), 3, own);
        QVERIFY2(contentY(own) > ownY, "the page's own list scrolls");
        turn(centreOf(own), 40, own);
        turn(QPointF(kit.window()->width() / 2, 24), 10, own);
        QCOMPARE(contentY(home), homeY);
    }

private slots:
    void cleanup() { kit.stop(); }

    void wheelStaysOnTop()
    {
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("home-day.json"))));
        home = kit.waitFor(QStringLiteral("homeScroll"));
        ROAD_VERIFY(kit, home && home->property("contentHeight").toReal() > home->height() + 100);

        // Settings, pushed by the avatar.
        QVERIFY(kit.tap(QStringLiteral("profileAvatar")));
        QQuickItem *title = kit.waitFor(RoadKit::tr("settings.title"));
        ROAD_VERIFY(kit, title);
        wheelOverPage(ancestorWith(title, "flickable"));
        if (QTest::currentTestFailed()) return;
        QVERIFY(kit.tap(QStringLiteral("backButton")));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return kit.routes() == 0; }));

        // A meal's details.
        QVERIFY(kit.tap(QStringLiteral("Oats with banana and honey")));
        QQuickItem *details = kit.waitFor(QStringLiteral("mealDetailsScreen"));
        ROAD_VERIFY(kit, details);
        wheelOverPage(details);
        if (QTest::currentTestFailed()) return;
        QVERIFY(kit.tap(QStringLiteral("detailsBack")));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return kit.routes() == 0; }));

        // The ＋ panel: over a tile, and over the dimmed home around it. (The
        // tap on the meal scrolled home to show it: home stays there.)
        const qreal homeY = contentY(home);
        QVERIFY(kit.tap(QStringLiteral("addButton")));
        QQuickItem *tile = kit.waitFor(RoadKit::tr("utils.describeFood"));
        ROAD_VERIFY(kit, tile && kit.settle(tile));
        turn(centreOf(tile), 10);
        const QPointF above(kit.window()->width() / 2, 160);
        turn(above, 10);
        QCOMPARE(contentY(home), homeY);
        QVERIFY(kit.tap(kit.window()->contentItem(), above)); // a tap outside closes it
        ROAD_VERIFY(kit, kit.waitUntil([&] { return kit.routes() == 0; }));
        QCOMPARE(contentY(home), homeY);

        // Home itself still follows the wheel.
        turn(centreOf(home), 3);
        QVERIFY(contentY(home) > homeY);
    }
};

QTEST_MAIN(WheelRoad)
#include "test_road_wheel.moc"
