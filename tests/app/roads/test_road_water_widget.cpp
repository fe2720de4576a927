#include "support/RoadKit.h"

#include "WaterLogIntent.h"

#include <QQuickItem>
#include <QtTest>

// Water logged on the home-screen widget reaches the app's log exactly once:
// imported when the app returns to the front or at its next start, and not
// again after the app is ended and started anew.
class WaterWidgetRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    static QString litres(const QString &amount)
    {
        return RoadKit::tr(QStringLiteral("steps.litersAmount")).replace(QStringLiteral("@amount"), amount);
    }

    // The home screen's health tab, where the day's water shows.
    bool openHealthTab()
    {
        return kit.tap(RoadKit::tr(QStringLiteral("home.tabHealth")))
               && kit.waitFor(QStringLiteral("waterCard")) != nullptr;
    }

    // A tap on one of the water widget's buttons: the widget program's own
    // action, on the app's data folder.
    void tapWidget(int ml) { WaterLogIntent(ml).perform(kit.dataDir()).waitForFinished(); }

private slots:
    void cleanup() { kit.stop(); }

    void tapCountsOnce_data()
    {
        QTest::addColumn<bool>("returnToApp");
        QTest::newRow("imported on return to the app") << true;
        QTest::newRow("imported at the next start") << false;
    }
    void tapCountsOnce()
    {
        QFETCH(bool, returnToApp);
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("home-day.json"))));
        QVERIFY(openHealthTab());
        ROAD_VERIFY(kit, kit.waitFor(litres(QStringLiteral("0.00"))));

        tapWidget(250);
        if (returnToApp) {
            kit.leaveAndReturn();
            ROAD_VERIFY(kit, kit.waitFor(litres(QStringLiteral("0.25"))));
        }

        // Ended and started again: the tap counts once, and a later tap adds
        // only itself.
        QVERIFY(kit.restart());
        QVERIFY(openHealthTab());
        ROAD_VERIFY(kit, kit.waitFor(litres(QStringLiteral("0.25"))));
        tapWidget(500);
        kit.leaveAndReturn();
        ROAD_VERIFY(kit, kit.waitFor(litres(QStringLiteral("0.75"))));
        QVERIFY(kit.restart());
        QVERIFY(openHealthTab());
        ROAD_VERIFY(kit, kit.waitFor(litres(QStringLiteral("0.75"))));
    }
};

QTEST_MAIN(WaterWidgetRoad)
#include "test_road_water_widget.moc"
