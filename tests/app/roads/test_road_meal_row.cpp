#include "support/RoadKit.h"

#include <QQuickItem>
#include <QtTest>

// A logged meal on the home screen, by touch: a tap opens its details, a
// swipe uncovers Delete.
class MealRowRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    // Home as a returning user finds it: the guide's welcome sheet waved away.
    bool openHome(const QString &lang = QStringLiteral("en"))
    {
        return kit.startHome(RoadKit::scenario(QStringLiteral("home-day.json")), lang);
    }

    QQuickItem *row(const QString &mealName)
    {
        QQuickItem *text = kit.waitFor(mealName);
        for (QQuickItem *i = text; i; i = i->parentItem())
            if (i->objectName() == QLatin1String("mealListItem")) return i;
        return nullptr;
    }

private slots:
    void cleanup() { kit.stop(); }

    void tapOpensDetails()
    {
        QVERIFY(openHome());
        QQuickItem *oats = row(QStringLiteral("Oats with banana and honey"));
        ROAD_VERIFY(kit, oats);
        QVERIFY(kit.tap(oats));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("mealDetailsScreen")));
    }

    // A finger rarely lifts where it landed: a press that drifts a few
    // pixels is still a tap.
    void sloppyTapOpensDetails()
    {
        QVERIFY(openHome());
        QQuickItem *oats = row(QStringLiteral("Oats with banana and honey"));
        ROAD_VERIFY(kit, oats);
        QVERIFY(kit.scrollIntoView(oats));
        kit.drag(oats, QPointF(3, 2), 3);
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("mealDetailsScreen")));
    }

    // The row slides towards the start of the reading direction.
    void swipeUncoversDelete_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<qreal>("towards");
        QTest::newRow("en") << QStringLiteral("en") << -0.6;
        QTest::newRow("ar") << QStringLiteral("ar") << 0.6;
    }
    void swipeUncoversDelete()
    {
        QFETCH(QString, lang);
        QFETCH(qreal, towards);
        QVERIFY(openHome(lang));
        QQuickItem *oats = row(QStringLiteral("Oats with banana and honey"));
        ROAD_VERIFY(kit, oats);
        QVERIFY(kit.scrollIntoView(oats));
        kit.swipe(oats, oats->width() * towards);
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("deleteAction")));
    }

    // Delete, cancelled in the sheet: the row closes and stays. Confirmed:
    // the row leaves the day, for good.
    void deleteConfirmedStaysGone()
    {
        QVERIFY(openHome());
        QQuickItem *oats = row(QStringLiteral("Oats with banana and honey"));
        ROAD_VERIFY(kit, oats);
        QVERIFY(kit.scrollIntoView(oats));
        kit.swipe(oats, -oats->width() * 0.6);
        QVERIFY(kit.tap(QStringLiteral("deleteAction")));
        QVERIFY(kit.tap(QStringLiteral("cancelDelete")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("deleteAction")));
        ROAD_VERIFY(kit, kit.find(QStringLiteral("Oats with banana and honey")));

        kit.swipe(oats, -oats->width() * 0.6);
        QVERIFY(kit.tap(QStringLiteral("deleteAction")));
        QVERIFY(kit.tap(QStringLiteral("confirmDelete")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("Oats with banana and honey")));
        ROAD_VERIFY(kit, kit.find(QStringLiteral("Arabic coffee and dates")));

        QVERIFY(kit.restart());
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("Arabic coffee and dates")));
        ROAD_VERIFY(kit, !kit.find(QStringLiteral("Oats with banana and honey")));
    }
};

QTEST_MAIN(MealRowRoad)
#include "test_road_meal_row.moc"
