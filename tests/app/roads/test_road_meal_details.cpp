#include "support/RoadKit.h"

#include "cloud/Database.h"
#include "translations/AppTranslations.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// A logged meal's details page, reached from home by touch: its amount
// corrected and saved, and the meal saved to log it again later.
class MealDetailsRoad : public QObject {
    Q_OBJECT
    RoadKit kit;
    const QString oats = QStringLiteral("Oats with banana and honey");

    bool openHome()
    {
        return kit.startHome(RoadKit::scenario(QStringLiteral("home-day.json")));
    }

    bool openDetails(const QString &mealName)
    {
        return kit.tap(mealName) && kit.waitFor(QStringLiteral("mealDetailsScreen"));
    }

    static QString calories(int count)
    {
        return AppTranslations::tr(QStringLiteral("meals.calorieCount"), {{QStringLiteral("count"), count}});
    }

    static QVariantMap stored(const QString &path)
    {
        auto read = cloud::Database::instance()->doc(path).get();
        return QCoro::waitFor(read).data();
    }

    // The user's meals whose source is `source`.
    static int mealsFrom(const QString &source)
    {
        auto read = cloud::Database::instance()->collection(QStringLiteral("meals")).whereEqualTo(QStringLiteral("source"), source).get();
        return QCoro::waitFor(read).size();
    }

private slots:
    void cleanup() { kit.stop(); }

    // Two components take two of the grid's three columns, from the reading
    // side, not half the row each.
    void twoComponentsKeepThreeColumns_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ar") << QStringLiteral("ar");
    }
    void twoComponentsKeepThreeColumns()
    {
        QFETCH(QString, lang);
        QJsonObject scenario = RoadKit::scenario(QStringLiteral("home-day.json"));
        QJsonObject documents = scenario.value(QStringLiteral("documents")).toObject();
        QJsonObject oatsDoc = documents.value(QStringLiteral("meals/home-b1")).toObject();
        oatsDoc.insert(QStringLiteral("components"),
                       QJsonArray{QJsonObject{{"name", "Oats"}, {"calories", 250}, {"protein", 9}, {"carbs", 45}, {"fat", 5}},
                                  QJsonObject{{"name", "Banana"}, {"calories", 90}, {"protein", 1}, {"carbs", 13}, {"fat", 0}}});
        documents.insert(QStringLiteral("meals/home-b1"), oatsDoc);
        scenario.insert(QStringLiteral("documents"), documents);
        QVERIFY(kit.startHome(scenario, lang));
        ROAD_VERIFY(kit, openDetails(oats));

        // Each tile holds its delete mark.
        QQuickItem *mark = nullptr;
        ROAD_VERIFY(kit, kit.waitUntil([&] { return (mark = kit.findAnywhere(QStringLiteral("deleteComponent"))); }));
        QVERIFY(kit.scrollIntoView(mark));
        QList<QQuickItem *> tiles;
        for (QQuickItem *m : kit.findAll(QStringLiteral("deleteComponent"))) tiles.append(m->parentItem());
        QCOMPARE(tiles.size(), 2);
        QQuickItem *grid = tiles.first()->parentItem();
        const qreal third = (grid->width() - 2 * 12) / 3;
        for (QQuickItem *tile : tiles) QVERIFY2(qAbs(tile->width() - third) < 1, qPrintable(QString::number(tile->width())));
        // The first tile stands at the reading side's edge of the grid.
        const QRectF firstRect = tiles.first()->mapRectToItem(grid, QRectF(0, 0, tiles.first()->width(), tiles.first()->height()));
        if (lang == QLatin1String("ar"))
            QVERIFY2(qAbs(firstRect.right() - grid->width()) < 1, qPrintable(QString::number(firstRect.right())));
        else
            QVERIFY2(qAbs(firstRect.left()) < 1, qPrintable(QString::number(firstRect.left())));
    }

    // One and a half bowls instead of one: saved, the row and the
    // breakfast totals show it, and so does the next start.
    void correctAmount()
    {
        QVERIFY(openHome());
        ROAD_VERIFY(kit, kit.waitFor(calories(340)));
        ROAD_VERIFY(kit, openDetails(oats));
        QVERIFY(kit.tap(QStringLiteral("quantityPlus")));
        ROAD_VERIFY(kit, kit.waitUntil([this] {
            QQuickItem *q = kit.find(QStringLiteral("quantityText"));
            return q && q->property("text").toString() == QLatin1String("1.5");
        }));
        QVERIFY(kit.tap(QStringLiteral("saveMeal")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("mealDetailsScreen")));

        ROAD_VERIFY(kit, kit.waitFor(calories(510)));
        QCOMPARE(stored(QStringLiteral("meals/home-b1")).value(QStringLiteral("quantity")).toDouble(), 1.5);
        QVERIFY(kit.restart());
        ROAD_VERIFY(kit, kit.waitFor(calories(510)));
    }

    // Saved from its page, then logged again from the saved meals as a
    // snack: home lists it twice.
    void saveThenLogAgain()
    {
        QVERIFY(openHome());
        ROAD_VERIFY(kit, openDetails(oats));
        QVERIFY(kit.tap(QStringLiteral("savedToggle")));
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr(QStringLiteral("widget.saved"))));
        QVERIFY(kit.tap(QStringLiteral("detailsBack")));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));

        QVERIFY(kit.tap(QStringLiteral("addButton")));
        QVERIFY(kit.tap(RoadKit::tr(QStringLiteral("meals.savedFoods"))));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("savedMealsSheet")));
        QVERIFY(kit.tap(oats)); // the sheet's card, above the home row
        QVERIFY(kit.tap(QStringLiteral("mealType_snack")));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));

        // The snacks, at the end of the page, now hold the oats.
        kit.drag(kit.find(QStringLiteral("homeScroll")), QPointF(0, -600));
        const QString snacks = AppTranslations::tr(QStringLiteral("meals.macroSummary"),
                                                   {{QStringLiteral("calories"), 340}, {QStringLiteral("protein"), 12},
                                                    {QStringLiteral("carbs"), 58}, {QStringLiteral("fat"), 7}});
        ROAD_VERIFY(kit, kit.waitFor(snacks));
        QCOMPARE(mealsFrom(QStringLiteral("from_saved:home-b1")), 1);
    }
};

QTEST_MAIN(MealDetailsRoad)
#include "test_road_meal_details.moc"
