/*
 * Each test drives the app through the real window with the shared kit, which cleanup stops so the
 * next test starts afresh. storedActivities polls the stored count from the database, and
 * trainingItem finds a row in home's training list by its title. The first road checks one save
 * after a double tap. The second checks that a tap right after Save switches tabs.
 */
#include "support/RoadKit.h"

#include "cloud/Database.h"
#include "controllers/NavigationController.h"
#include "facility/Registry.h"

#include <QQuickItem>
#include <QtTest>

// An activity logged by hand from home's add button. A double tap on Save
// Workout saves it once; the second tap, landing where the closed page
// was, opens nothing beneath it.
class AddWorkoutRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    // Blocks on the asynchronous read of the activities collection, so a waitUntil predicate can
    // poll the count.
    static int storedActivities()
    {
        auto read = cloud::Database::instance()->collection(QStringLiteral("fitness_activities")).get();
        return QCoro::waitFor(read).size();
    }

    // Returns the first training row whose title property equals title, or null if none is listed.
    QQuickItem *trainingItem(const QString &title) const
    {
        for (QQuickItem *item : kit.findAll(QStringLiteral("trainingItem")))
            if (item->property("title").toString() == title) return item;
        return nullptr;
    }

private slots:
    void cleanup() { kit.stop(); }

    void doubleTapOnSaveSavesOnce()
    {
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("home-day.json"))));
        auto *nav = Registry::find<NavigationController>();
        QVERIFY(nav);
        // The tab shown before saving; the second tap must leave it unchanged.
        const int tab = nav->currentIndex();

        QVERIFY(kit.tap(QStringLiteral("addButton")));
        QVERIFY(kit.tap(RoadKit::tr(QStringLiteral("fitness.logWorkout"))));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("saveWorkout")));
        const QString running = RoadKit::tr(QStringLiteral("fitness.workoutType.running"));
        QVERIFY(kit.tap(running));
        QVERIFY(kit.tap(RoadKit::tr(QStringLiteral("fitness.intensity.moderate"))));
        QVERIFY(kit.tap(QStringLiteral("durationFieldInput")));
        kit.type(QStringLiteral("30"));
        // The calories field fills in after the duration is typed, so Save is pressed only once
        // the form has worked out that value.
        ROAD_VERIFY(kit, kit.waitUntil([this] {
            QQuickItem *calories = kit.find(QStringLiteral("caloriesFieldInput"));
            return calories && !calories->property("text").toString().isEmpty();
        }));

        QQuickItem *save = kit.find(QStringLiteral("saveWorkout"));
        QVERIFY(save);
        // The centre is taken before the tap, because once the page closes the button is gone and
        // only this point is left for the second tap.
        const QPointF at = save->mapToScene(QPointF(save->width() / 2, save->height() / 2));
        QVERIFY(kit.tap(save));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("saveWorkout")));
        kit.tapAgain(at);
        QCOMPARE(nav->currentIndex(), tab);
        // Zero routes means the second tap pushed no page over home.
        QCOMPARE(kit.routes(), 0);
        // Polled because the write lands asynchronously; a count of exactly 1 means the double tap
        // saved once.
        ROAD_VERIFY(kit, kit.waitUntil([] { return storedActivities() == 1; }));

        // Home's training list, after another tab and back, holds it once.
        QVERIFY(kit.tap(QStringLiteral("navItem2")) && kit.tap(QStringLiteral("navItem0")));
        QVERIFY(kit.tap(RoadKit::tr(QStringLiteral("home.tabWorkouts"))));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return trainingItem(running) != nullptr; }));
        QCOMPARE(kit.findAll(QStringLiteral("trainingItem")).size(), 1);
        QCOMPARE(storedActivities(), 1);

        // A quick tap elsewhere right after a Save is a tap of its own.
        QVERIFY(kit.tap(QStringLiteral("addButton")));
        QVERIFY(kit.tap(RoadKit::tr(QStringLiteral("fitness.logWorkout"))));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("saveWorkout")));
        QVERIFY(kit.tap(running) && kit.tap(RoadKit::tr(QStringLiteral("fitness.intensity.light"))));
        QVERIFY(kit.tap(QStringLiteral("durationFieldInput")));
        kit.type(QStringLiteral("20"));
        QVERIFY(kit.tap(QStringLiteral("saveWorkout")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("saveWorkout")));
        QQuickItem *analytics = kit.find(QStringLiteral("navItem4"));
        QVERIFY(analytics);
        // The tap lands at the analytics tab's centre right after Save; the switch to index 4
        // shows it was not swallowed.
        kit.tapAgain(analytics->mapToScene(QPointF(analytics->width() / 2, analytics->height() / 2)));
        ROAD_VERIFY(kit, kit.waitUntil([nav] { return nav->currentIndex() == 4; }));
        // Two stored activities: the first save plus this one.
        ROAD_VERIFY(kit, kit.waitUntil([] { return storedActivities() == 2; }));
    }
};

QTEST_MAIN(AddWorkoutRoad)
#include "test_road_add_workout.moc"
