#include "support/RoadKit.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <functional>

namespace {

// How many items under `root`, shown or not, are views of the QML type `type`.
int countOfType(QQuickItem *root, const char *type)
{
    if (!root) return 0;
    const QByteArray name = root->metaObject()->className();
    int n = name == type || name.startsWith(QByteArray(type) + "_QMLTYPE_") ? 1 : 0;
    for (QQuickItem *child : root->childItems()) n += countOfType(child, type);
    return n;
}

// How many shown items under `root` are named `name`.
int countInside(QQuickItem *root, const QString &name)
{
    if (!root || !root->isVisible()) return 0;
    int n = root->objectName() == name ? 1 : 0;
    for (QQuickItem *child : root->childItems()) n += countInside(child, name);
    return n;
}
} // namespace

// Workout plans by touch: a plan built in the builder, today's exercise
// logged set by set and found on the home training tab; a day still to
// come opens but is not logged; a day's exercises edited on its card.
class PlansRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    bool openPlansTab(const QString &scenario)
    {
        return kit.startHome(RoadKit::scenario(scenario)) && kit.tap(QStringLiteral("navItem2"))
               && kit.waitFor(QStringLiteral("planWorkoutSection"));
    }

    // Anywhere on the shown page, also below the fold.
    QQuickItem *onPage(const QString &name)
    {
        QQuickItem *found = nullptr;
        kit.waitUntil([&] { return (found = RoadKit::within(kit.window()->contentItem(), name)) != nullptr; });
        return found;
    }

    // The card of `day` on the plans tab, its list scrolled until the card is made.
    QQuickItem *dayCard(const QString &day)
    {
        QQuickItem *tab = kit.waitFor(QStringLiteral("mealSuggestionScreen"));
        QQuickItem *list = tab ? tab->property("flickable").value<QQuickItem *>() : nullptr;
        return kit.scrollUntil(list, [&] { return RoadKit::within(list, QStringLiteral("planDay_") + day); });
    }

    // From the builder's day `weekday`, through the picker's search.
    bool addExercise(int weekday, const QString &name)
    {
        if (!kit.tap(onPage(QStringLiteral("addExercise_%1").arg(weekday))) || !kit.tap(QStringLiteral("searchField"))) return false;
        kit.type(name.chopped(1)); // the field's own text is not the card's
        return kit.tap(name)
               && kit.tap(RoadKit::tr(QStringLiteral("gym.add_one_exercise")))
               && kit.waitFor(QStringLiteral("planBuilderScreen")) && kit.waitFor(name);
    }

    // The exercise row `name` of the plans tab's card of `day`.
    bool openExercise(const QString &day, const QString &name)
    {
        QQuickItem *card = dayCard(day);
        return card && kit.scrollIntoView(card) && kit.tap(RoadKit::within(card, name)) && kit.waitFor(QStringLiteral("saveButton"));
    }

    bool openHomeTraining()
    {
        return kit.tap(QStringLiteral("navItem0")) && kit.tap(RoadKit::tr(QStringLiteral("home.tabWorkouts")))
               && kit.waitFor(QStringLiteral("dayTotals"));
    }
    QQuickItem *trainingItem(const QString &title) const
    {
        for (QQuickItem *item : kit.findAll(QStringLiteral("trainingItem")))
            if (item->property("title").toString() == title) return item;
        return nullptr;
    }

