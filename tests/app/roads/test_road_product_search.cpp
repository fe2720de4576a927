#include "MealRoads.h"

#include <QtTest>

// Logging a packaged product found by name: the add button, "Search grocery
// products", a meal type, then keys typed straight away (the field has focus
// as the page opens), a result tapped, one serving more and "Add to Meal".
// Details and search close; home shows the product with its figures.
class ProductSearchRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

private slots:
    void cleanup() { kit.stop(); }

    void foundProductLandsOnHome_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("leftToRight");
        QTest::newRow("english") << "en" << "ajwa" << "Ajwa Dates" << true;
        QTest::newRow("arabic") << "ar" << "عجوة" << "تمر عجوة" << false;
    }

    void foundProductLandsOnHome()
    {
        QFETCH(QString, lang);
        QFETCH(QString, query);
        QFETCH(QString, name);
        QFETCH(bool, leftToRight);

        QVERIFY(roads::openHome(kit, lang));
        ROAD_VERIFY(kit, roads::startRoad(kit, QStringLiteral("utils.searchGrocery"), QStringLiteral("meals.snack")));
        QQuickItem *field = kit.waitFor(QStringLiteral("searchField"));
        ROAD_VERIFY(kit, field);

        // No tap on the field first: the page opens ready for typing.
        kit.type(query);
        QTRY_COMPARE(field->property("text").toString(), query);
        QCOMPARE(field->property("effectiveHorizontalAlignment").toInt(),
                 int(leftToRight ? Qt::AlignLeft : Qt::AlignRight));

        ROAD_VERIFY(kit, kit.tap(name));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("productDetailsScreen")));
        QVERIFY(kit.tap(QStringLiteral("plusButton"))); // 1.5 servings of 40 g
        QVERIFY(kit.tap(QStringLiteral("addToMeal")));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));

        // 120 kcal, 1 g protein, 31 g carbs and 0.1 g fat a serving.
        QQuickItem *row = roads::mealRow(kit, name);
        ROAD_VERIFY(kit, row);
        QCOMPARE(roads::sectionOf(row), QStringLiteral("snack"));
        QVERIFY2(roads::rowShows(row, 180, {2, 47, 0}), qPrintable(roads::textsIn(row).join(" | ")));
    }
};

QTEST_MAIN(ProductSearchRoad)
#include "test_road_product_search.moc"
