#include "MealRoads.h"

#include <QtTest>

// Logging a meal by describing it: from the add button to the finished row
// on home, in both languages. Keys typed as the sheet opens land in its
// field. The field's hint and typed text sit at the start edge of the
// language: left in English, right in Arabic.
class DescribeRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

private slots:
    void cleanup() { kit.stop(); }

    void describedMealLandsOnHome_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("mealTypeKey");
        QTest::addColumn<QString>("mealType");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("calories");
        QTest::addColumn<QList<int>>("macros");
        QTest::newRow("english") << "en" << "a plate of rice with grilled chicken" << "meals.breakfast" << "breakfast"
                                 << int(Qt::AlignLeft) << "Rice, Grilled chicken" << 508
                                 << QList<int>{52, 56, 6};
        QTest::newRow("arabic") << "ar" << "طبق رز مع دجاج مشوي" << "meals.dinner" << "dinner"
                                << int(Qt::AlignRight) << "رز ودجاج مشوي" << 508
                                << QList<int>{52, 56, 6};
    }

    void describedMealLandsOnHome()
    {
        QFETCH(QString, lang);
        QFETCH(QString, description);
        QFETCH(QString, mealTypeKey);
        QFETCH(QString, mealType);
        QFETCH(int, alignment);
        QFETCH(QString, name);
        QFETCH(int, calories);
        QFETCH(QList<int>, macros);

        QVERIFY(roads::openHome(kit, lang));
        ROAD_VERIFY(kit, roads::startRoad(kit, QStringLiteral("utils.describeFood"), mealTypeKey));

        QQuickItem *hint = kit.waitFor(roads::tr(QStringLiteral("meals.descriptionHint")));
        ROAD_VERIFY(kit, hint);
        QCOMPARE(hint->property("effectiveHorizontalAlignment").toInt(), alignment);

        // No tap on the field first: the sheet opens ready for typing.
        kit.type(description);
        QQuickItem *field = kit.find(QStringLiteral("descriptionField"));
        QTRY_COMPARE(field->property("text").toString(), description);
        QCOMPARE(field->property("effectiveHorizontalAlignment").toInt(), alignment);
        // The caret at the text's start lies on the language's start half.
        kit.key(Qt::Key_Home);
        const qreal caret = field->property("cursorRectangle").toRectF().center().x();
        QCOMPARE(caret < field->width() / 2, alignment == int(Qt::AlignLeft));

        QVERIFY(kit.tap(roads::tr(QStringLiteral("meals.addMeal"))));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("descriptionField")));

        QQuickItem *row = roads::mealRow(kit, name);
        ROAD_VERIFY(kit, row);
        QCOMPARE(roads::sectionOf(row), mealType);
        QVERIFY2(roads::rowShows(row, calories, macros), qPrintable(roads::textsIn(row).join(" | ")));
    }
};

QTEST_MAIN(DescribeRoad)
#include "test_road_describe.moc"
