#include "MealRoads.h"

#include <QtTest>

// Logging a meal by hand: the add button, "Enter calories manually", a meal
// type, then the sheet's emoji, name and numbers typed by key presses. The
// meal is complete at once and shows on home with its figures.
class ManualRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    bool typeInto(const QString &field, const QString &text)
    {
        if (text.isEmpty()) return true;
        if (!kit.tap(field + QStringLiteral("Input"))) return false;
        kit.type(text);
        return kit.waitUntil([&] { return kit.find(field + QStringLiteral("Input"))->property("text") == text; });
    }

private slots:
    void cleanup() { kit.stop(); }

    void typedMealLandsOnHome_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("mealTypeKey");
        QTest::addColumn<QString>("mealType");
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<QStringList>("typed"); // name, calories, protein, carbs, fat
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("calories");
        QTest::addColumn<QList<int>>("macros");
        QTest::newRow("everything typed") << "en" << "meals.snack" << "snack" << "🥗"
                                          << QStringList{"Chicken salad", "250", "30", "12.5", "9"}
                                          << "Chicken salad" << 250 << QList<int>{30, 13, 9};
        // No name: the sheet names the meal in the language of the moment.
        QTest::newRow("calories only, arabic") << "ar" << "meals.breakfast" << "breakfast" << ""
                                               << QStringList{"", "180", "", "", ""}
                                               << "مدخل يدوياً" << 180 << QList<int>{0, 0, 0};
    }

    void typedMealLandsOnHome()
    {
        QFETCH(QString, lang);
        QFETCH(QString, mealTypeKey);
        QFETCH(QString, mealType);
        QFETCH(QString, emoji);
        QFETCH(QStringList, typed);
        QFETCH(QString, name);
        QFETCH(int, calories);
        QFETCH(QList<int>, macros);

        QVERIFY(roads::openHome(kit, lang));
        ROAD_VERIFY(kit, roads::startRoad(kit, QStringLiteral("utils.manualCalories"), mealTypeKey));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("caloriesFieldInput")));

        if (!emoji.isEmpty()) QVERIFY(kit.tap(emoji));
        const QStringList fields{"mealNameField", "caloriesField", "proteinField", "carbsField", "fatField"};
        for (int i = 0; i < fields.size(); ++i) ROAD_VERIFY(kit, typeInto(fields[i], typed[i]));

        QVERIFY(kit.tap(roads::tr(QStringLiteral("common.save"))));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("caloriesFieldInput")));

        QQuickItem *row = roads::mealRow(kit, name);
        ROAD_VERIFY(kit, row);
        QCOMPARE(roads::sectionOf(row), mealType);
        QVERIFY2(roads::rowShows(row, calories, macros), qPrintable(roads::textsIn(row).join(" | ")));
        if (!emoji.isEmpty()) QVERIFY(roads::textsIn(row).contains(emoji));
    }
};

QTEST_MAIN(ManualRoad)
#include "test_road_manual.moc"
