#include "AppRuntime.h"
#include "support/Registered.h"
#include "controllers/ActivityLogController.h"
#include "HealthFixture.h"

#include "controllers/MealsController.h"
#include "controllers/SettingsController.h"
#include "screens/home/HomeScreenState.h"

// The health service as the app creates it, over a health file in the data
// folder and the local cloud: what it archives and imports, and the home day
// budget that counts an imported workout.
class HealthEndToEnd : public QObject {
    Q_OBJECT
    HealthFixture f;

    QList<cloud::DocumentSnapshot> docs(const QString &collection)
    {
        return syncWait(f.db->collection(collection).get()).docs();
    }

private slots:
    void init() { f.open(QDateTime(QDate(2026, 3, 10), QTime(15, 0), QTimeZone("Asia/Riyadh"))); }
    void cleanup() { f.close(); }

    void archivesStepsAndImportsWorkoutsOnce()
    {
        QJsonArray steps;
        for (int i = 0; i < 5; ++i) steps.append(QJsonObject{{"start", -i + 0.3}, {"end", -i + 0.35}, {"count", 3000 + i}});
        QJsonArray workouts{
            QJsonObject{{"id", "A1"}, {"kind", "Running"}, {"start", 0.25}, {"end", 0.28}, {"kcal", 320}},
            QJsonObject{{"id", "A2"}, {"kind", "Yoga"}, {"start", -2.6}, {"end", -2.56}, {"kcal", 90}},
        };
        HealthFixture::writeHealth(HealthFixture::healthFile(steps, workouts));
        PreferencesStore::instance()->setValue("includeBurnedCalories", true);

        f.signUp();
        f.writeProfile(f.uid, {{"dailyCalories", qint64(2000)}});
        f.users = AppRuntime::registerUserControllers();
        f.user = f.users.user;
        Registry::put(new MealsController);
        auto *health = Registry::put(new HealthService); // the data folder's health.json
        health->init();
        f.fitness = registered::fitness(Registry::find<HealthService>());
        QTRY_VERIFY(f.user->hasProfile());

        // Start-up: access, then the backfill of the days before yesterday
        // once the profile is there.
        QTRY_VERIFY_WITH_TIMEOUT(!f.read("steps/" + f.uid + "_2026-03-06").isEmpty(), 10000);
        // A refresh as the home screen starts it, and yesterday asked for.
        Clock::advance(61 * 1000);
        syncWait(health->updateHealthData());
        QCOMPARE(f.fitness->getStepsForDate("2026-03-09"), 0);
        QTRY_COMPARE(docs("steps").size(), 5);
        QTRY_COMPARE(docs("fitness_activities").size(), 2);
        QCOMPARE(f.fitness->getStepsForDate("2026-03-09"), 3001);
        for (const cloud::DocumentSnapshot &d : docs("steps")) {
            QStringList fields = d.data().keys();
            fields.sort();
            QCOMPARE(fields, QStringList({"date", "source", "steps", "timestamp", "userId"}));
            QCOMPARE(d.id(), f.uid + "_" + d.data().value("date").toString());
        }
        QCOMPARE(f.read("steps/" + f.uid + "_2026-03-10").value("steps").toLongLong(), 3000);
        QCOMPARE(f.read("steps/" + f.uid + "_2026-03-06").value("steps").toLongLong(), 3004);

        // A second refresh a minute later stores each workout once.
        Clock::advance(61 * 1000);
        const QDateTime first = *health->lastWorkoutSync();
        syncWait(health->updateHealthData());
        QTRY_VERIFY(*health->lastWorkoutSync() > first);
        QCOMPARE(docs("fitness_activities").size(), 2);
        QCOMPARE(f.read("fitness_activities/A1").value("name").toString(), QString("الجري"));

        // Today's budget counts the imported run.
        HomeScreenState home;
        home.setUser(f.user);
        home.setActivities(f.users.activities);
        home.setMeals(Registry::find<MealsController>());
        home.setFitness(f.fitness);
        QTRY_COMPARE(home.remaining(), 2000 + 320);
        PreferencesStore::instance()->setValue("includeBurnedCalories", false);
        syncWait(f.users.activities->toggleBurnedCalories(false));
        QTRY_COMPARE(home.remaining(), 2000);
    }
};

QTEST_MAIN(HealthEndToEnd)
#include "test_health_e2e.moc"
