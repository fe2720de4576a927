#include "MealRoads.h"

#include <QtTest>

// A day whose meals add up to 1445.5 kcal (1445.4999999999998 when added in
// one order): home, the coach's starter and its answer, the nutrition tab's
// header and its fits-now line all say 554 of 2000 left, the analytics tab's
// average over that day and yesterday's 1000.4 says 1223, and home still
// says 554 after the walk.
class DayFiguresRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    // The shown item named `name` whose text is `text`.
    bool shows(const QString &name, const QString &text)
    {
        return kit.waitUntil([&] {
            for (QQuickItem *item : kit.findAll(name))
                if (item->property("text").toString() == text) return true;
            return false;
        });
    }
    // Shown and in view; a streamed reply replaces its rows while it ends,
    // so the row is looked up again until one stays.
    bool showsContaining(const QString &part)
    {
        return kit.waitUntil([&] {
            QQuickItem *found = kit.findContaining(part);
            if (!found) return false;
            const QString text = found->property("text").toString();
            return kit.scrollIntoView(found) && kit.find(text);
        });
    }

private slots:
    void cleanup() { kit.stop(); }

    void everyScreenSaysOneNumber_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("English") << "en";
        QTest::newRow("Arabic, right to left") << "ar";
    }
    void everyScreenSaysOneNumber()
    {
        QFETCH(QString, lang);
        QVERIFY(roads::openHome(kit, lang, RoadKit::scenario(QStringLiteral("home-halves.json"))));
        ROAD_VERIFY(kit, shows(QStringLiteral("remainingCalories"), QStringLiteral("554")));

        // The coach: its starter, then its answer to a question.
        QVERIFY(kit.tap(QStringLiteral("navItem3")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("coachSelect")));
        ROAD_VERIFY(kit, showsContaining(RoadKit::tr("coach.starter.meal_under").replace("@count", "554")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("chatButton")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("chatScreen")));
        QVERIFY(kit.tap(QStringLiteral("composerField")));
        kit.type(lang == "en" ? QStringLiteral("How am I doing today?") : QStringLiteral("كيف حالي اليوم؟"));
        QVERIFY(kit.tap(QStringLiteral("composerButton")));
        ROAD_VERIFY(kit, showsContaining(lang == "en" ? QStringLiteral("554 kcal left") : QStringLiteral("يتبقى 554 سعرة")));
        ROAD_VERIFY(kit, kit.findContaining(QStringLiteral("1446")));
        kit.key(Qt::Key_Back);
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));

        // The nutrition tab: what is left, and the line over the fitting meals.
        QVERIFY(kit.tap(QStringLiteral("navItem2")));
        QVERIFY(kit.tap(RoadKit::tr("suggestions.nutrition")));
        ROAD_VERIFY(kit, shows(QStringLiteral("remainingCalories"), QStringLiteral("554")));
        ROAD_VERIFY(kit, showsContaining(RoadKit::tr("diet.fits_now_sub").replace("@kcal", "554")));

        // Analytics: the week's average of the two logged days.
        QVERIFY(kit.tap(QStringLiteral("navItem4")));
        QQuickItem *average = kit.waitFor(QStringLiteral("averageCaloriesTile"));
        ROAD_VERIFY(kit, average);
        ROAD_VERIFY(kit, kit.waitUntil([&] { return roads::textsIn(average).contains(QStringLiteral("1223")); }));

        // Back on home, the same figure.
        QVERIFY(kit.tap(QStringLiteral("navItem0")));
        ROAD_VERIFY(kit, shows(QStringLiteral("remainingCalories"), QStringLiteral("554")));
    }
};

QTEST_MAIN(DayFiguresRoad)
#include "test_road_day_figures.moc"
