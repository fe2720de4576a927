#include "support/MessageLog.h"
#include "support/RoadKit.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The analytics tab by touch: its period control changes what every chart
// covers, a touched calorie bar tells its day, the period starts at 7 days
// on every visit, and the weight section leads to the weight records.
class AnalyticsRoad : public QObject {
    Q_OBJECT
    RoadKit kit;


    bool openAnalytics()
    {
        if (!kit.tap(QStringLiteral("navItem4"))) return false;
        return kit.waitFor(QStringLiteral("analyticsScreen")) != nullptr;
    }

    // Every section card names the period under its title.
    bool periodShown(const char *labelKey) { return kit.findAll(RoadKit::tr(labelKey)).size() > 1; }

    // The section `name` names the period of `labelKey` under its title.
    bool sectionShows(const char *name, const char *labelKey)
    {
        QQuickItem *section = kit.findAnywhere(QString::fromLatin1(name));
        for (QQuickItem *label : kit.findAll(RoadKit::tr(labelKey)))
            if (section && section->isAncestorOf(label) && label->isVisible()) return true;
        return false;
    }

    // A touch on bar `index` of the calorie chart (0, the oldest day, at the left).
    bool touchBar(int index, int days)
    {
        QQuickItem *chart = kit.waitFor(QStringLiteral("calorieChart"));
        if (!chart || !kit.scrollIntoView(chart)) return false;
        QQuickItem *plot = nullptr;
        for (QQuickItem *item : kit.findAll(QStringLiteral("barPlot")))
            if (chart->isAncestorOf(item)) plot = item;
        return plot && kit.tap(plot, QPointF(plot->width() * (index + 0.5) / days, plot->height() / 2));
    }

    // Drags the page up by its side margin (the charts keep the drags that
    // start on them) until `item` stands in the upper part of the window,
    // clear of the tab bar.
    bool bringUp(QQuickItem *item)
    {
        const qreal height = kit.window()->height();
        for (int i = 0; i < 10; ++i) {
            if (item->mapToScene(QPointF(0, item->height())).y() < height * 0.6) return true;
            kit.drag(QPointF(6, height * 0.6), QPointF(0, -height / 3));
            QQuickItem *page = kit.findAnywhere(QStringLiteral("analyticsScroll"));
            kit.waitUntil([page] { return page && !page->property("moving").toBool(); });
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("analytics-trends.json"))));
    }
    void cleanupTestCase() { kit.stop(); }

    void periodsAndCharts()
    {
        const MessageLog log;
        QVERIFY(openAnalytics());
        ROAD_VERIFY(kit, kit.waitUntil([this] { return periodShown("analytics.last7Days"); }));

        QVERIFY(kit.tap(RoadKit::tr("analytics.last3Days")));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return periodShown("analytics.last3Days"); }));
        QVERIFY(touchBar(0, 3));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.findContaining(QStringLiteral("12/03/2026")); }));

        QVERIFY(kit.scrollIntoView(kit.find(QStringLiteral("periodControl"))));
        QVERIFY(kit.tap(RoadKit::tr("analytics.last14Days")));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return periodShown("analytics.last14Days"); }));
        QVERIFY(touchBar(1, 14));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.findContaining(QStringLiteral("02/03/2026")); }));

        // The sections further down name the new period once scrolled to.
        const std::pair<const char *, const char *> sections[] = {{"weightSection", "analytics.weightChange"},
                                                                   {"macroSection", "analytics.macroDistribution"}};
        for (const auto &[section, title] : sections) {
            QQuickItem *heading = kit.findAnywhere(RoadKit::tr(title));
            QVERIFY(heading && bringUp(heading));
            ROAD_VERIFY(kit, kit.waitUntil([&] { return sectionShows(section, "analytics.last14Days"); }));
        }

        // Another tab and back: the tab is built anew at 7 days.
        QVERIFY(kit.tap(QStringLiteral("navItem0")));
        QVERIFY(kit.waitGone(QStringLiteral("analyticsScreen")));
        QVERIFY(openAnalytics());
        ROAD_VERIFY(kit, kit.waitUntil([this] { return periodShown("analytics.last7Days"); }));
        QVERIFY(!periodShown("analytics.last14Days"));
        // No switch re-evaluated a binding inside its own write.
        QCOMPARE(log.containing(QStringLiteral("Binding loop")), QStringList());
    }

    void weightSectionOpensRecords()
    {
        QVERIFY(openAnalytics());
        QQuickItem *title = nullptr;
        QVERIFY(kit.waitUntil([&] { return (title = kit.findAnywhere(RoadKit::tr("analytics.weightChange"))); }));
        QVERIFY(bringUp(title));
        QVERIFY(kit.tap(title));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 1; }));
        QVERIFY(kit.tap(QStringLiteral("backButton")));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));
        QVERIFY(kit.waitFor(QStringLiteral("analyticsScreen")));
    }
};

QTEST_MAIN(AnalyticsRoad)
#include "test_road_analytics.moc"
