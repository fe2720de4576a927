#include "MealRoads.h"

#include <QQuickItem>
#include <QtTest>

// Home's date strip as a user finds it: on start and after every other tab
// and back, today is in the strip's view and marked; a day chosen in the
// strip stays chosen and in view across tabs. The recipe's "Select Date"
// dialog opens on the week of today, today marked.
class HomeStripRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    // The day's entry lies wholly inside the strip's visible width.
    static bool wholeInView(QQuickItem *strip, QQuickItem *entry)
    {
        if (!strip || !entry || !entry->isVisible() || strip->width() <= 0) return false;
        const QRectF r = entry->mapRectToItem(strip, QRectF(0, 0, entry->width(), entry->height()));
        return r.width() > 0 && r.left() >= -0.5 && r.right() <= strip->width() + 0.5;
    }

    // The entry named `name` of the strip named `stripName` (the one inside
    // `within` when given), when it lies wholly in the strip's view.
    QQuickItem *dayInView(const QString &stripName, const QString &name, QQuickItem *within = nullptr)
    {
        QQuickItem *strip = nullptr;
        for (QQuickItem *s : kit.findAll(stripName))
            if (!within || roads::ancestorNamed(s, within->objectName())) strip = s;
        if (!strip) return nullptr;
        const QList<QQuickItem *> items = strip->property("contentItem").value<QQuickItem *>()->childItems();
        for (QQuickItem *i : items)
            if (i->objectName() == name && wholeInView(strip, i)) return i;
        return nullptr;
    }

    // Today's entry in view, marked as today and as the chosen day.
    bool todayShown(const QString &today)
    {
        QQuickItem *entry = dayInView(QStringLiteral("dateStrip"), QStringLiteral("day_") + today);
        return entry && entry->property("isToday").toBool() && entry->property("isSelected").toBool()
               && roads::textsIn(entry).contains(RoadKit::tr("home.today"));
    }

    // The first item under `root` (depth first) with the property `name`.
    static QQuickItem *firstWith(QQuickItem *root, const char *name)
    {
        if (!root || !root->isVisible()) return nullptr;
        if (root->property(name).isValid()) return root;
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = firstWith(child, name)) return found;
        return nullptr;
    }
    static QQuickItem *firstNamed(QQuickItem *root, const QString &name)
    {
        if (!root || !root->isVisible()) return nullptr;
        if (root->objectName() == name) return root;
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = firstNamed(child, name)) return found;
        return nullptr;
    }

    static void langs()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ar") << QStringLiteral("ar");
    }

private slots:
    void cleanup() { kit.stop(); }

    void todayAfterEveryTab_data() { langs(); }
    void todayAfterEveryTab()
    {
        QFETCH(QString, lang);
        const QString today = QStringLiteral("2026-03-01"); // home-day.json's clock
        QVERIFY(roads::openHome(kit, lang));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return todayShown(today); }));
        for (int tab = 1; tab <= 4; ++tab) {
            QVERIFY(kit.tap(QStringLiteral("navItem%1").arg(tab)));
            ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("homeScreen")));
            QVERIFY(kit.tap(QStringLiteral("navItem0")));
            ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("homeScreen")));
            ROAD_VERIFY(kit, kit.waitUntil([&] { return todayShown(today); }));
        }

        // A day chosen in the strip is still the one shown and marked after
        // a round trip, and so is its place in the strip.
        const QString chosen = QStringLiteral("day_2026-02-27");
        QVERIFY(kit.tap(chosen));
        ROAD_VERIFY(kit, kit.waitUntil([&] {
            QQuickItem *e = dayInView(QStringLiteral("dateStrip"), chosen);
            return e && e->property("isSelected").toBool();
        }));
        QVERIFY(kit.tap(QStringLiteral("navItem2")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("homeScreen")));
        QVERIFY(kit.tap(QStringLiteral("navItem0")));
        ROAD_VERIFY(kit, kit.waitUntil([&] {
            QQuickItem *e = dayInView(QStringLiteral("dateStrip"), chosen);
            return e && e->property("isSelected").toBool();
        }));

        // A new start opens on today again.
        QVERIFY(kit.restart());
        ROAD_VERIFY(kit, kit.waitUntil([&] { return todayShown(today); }));
    }

    void selectDateOpensOnToday_data() { langs(); }
    void selectDateOpensOnToday()
    {
        QFETCH(QString, lang);
        QVERIFY(roads::openHome(kit, lang));
        QVERIFY(kit.tap(QStringLiteral("navItem2")));
        QVERIFY(kit.tap(roads::tr(QStringLiteral("suggestions.nutrition"))));
        QQuickItem *block = kit.waitFor(QStringLiteral("fitsNowBlock"));
        ROAD_VERIFY(kit, block);
        QQuickItem *card = nullptr;
        ROAD_VERIFY(kit, kit.waitUntil([&] { return (card = firstWith(block, "recipe")) != nullptr; }));
        QVERIFY(kit.tap(card));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("recipeDetailsScreen")));
        QVERIFY(kit.tap(QStringLiteral("addButton")));
        QQuickItem *servings = kit.waitFor(QStringLiteral("recipeServingsDialog"));
        ROAD_VERIFY(kit, servings);
        QVERIFY(kit.tap(firstNamed(servings, QStringLiteral("dialogNext"))));

        QQuickItem *dialog = kit.waitFor(QStringLiteral("recipeDateDialog"));
        ROAD_VERIFY(kit, dialog);
        const QString today = QStringLiteral("dateCell_2026-03-01");
        const QString before = QStringLiteral("dateCell_2026-02-28");
        ROAD_VERIFY(kit, kit.waitUntil([&] {
            QQuickItem *cell = dayInView(QStringLiteral("dateStrip"), today, dialog);
            return cell && cell->property("chosen").toBool();
        }));
        QQuickItem *cell = dayInView(QStringLiteral("dateStrip"), before, dialog);
        ROAD_VERIFY(kit, cell && !cell->property("chosen").toBool());
        QVERIFY(kit.tap(cell));
        ROAD_VERIFY(kit, kit.waitUntil([&] {
            QQuickItem *c = dayInView(QStringLiteral("dateStrip"), before, dialog);
            QQuickItem *t = dayInView(QStringLiteral("dateStrip"), today, dialog);
            return c && t && c->property("chosen").toBool() && !t->property("chosen").toBool();
        }));
    }
};

QTEST_MAIN(HomeStripRoad)
#include "test_road_home_strip.moc"