private slots:
    void cleanup() { kit.stop(); }

    // Thursday 5 March: a plan of Thursdays and Saturdays from today; the
    // push-ups logged set by set are Thursday's, done, and on the home tab.
    void buildThenLogToday()
    {
        QVERIFY(openPlansTab(QStringLiteral("plans-none.json")));
        QVERIFY(kit.tap(QStringLiteral("createOwn")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("planBuilderScreen")));
        QVERIFY(kit.tap(onPage(QStringLiteral("dayToggle_4"))));
        QVERIFY(kit.tap(onPage(QStringLiteral("dayToggle_6"))));
        ROAD_VERIFY(kit, addExercise(4, QStringLiteral("Push-up")));
        ROAD_VERIFY(kit, addExercise(6, QStringLiteral("Crunch")));
        QVERIFY(kit.tap(onPage(QStringLiteral("createPlan"))));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("planBuilderScreen")));

        ROAD_VERIFY(kit, openExercise(QStringLiteral("2026-03-05"), QStringLiteral("Push-up")));
        const QStringList reps{QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("8")};
        for (int i = 0; i < reps.size(); ++i) {
            QQuickItem *set = onPage(QStringLiteral("setCard_%1").arg(i + 1));
            ROAD_VERIFY(kit, set);
            QVERIFY(kit.tap(RoadKit::within(set, QStringLiteral("stepperField"))));
            kit.type(reps[i]);
            kit.key(Qt::Key_Return);
            ROAD_VERIFY(kit, kit.waitUntil([&] { return RoadKit::within(set, reps[i]) != nullptr; }));
        }
        QVERIFY(kit.tap(QStringLiteral("saveButton")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("saveButton")));
        QQuickItem *thursday = dayCard(QStringLiteral("2026-03-05"));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return RoadKit::within(thursday, RoadKit::tr(QStringLiteral("gym.done"))); }));
        QVERIFY(!RoadKit::within(dayCard(QStringLiteral("2026-03-07")), RoadKit::tr(QStringLiteral("gym.done"))));

        ROAD_VERIFY(kit, openHomeTraining());
        QQuickItem *item = nullptr;
        ROAD_VERIFY(kit, kit.waitUntil([&] { return (item = trainingItem(QStringLiteral("Push-up"))) != nullptr; }));
        QCOMPARE(item->property("setCount").toInt(), 3);
    }

    // Monday 9 March, four days ahead: its push-ups open with a note, Save
    // stores nothing, the day stays planned and today's list stays empty.
    void futureDayIsNotLogged()
    {
        QVERIFY(openPlansTab(QStringLiteral("plans-week.json")));
        ROAD_VERIFY(kit, openExercise(QStringLiteral("2026-03-09"), QStringLiteral("Push-up")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("futureDayNote")));
        QVERIFY(kit.tap(QStringLiteral("saveButton")));
        // The warning shows over the note, then goes; the page stays.
        const QString note = RoadKit::tr(QStringLiteral("gym.log_future_day"));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return kit.findAll(note).size() == 2; }));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return kit.findAll(note).size() == 1; }));
        QVERIFY(kit.find(QStringLiteral("saveButton")));
        QVERIFY(kit.tap(QStringLiteral("backButton")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("saveButton")));

        QQuickItem *monday = dayCard(QStringLiteral("2026-03-09"));
        const QString planned = RoadKit::tr(QStringLiteral("gym.exercise_count")).replace(QStringLiteral("@count"), QStringLiteral("3"));
        ROAD_VERIFY(kit, RoadKit::within(monday, planned));
        QVERIFY(!RoadKit::within(monday, RoadKit::tr(QStringLiteral("gym.done"))));
        ROAD_VERIFY(kit, openHomeTraining());
        const QString nothing = RoadKit::tr(QStringLiteral("fitness.dailySummary"))
                                    .replace(QStringLiteral("@calories"), QStringLiteral("0"))
                                    .replace(QStringLiteral("@duration"), QStringLiteral("0"))
                                    .replace(QStringLiteral("@count"), QStringLiteral("0"));
        ROAD_VERIFY(kit, kit.waitFor(nothing));
        QVERIFY(kit.findAll(QStringLiteral("trainingItem")).isEmpty());
    }

    // The tab is made without a part of it made again while it is still
    // being made, when it opens and when it opens again after Home; its
    // cards come with it.
    void opensWithoutRemaking_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plan") << QStringLiteral("plans-week.json") << QStringLiteral("planDay_2026-03-05");
        QTest::newRow("no plan") << QStringLiteral("plans-none.json") << QStringLiteral("createOwn");
    }
    void opensWithoutRemaking()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, shown);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot create new component instance")));
        QVERIFY(openPlansTab(scenario));
        ROAD_VERIFY(kit, onPage(shown));
        QVERIFY(kit.tap(QStringLiteral("navItem0")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("planWorkoutSection")));
        QVERIFY(kit.tap(QStringLiteral("navItem2")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("planWorkoutSection")));
        ROAD_VERIFY(kit, onPage(shown));
    }

    // The target editor's "no target weight" line starts at the start edge
    // in either language, before and after it is ticked and when the editor
    // opens again.
    void noTargetWeightLine_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Barbell Bench Press");
        QTest::newRow("ar") << QStringLiteral("ar") << QStringLiteral("ضغط البنش بالبار");
    }
    void noTargetWeightLine()
    {
        QFETCH(QString, lang);
        QFETCH(QString, name);
        const bool rtl = lang == QLatin1String("ar");
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("plans-week.json")), lang));
        QVERIFY(kit.tap(QStringLiteral("navItem2")));
        QQuickItem *monday = dayCard(QStringLiteral("2026-03-09"));
        ROAD_VERIFY(kit, monday && kit.scrollIntoView(monday));
        QVERIFY(kit.tap(RoadKit::within(monday, QStringLiteral("editExercises"))));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return countInside(monday, QStringLiteral("deleteExercise")) == 3; }));
        const auto lineAtStart = [&] {
            QQuickItem *line = kit.waitFor(QStringLiteral("noTargetWeight"));
            QQuickItem *label = line ? RoadKit::within(line, RoadKit::tr(QStringLiteral("gym.no_target_weight"))) : nullptr;
            if (!label) return false;
            const QRectF l = line->mapRectToScene(QRectF(0, 0, line->width(), line->height()));
            QQuickItem *row = label->parentItem(); // the box and its label
            const QRectF r = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
            return rtl ? qAbs(r.right() - l.right()) < 1 : qAbs(r.left() - l.left()) < 1;
        };
        for (int round = 0; round < 2; ++round) {
            QQuickItem *row = RoadKit::within(monday, QStringLiteral("deleteExercise"))->parentItem();
            QVERIFY(kit.tap(RoadKit::within(row, name)));
            ROAD_VERIFY(kit, lineAtStart());
            QVERIFY(kit.tap(QStringLiteral("noTargetWeight")));
            ROAD_VERIFY(kit, lineAtStart());
            QVERIFY(kit.tap(QStringLiteral("doneButton")));
            ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("noTargetWeight")));
        }
    }

    // Today is Thursday 5 March. Each rest day shows its date line above
    // its title, inside its card, in either language; Friday's chips sit
    // below them, Wednesday (past) has none.
    void restDaysShowTheirLines_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ar") << QStringLiteral("ar");
    }
    void restDaysShowTheirLines()
    {
        QFETCH(QString, lang);
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("plans-week.json")), lang) && kit.tap(QStringLiteral("navItem2"))
                && kit.waitFor(QStringLiteral("planWorkoutSection")));
        const auto sceneRect = [](QQuickItem *item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); };
        for (const QString day : {QStringLiteral("2026-03-04"), QStringLiteral("2026-03-06")}) {
            QQuickItem *card = dayCard(day);
            ROAD_VERIFY(kit, card && kit.scrollIntoView(card));
            QQuickItem *line = RoadKit::within(card, QStringLiteral("dayLine"));
            QQuickItem *title = RoadKit::within(card, QStringLiteral("dayTitle"));
            QVERIFY(line && title);
            QCOMPARE(title->property("text").toString(), RoadKit::tr(QStringLiteral("gym.rest_day")));
            const QRectF box = sceneRect(card), l = sceneRect(line), t = sceneRect(title);
            QVERIFY(l.height() > 0 && t.height() > 0 && !line->property("text").toString().isEmpty());
            QVERIFY2(box.contains(l) && box.contains(t), qPrintable(day));
            QVERIFY2(l.bottom() <= t.top(), qPrintable(day));
            QQuickItem *train = RoadKit::within(card, QStringLiteral("trainThisDay"));
            if (day == QStringLiteral("2026-03-04")) {
                QVERIFY(!train && !RoadKit::within(card, QStringLiteral("swapRestDay")));
                continue;
            }
            QVERIFY(train && RoadKit::within(card, QStringLiteral("swapRestDay")));
            QVERIFY2(t.bottom() <= sceneRect(train).top() && box.contains(sceneRect(train)), qPrintable(day));
        }
    }

    // Monday 2 March, finished, opens closed: its exercises are made when
    // it is opened by a tap, and go when it is closed; so again after
    // another tab.
    void finishedDayMakesItsExercisesWhenOpened()
    {
        QVERIFY(openPlansTab(QStringLiteral("plans-week.json")));
        const QString day = QStringLiteral("2026-03-02");
        for (int visit = 0; visit < 2; ++visit) {
            QQuickItem *monday = dayCard(day);
            ROAD_VERIFY(kit, monday && kit.scrollIntoView(monday));
            QCOMPARE(countOfType(monday, "WorkoutExerciseRow"), 0);
            QVERIFY(kit.tap(RoadKit::within(monday, QStringLiteral("dayHeader"))));
            ROAD_VERIFY(kit, kit.waitUntil([&] { return countOfType(monday, "WorkoutExerciseRow") == 3; }));
            QVERIFY(RoadKit::within(monday, QStringLiteral("Push-up")));
            QVERIFY(kit.tap(RoadKit::within(monday, QStringLiteral("dayHeader"))));
            ROAD_VERIFY(kit, kit.waitUntil([&] { return countOfType(monday, "WorkoutExerciseRow") == 0; }));
            QVERIFY(kit.tap(QStringLiteral("navItem0")) && kit.tap(QStringLiteral("navItem2")));
        }
    }

    // Friday 6 March, a rest day: trained with a plank for this day only,
    // it becomes a workout of one exercise; the Friday after stays at rest.
    void trainARestDay()
    {
        QVERIFY(openPlansTab(QStringLiteral("plans-week.json")));
        QQuickItem *friday = dayCard(QStringLiteral("2026-03-06"));
        ROAD_VERIFY(kit, friday && kit.scrollIntoView(friday));
        QVERIFY(kit.tap(RoadKit::within(friday, QStringLiteral("trainThisDay"))));
        QVERIFY(kit.tap(QStringLiteral("searchField")));
        kit.type(QStringLiteral("Plan"));
        QVERIFY(kit.tap(QStringLiteral("Plank")));
        ROAD_VERIFY(kit, kit.tap(RoadKit::tr(QStringLiteral("gym.add_one_exercise"))));
        ROAD_VERIFY(kit, kit.tap(RoadKit::tr(QStringLiteral("gym.apply_this_only"))));
        const QString one = RoadKit::tr(QStringLiteral("gym.exercise_count")).replace(QStringLiteral("@count"), QStringLiteral("1"));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return RoadKit::within(friday, one) && RoadKit::within(friday, QStringLiteral("Plank")); }));
        QVERIFY(!RoadKit::within(friday, QStringLiteral("trainThisDay")));
        QQuickItem *next = dayCard(QStringLiteral("2026-03-13"));
        ROAD_VERIFY(kit, next && RoadKit::within(next, QStringLiteral("trainThisDay")));
    }

    // Monday 9 March in edit mode: a row's bin takes it off the list at once,
    // Done for this day only stores two; the Monday after keeps its three.
    void editDayRemovesARow()
    {
        QVERIFY(openPlansTab(QStringLiteral("plans-week.json")));
        QQuickItem *monday = dayCard(QStringLiteral("2026-03-09"));
        ROAD_VERIFY(kit, monday && kit.scrollIntoView(monday));
        QVERIFY(kit.tap(RoadKit::within(monday, QStringLiteral("editExercises"))));
        const QString bin = QStringLiteral("deleteExercise");
        ROAD_VERIFY(kit, kit.waitUntil([&] { return countInside(monday, bin) == 3; }));
        QVERIFY(kit.tap(RoadKit::within(monday, bin)));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return countInside(monday, bin) == 2; }));
        QQuickItem *done = RoadKit::within(monday, QStringLiteral("saveEdit"));
        ROAD_VERIFY(kit, done && kit.scrollIntoView(done));
        QVERIFY(kit.tap(done));
        QVERIFY(kit.tap(RoadKit::tr(QStringLiteral("gym.apply_this_only"))));

        const auto planned = [](int n) {
            return RoadKit::tr(QStringLiteral("gym.exercise_count")).replace(QStringLiteral("@count"), QString::number(n));
        };
        ROAD_VERIFY(kit, kit.waitUntil([&] { return countInside(monday, bin) == 0 && RoadKit::within(monday, planned(2)); }));
        ROAD_VERIFY(kit, RoadKit::within(dayCard(QStringLiteral("2026-03-16")), planned(3)));
    }
};

QTEST_MAIN(PlansRoad)
#include "test_road_plans.moc"
