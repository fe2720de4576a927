#include "support/RoadKit.h"

#include "cloud/Database.h"

#include <QLocale>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>


// A plan made in the builder with a start date chosen on the calendar
// sheet, and an older plan moved over: either way the plans tab shows the
// new plan from its top, its header whole.
class PlanMakingRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    bool openPlansTab(const QString &scenario, const QString &lang)
    {
        return kit.startHome(RoadKit::scenario(scenario), lang) && kit.tap(QStringLiteral("navItem2"))
               && kit.waitFor(QStringLiteral("planWorkoutSection"));
    }

    QQuickItem *onPage(const QString &name)
    {
        QQuickItem *found = nullptr;
        kit.waitUntil([&] { return (found = RoadKit::within(kit.window()->contentItem(), name)) != nullptr; });
        return found;
    }

    // The plans tab at rest at its top, its title and avatar row inside the window.
    bool atTop()
    {
        QQuickItem *tab = kit.waitFor(QStringLiteral("mealSuggestionScreen"));
        QQuickItem *list = tab ? tab->property("flickable").value<QQuickItem *>() : nullptr;
        QQuickItem *title = onPage(RoadKit::tr(QStringLiteral("suggestions.nalvo")));
        if (!list || !title || !kit.settle(title)) return false;
        const qreal offset = list->property("contentY").toReal() - list->property("originY").toReal();
        const QRectF t = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
        const QRectF l = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        if (qAbs(offset) > 0.5 || t.top() < l.top()) {
            qWarning() << "plans tab offset" << offset << "title" << t << "list" << l;
            return false;
        }
        return true;
    }

    static QVariantMap onlyPlan()
    {
        auto read = cloud::Database::instance()->collection(QStringLiteral("user_plans")).get();
        const cloud::QuerySnapshot snap = QCoro::waitFor(read);
        return snap.size() == 1 ? snap.docs().constFirst().data() : QVariantMap();
    }

private slots:
    void cleanup() { kit.stop(); }

    // Thursday 5 March: April is a tap away, its 9th (a Thursday) a tap on
    // its cell; the plan starts there. Days before yesterday take no tap.
    void startDateFromTheCalendar_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ar") << QStringLiteral("ar");
    }
    void startDateFromTheCalendar()
    {
        QFETCH(QString, lang);
        QVERIFY(openPlansTab(QStringLiteral("plans-none.json"), lang));
        QVERIFY(kit.tap(QStringLiteral("createOwn")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("planBuilderScreen")));
        QVERIFY(kit.tap(onPage(QStringLiteral("dayToggle_4"))));
        QVERIFY(kit.tap(onPage(QStringLiteral("addExercise_4"))) && kit.tap(QStringLiteral("searchField")));
        const QString pushUp = lang == QLatin1String("ar") ? QStringLiteral("تمرين الضغط") : QStringLiteral("Push-up");
        kit.type(pushUp.chopped(1)); // the field's own text is not the card's
        QVERIFY(kit.tap(pushUp));
        QVERIFY(kit.tap(RoadKit::tr(QStringLiteral("gym.add_one_exercise"))));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("planBuilderScreen")));

        const QLocale locale(lang);
        QQuickItem *shownDate = onPage(QStringLiteral("startDate"));
        QVERIFY(shownDate);
        QCOMPARE(shownDate->property("text").toString(), locale.toString(QDate(2026, 3, 5), QStringLiteral("d MMM yyyy")));
        QVERIFY(kit.tap(shownDate));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("startDateSheet")));
        // 3 March is before yesterday: no answer, the sheet stays.
        QQuickItem *third = kit.waitFor(QStringLiteral("day_2026-03-03"));
        ROAD_VERIFY(kit, third && third->width() > 20 && third->height() > 20);
        QVERIFY(kit.tap(third));
        QVERIFY(kit.find(QStringLiteral("startDateSheet")));
        QVERIFY(!kit.find(QStringLiteral("previousMonth"))->isEnabled());
        // March 2026 begins on a Sunday, the week's first day in English: its
        // first week is the top row, not a blank one.
        QQuickItem *marchFirst = kit.find(QStringLiteral("day_2026-03-01"));
        QCOMPARE(marchFirst->y(), 0.0);
        const qreal sundayColumn = marchFirst->x();

        QVERIFY(kit.tap(QStringLiteral("nextMonth")));
        QQuickItem *ninth = kit.waitFor(QStringLiteral("day_2026-04-09"));
        ROAD_VERIFY(kit, ninth);
        // Days follow the reading direction: the 9th after the 8th, on the same row.
        QQuickItem *eighth = kit.find(QStringLiteral("day_2026-04-08"));
        // Each day under its weekday: 5 April is a Sunday as 1 March was.
        QCOMPARE(kit.find(QStringLiteral("day_2026-04-05"))->x(), sundayColumn);
        const QRectF r9 = ninth->mapRectToScene(QRectF(0, 0, ninth->width(), ninth->height()));
        const QRectF r8 = eighth->mapRectToScene(QRectF(0, 0, eighth->width(), eighth->height()));
        QCOMPARE(r9.top(), r8.top());
        QVERIFY(lang == QLatin1String("ar") ? r9.right() <= r8.left() : r9.left() >= r8.right());
        QVERIFY(kit.tap(ninth));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("startDateSheet")));
        ROAD_VERIFY(kit, kit.waitUntil([&] {
            return shownDate->property("text").toString() == locale.toString(QDate(2026, 4, 9), QStringLiteral("d MMM yyyy"));
        }));

        QVERIFY(kit.tap(onPage(QStringLiteral("createPlan"))));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("planBuilderScreen")));
        ROAD_VERIFY(kit, kit.waitUntil([] { return !onlyPlan().isEmpty(); }));
        QCOMPARE(onlyPlan().value(QStringLiteral("start_date")).toString(), QStringLiteral("2026-04-09"));

        // The tab shows the plan from its top, and so again after Home.
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("planHeaderCard")));
        ROAD_VERIFY(kit, atTop());
        QVERIFY(kit.tap(QStringLiteral("navItem0")) && kit.tap(QStringLiteral("navItem2")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("planHeaderCard")));
        ROAD_VERIFY(kit, atTop());
    }

    // An older plan moved over from its card: the tab switches to the
    // dated plan and stays at its top.
    void migrationComesBackAtTop()
    {
        QVERIFY(openPlansTab(QStringLiteral("plans-migration.json"), QStringLiteral("en")));
        QVERIFY(kit.tap(onPage(QStringLiteral("migrateNow"))));
        QVERIFY(kit.tap(QStringLiteral("confirmMigration")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("planHeaderCard"), 20000));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("migrationCard")));
        ROAD_VERIFY(kit, atTop());
        QVERIFY(kit.tap(QStringLiteral("navItem0")) && kit.tap(QStringLiteral("navItem2")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("planHeaderCard")));
        ROAD_VERIFY(kit, atTop());
    }
};

QTEST_MAIN(PlanMakingRoad)
#include "test_road_plan_making.moc"
