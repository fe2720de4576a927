#include "MealRoads.h"

#include "WaterLogIntent.h"
#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "cloud/Timestamp.h"
#include "facility/Clock.h"

#include <QQuickItem>
#include <QTimeZone>
#include <QtTest>

// A device whose zone Qt does not know (TZ naming no zone, or no zone data):
// the app keeps the C library's local time (UTC for an unknown name). Home's
// strip shows real days, a meal typed in is stored with its day and moment
// and shows again after a restart, and water logged on the widget arrives.
// ctest runs this program with TZ=Nowhere/Land.
class UnknownZoneRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    // home-day.json on the device's own zone: its clock and time stamps are
    // read as local time.
    static QJsonObject scenario()
    {
        QJsonObject json = RoadKit::scenario(QStringLiteral("home-day.json"));
        json.remove(QStringLiteral("timezone"));
        return json;
    }
    static QDateTime scenarioNow() { return QDateTime(QDate(2026, 3, 1), QTime(20, 30), QTimeZone::utc()); }

    QVariantMap storedWhere(const QString &collection, const QString &field, const QVariant &value)
    {
        const auto found = QCoro::waitFor(cloud::Database::instance()->collection(collection).whereEqualTo(field, value).get());
        return found.empty() ? QVariantMap() : found.docs().constFirst().data();
    }
    static qint64 millisOf(const QVariant &stamp)
    {
        return stamp.canConvert<cloud::Timestamp>() ? stamp.value<cloud::Timestamp>().toMillis() : -1;
    }

    bool typeInto(const QString &field, const QString &text)
    {
        if (!kit.tap(field + QStringLiteral("Input"))) return false;
        kit.type(text);
        return kit.waitUntil([&] { return kit.find(field + QStringLiteral("Input"))->property("text") == text; });
    }
    // Today's entry of the strip and yesterday's, each showing its day of the month.
    bool stripShowsDays()
    {
        QQuickItem *today = kit.findAnywhere(QStringLiteral("day_2026-03-01"));
        QQuickItem *yesterday = kit.findAnywhere(QStringLiteral("day_2026-02-28"));
        return today && yesterday && today->property("isToday").toBool()
               && roads::textsIn(today).contains(QStringLiteral("1")) && roads::textsIn(yesterday).contains(QStringLiteral("28"));
    }
    static QString litres(const QString &amount)
    {
        return RoadKit::tr(QStringLiteral("steps.litersAmount")).replace(QStringLiteral("@amount"), amount);
    }

private slots:
    void initTestCase() { QVERIFY2(!QTimeZone::systemTimeZone().isValid(), "run with TZ naming no zone"); }
    void cleanup() { kit.stop(); }

    void homeShowsTheDays()
    {
        QVERIFY(roads::openHome(kit, QStringLiteral("en"), scenario()));
        QVERIFY(Clock::zone().isValid());
        QCOMPARE(Clock::now(), scenarioNow());
        ROAD_VERIFY(kit, kit.waitUntil([this] { return stripShowsDays(); }));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("Oats with banana and honey")));
        // Yesterday's meal under yesterday, and back on another tab.
        QVERIFY(kit.tap(QStringLiteral("day_2026-02-28")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("Mandi rice with lamb")));
        QVERIFY(kit.tap(QStringLiteral("navItem1")));
        QVERIFY(kit.tap(QStringLiteral("navItem0")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("Mandi rice with lamb")));
    }

    void typedMealKeepsItsDay()
    {
        QVERIFY(roads::openHome(kit, QStringLiteral("en"), scenario()));
        ROAD_VERIFY(kit, roads::startRoad(kit, QStringLiteral("utils.manualCalories"), QStringLiteral("meals.snack")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("caloriesFieldInput")));
        ROAD_VERIFY(kit, typeInto(QStringLiteral("mealNameField"), QStringLiteral("Dates and laban")));
        ROAD_VERIFY(kit, typeInto(QStringLiteral("caloriesField"), QStringLiteral("210")));
        QVERIFY(kit.tap(roads::tr(QStringLiteral("common.save"))));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("caloriesFieldInput")));
        ROAD_VERIFY(kit, roads::mealRow(kit, QStringLiteral("Dates and laban")));

        const QVariantMap stored = storedWhere(QStringLiteral("meals"), QStringLiteral("name"), QStringLiteral("Dates and laban"));
        QCOMPARE(stored.value(QStringLiteral("date")).toString(), QStringLiteral("2026-03-01"));
        QCOMPARE(millisOf(stored.value(QStringLiteral("timestamp"))), scenarioNow().toMSecsSinceEpoch());

        QVERIFY(kit.restart());
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("homeScreen")));
        ROAD_VERIFY(kit, roads::mealRow(kit, QStringLiteral("Dates and laban")));
        QVERIFY(kit.tap(QStringLiteral("navItem1")));
        QVERIFY(kit.tap(QStringLiteral("navItem0")));
        ROAD_VERIFY(kit, roads::mealRow(kit, QStringLiteral("Dates and laban")));
    }

    // The widget program runs in the same unknown zone.
    void widgetWaterArrives()
    {
        QVERIFY(roads::openHome(kit, QStringLiteral("en"), scenario()));
        QVERIFY(kit.tap(RoadKit::tr(QStringLiteral("home.tabHealth"))));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("waterCard")));
        ROAD_VERIFY(kit, kit.waitFor(litres(QStringLiteral("0.00"))));
        QCOMPARE(WaterLogIntent(250).perform(kit.dataDir()).result(), WaterLogIntent::Outcome::Logged);
        kit.leaveAndReturn();
        ROAD_VERIFY(kit, kit.waitFor(litres(QStringLiteral("0.25"))));
        const QString uid = cloud::Auth::instance()->currentUser()->uid;
        const QVariantMap stored = storedWhere(QStringLiteral("water"), QStringLiteral("userId"), uid);
        QCOMPARE(stored.value(QStringLiteral("date")).toString(), QStringLiteral("2026-03-01"));
        QCOMPARE(millisOf(stored.value(QStringLiteral("timestamp"))), scenarioNow().toMSecsSinceEpoch());
    }
};

QTEST_MAIN(UnknownZoneRoad)
#include "test_road_unknown_zone.moc"
