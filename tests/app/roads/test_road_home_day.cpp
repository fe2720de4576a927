#include "support/RoadKit.h"

#include "controllers/MealsController.h"
#include "facility/Registry.h"

#include <QtTest>

// Home as a returning user walks it: taps on days of the strip show each
// day's meals in place of the day before's, back and forth.
class HomeDayRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

private slots:
    void cleanup() { kit.stop(); }

    void daysOfTheStrip_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ar") << QStringLiteral("ar");
    }
    void daysOfTheStrip()
    {
        QFETCH(QString, lang);
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("home-day.json")), lang));
        // The whole history (three older days) is in.
        ROAD_VERIFY(kit, kit.waitUntil([] {
            auto *meals = Registry::find<MealsController>();
            return meals && meals->allMeals().size() == 8;
        }, 20000));
        // Rows may lie below the window's edge.
        const auto listed = [this](const QString &name) { return kit.findAnywhere(name) != nullptr; };
        ROAD_VERIFY(kit, kit.waitUntil([&] { return listed(QStringLiteral("Chicken kabsa with salad")); }));

        // Each day's only meal, and one of the day before that must leave.
        const QList<std::tuple<QString, QString, QString>> walk{
            {"2026-02-28", "Mandi rice with lamb", "Chicken kabsa with salad"},
            {"2026-02-26", "Eggs and bread", "Mandi rice with lamb"},
            {"2026-02-27", "Grilled fish and rice", "Eggs and bread"},
            {"2026-03-01", "Oats with banana and honey", "Grilled fish and rice"},
            {"2026-02-28", "Mandi rice with lamb", "Oats with banana and honey"},
        };
        for (const auto &[day, shown, gone] : walk) {
            ROAD_VERIFY(kit, kit.tap(QStringLiteral("day_") + day));
            ROAD_VERIFY(kit, kit.waitUntil([&] { return listed(shown) && !listed(gone); }));
        }
    }
};

QTEST_MAIN(HomeDayRoad)
#include "test_road_home_day.moc"
