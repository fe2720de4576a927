#include "support/RoadKit.h"

#include "controllers/NavigationController.h"
#include "facility/Registry.h"

#include <QQuickItem>
#include <QtTest>

// The guide's tour from the welcome sheet to its last card, by touch: each
// step shows its caption over the tab it speaks of, Back steps back, and the
// end returns to where the user was, with the app taking taps again.
class GuideTourRoad : public QObject {
    Q_OBJECT
    RoadKit kit;


private slots:
    void cleanup() { kit.stop(); }

    void tourFromStartToFinish()
    {
        QVERIFY(kit.start(RoadKit::scenario(QStringLiteral("home-day.json"))));
        auto *nav = Registry::find<NavigationController>();
        QVERIFY(nav);
        QVERIFY(kit.tap(QStringLiteral("startTour")));

        struct Step {
            const char *caption;
            int tab;
            int subTab; // -1: not the tour's to set
        };
        const QList<Step> steps{{"guide.tour.home", 0, -1},        {"guide.tour.add", 0, -1},
                                {"guide.tour.sub_meals", 0, 0},    {"guide.tour.sub_training", 0, 1},
                                {"guide.tour.sub_health", 0, 2},   {"guide.tour.moments", 1, -1},
                                {"guide.tour.plans", 2, -1},       {"guide.tour.coach", 3, -1},
                                {"guide.tour.analytics", 4, -1}};
        for (int i = 0; i < steps.size(); ++i) {
            const Step &s = steps[i];
            ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr(s.caption)));
            QCOMPARE(nav->currentIndex(), s.tab);
            if (s.subTab >= 0) QCOMPARE(nav->homeSubTab(), s.subTab);
            QCOMPARE(kit.find(RoadKit::tr("guide.tour.back")) != nullptr, i > 0);
            // Taps on the dimmed app do nothing while the tour runs.
            if (i == 0) {
                QVERIFY(kit.tap(QStringLiteral("navItem3")));
                QCOMPARE(nav->currentIndex(), 0);
            }
            if (i == 1) { // one step back and on again
                QVERIFY(kit.tap(RoadKit::tr("guide.tour.back")));
                ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr(steps[0].caption)));
            }
            QVERIFY(kit.tap(RoadKit::tr("guide.tour.next")));
            if (i == 1) {
                ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr(s.caption)));
                QVERIFY(kit.tap(RoadKit::tr("guide.tour.next")));
            }
        }

        // The last card greets by the first name, without Skip or Next.
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.findContaining(QStringLiteral("Welcome to Nelvo, Sara!")); }));
        QCOMPARE(nav->currentIndex(), 0);
        QVERIFY(!kit.find(RoadKit::tr("guide.tour.skip")));
        QVERIFY(!kit.find(RoadKit::tr("guide.tour.next")));
        QVERIFY(kit.tap(RoadKit::tr("guide.tour.start")));
        ROAD_VERIFY(kit, kit.waitGone(RoadKit::tr("guide.tour.start")));
        QCOMPARE(nav->currentIndex(), 0);
        QCOMPARE(nav->homeSubTab(), 0);
        QCOMPARE(kit.routes(), 0);

        // The app takes taps again.
        QVERIFY(kit.tap(QStringLiteral("navItem1")));
        ROAD_VERIFY(kit, kit.waitUntil([nav] { return nav->currentIndex() == 1; }));
    }
};

QTEST_MAIN(GuideTourRoad)
#include "test_road_guide_tour.moc"
