/*
 * Tests how WidgetSync builds the snapshot of today's figures and publishes it to the shared
 * store, along with the reload requests for each widget kind. The helpers build meal and water
 * documents through their models, plus the plan days and week templates that workoutFrom reads.
 * The tests cover the snapshot's keys, types and rounding, and how today's workout is chosen. They
 * also cover skipped writes of unchanged figures, retries of failed writes, debounced store
 * changes with a flush when the app leaves the foreground, a held store lock, and the order of a
 * burst of queued jobs.
 */
#include "WidgetFixture.h"

#include "controllers/LanguageController.h"
#include "facility/AppLifecycle.h"
#include "health/FileHealthSource.h"
#include "models/HealthRecords.h"
#include "models/MealModel.h"
#include "services/HealthService.h"

#include <QFile>
#include <QLockFile>

namespace {
// Protein, carbs and fat are set to a tenth, a twentieth and a fortieth of the calories, so 1000
// kcal gives 100, 50 and 25.
QVariantMap mealDoc(const QString &userId, const QString &date, double calories)
{
    MealModel m;
    m.userId = userId;
    m.date = date;
    m.mealType = QStringLiteral("lunch");
    m.name = QStringLiteral("Lunch");
    m.calories = records::Num::real(calories);
    m.protein = records::Num::real(calories / 10);
    m.carbs = records::Num::real(calories / 20);
    m.fat = records::Num::real(calories / 40);
    m.timestamp = Clock::now();
    return m.toFirestore();
}

QVariantMap waterDoc(const QString &userId, const QString &date, int amount)
{
    WaterModel w;
    w.userId = userId;
    w.date = date;
    w.amount = amount;
    w.timestamp = Clock::now();
    return w.toFirestore();
}

// Exercise i gets order i and an id built from i; the tests read back only the count.
PlanDay planDay(const QString &type, const QString &en, const QString &ar, int exercises)
{
    PlanDay d;
    d.type = type;
    d.titleEn = en;
    d.titleAr = ar;
    for (int i = 0; i < exercises; ++i) {
        PlanExercise e;
        e.order = i;
        e.exerciseId = QStringLiteral("e%1").arg(i);
        d.exercises.append(e);
    }
    return d;
}

// Holds items default workout items; that count becomes the expected exercise count.
WeekTemplate entry(int dow, const QString &title, int items)
{
    WeekTemplate t;
    t.dow = dow;
    t.title = title;
    for (int i = 0; i < items; ++i) t.items.append(WorkoutItem());
    return t;
}
} // namespace

// Lets optional plan days and week templates travel through QTest data columns.
Q_DECLARE_METATYPE(std::optional<PlanDay>)
Q_DECLARE_METATYPE(std::optional<WeekTemplate>)

class TestWidgetFeed : public QObject, WidgetFixture {
    Q_OBJECT

private slots:
    // The profile's 1800 daily calories and 3000 ml water goal are what the signed-in snapshot
    // rows read back.
    void init() { open({{"dailyCalories", 1800}, {"dailyWaterGoal", 3000}}); }
    // Some tests leave the lifecycle Paused, so it is set back to Resumed before the fixture
    // closes.
    void cleanup()
    {
        AppLifecycle::instance()->setState(AppLifecycle::Resumed);
        close();
    }

    void snapshot_data()
    {
        // situation picks the setup done in snapshot. expected holds only the keys that row
        // checks, out of the snapshot's 18.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QVariantMap>("expected");
        // Signed out, the goals fall back to fixed defaults instead of the profile's 1800 and
        // 3000, and the language is Arabic.
        QTest::newRow("signed out: defaults") << "signed out"
            << QVariantMap{{"calorieGoal", 2000}, {"proteinGoal", 150}, {"carbsGoal", 200}, {"fatGoal", 65},
                           {"stepsGoal", 10000}, {"waterGoal", 2500}, {"caloriesConsumed", 0}, {"streak", 0},
                           {"lang", "ar"}, {"workoutType", "none"}, {"waterDate", "2026-03-01"}};
        // Today's meals total 1000 + 234.5 = 1234.5, which rounds to 1235. Protein 123.45 gives
        // 123, carbs 61.725 gives 62 and fat 30.8625 gives 31. Yesterday's 99 kcal meal is left
        // out of the totals but counts towards the streak of 2.
        QTest::newRow("halves round away from zero") << "1234.5 kcal"
            << QVariantMap{{"calorieGoal", 1800}, {"caloriesConsumed", 1235}, {"protein", 123}, {"carbs", 62},
                           {"fat", 31}, {"streak", 2}};
        // Only today's 250 ml counts; yesterday's 500 ml is ignored.
        QTest::newRow("yesterday's water does not count") << "water"
            << QVariantMap{{"waterConsumedMl", 250}, {"waterGoal", 3000}};
        QTest::newRow("language") << "english" << QVariantMap{{"lang", "en"}};
    }
    void snapshot()
    {
        QFETCH(QString, situation);
        QFETCH(QVariantMap, expected);
        if (situation == "signed out") {
            signOut();
            QTRY_VERIFY(!user->hasProfile());
        } else if (situation == "1234.5 kcal") {
            put("meals/m1", mealDoc(uid, todayKey(), 1000));
            put("meals/m2", mealDoc(uid, todayKey(), 234.5));
            put("meals/m3", mealDoc(uid, dayKey(today().addDays(-1)), 99));
            QTRY_COMPARE(meals->allMeals().size(), 3);
        } else if (situation == "water") {
            put("water/w1", waterDoc(uid, todayKey(), 250));
            put("water/w2", waterDoc(uid, dayKey(today().addDays(-1)), 500));
            QTRY_COMPARE(meals->waterEntries().size(), 2);
        } else if (situation == "english") {
            // A LanguageController is registered and the feed's sources are handed over again, so
            // the snapshot reads the English choice made next.
            auto *language = Registry::put(new LanguageController);
            WidgetSync::use(feedSources());
            QCoro::waitFor(language->changeLanguage("en_US"));
        }
        // Builds the snapshot directly for today's key and the current profile, without writing to
        // the store.
        const auto snapshot =
            WidgetSync::_buildSnapshot(WidgetSync::_todayStr(), user->userModel());
        QVERIFY(snapshot);
        QCOMPARE(snapshot->size(), 18);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QVariant got = snapshot->value(it.key());
            // Integers go in as integers, texts as texts.
            QCOMPARE(got.typeId(), it.value().typeId() == QMetaType::Int ? int(QMetaType::LongLong) : int(QMetaType::QString));
            QCOMPARE(got.toString(), it.value().toString());
        }
    }

    void todaysWorkout_data()
    {
        QTest::addColumn<std::optional<PlanDay>>("day");
        QTest::addColumn<std::optional<WeekTemplate>>("week");
        QTest::addColumn<bool>("activePlan");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QStringList>("expected"); // type, title, count
        const std::optional<PlanDay> noDay;
        const std::optional<WeekTemplate> noEntry;
        // Without an active plan the type is none, with no title and no exercises.
        QTest::newRow("no plan") << noDay << noEntry << false << true << QStringList{"none", "", "0"};
        // A rest day keeps its type and takes the title in the asked language.
        QTest::newRow("rest day, English") << std::optional(planDay("rest", "Recovery", "راحة", 0)) << noEntry << true
                                           << false << QStringList{"rest", "Recovery", "0"};
        QTest::newRow("plan day, Arabic") << std::optional(planDay("push", "Push", "دفع", 3)) << noEntry << true
                                          << true << QStringList{"push", "دفع", "3"};
        // An empty type becomes workout, and a missing English title falls back to the Arabic one.
        QTest::newRow("no English title") << std::optional(planDay("", "", "دفع", 2)) << noEntry << true << false
                                          << QStringList{"workout", "دفع", "2"};
        // When both a plan day and a week entry exist, the plan day wins.
        QTest::newRow("plan day before the week") << std::optional(planDay("legs", "Legs", "", 1))
                                                  << std::optional(entry(7, "Upper", 4)) << true << false
                                                  << QStringList{"legs", "Legs", "1"};
        QTest::newRow("week entry") << noDay << std::optional(entry(7, "Upper", 4)) << true << false
                                    << QStringList{"workout", "Upper", "4"};
        // A week entry without a title is named after its weekday; dow 7 reads as the Sunday
        // translation.
        QTest::newRow("week entry without title") << noDay << std::optional(entry(7, "", 2)) << true << false
                                                  << QStringList{"workout", AppTranslations::tr("days.sunday"), "2"};
        // An active plan with nothing set for today reads as a rest day.
        QTest::newRow("older plan, nothing today") << noDay << noEntry << true << false << QStringList{"rest", "", "0"};
    }
    void todaysWorkout()
    {
        QFETCH(std::optional<PlanDay>, day);
        QFETCH(std::optional<WeekTemplate>, week);
        QFETCH(bool, activePlan);
        QFETCH(bool, arabic);
        QFETCH(QStringList, expected);
        const auto w = WidgetSync::workoutFrom(day, week, activePlan, arabic);
        QCOMPARE((QStringList{w.type, w.title, QString::number(w.exerciseCount)}), expected);
    }

    // The first _sync writes the profile goal and asks every kind for one reload. Then a plain
    // file takes the folder's place, so the write fails: one error line and no reload. Once the
    // file is removed, the water total is written and every kind reloads again. Clearing the goal
    // in the store changes none of the feed's figures, so _sync writes nothing. The comparison is
    // against what was last published, not against the store's content.
    void publishWritesOnlyChangesAndRetriesAFailedWrite()
    {
        const QStringList allKinds = WidgetReload::kinds();
        QCoro::waitFor(WidgetSync::_sync());
        QCOMPARE(store().integer("calorieGoal"), 1800);
        QCOMPARE(reloads(), allKinds);

        // The folder cannot be made: the write fails and is not remembered.
        QVERIFY(QDir(folder()).removeRecursively());
        // A plain file at the folder's path keeps the folder from being created.
        QFile blocker(folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        put("water/w1", waterDoc(uid, todayKey(), 330));
        QTRY_COMPARE(meals->waterEntries().size(), 1);
        QCoro::waitFor(WidgetSync::_sync());
        QCOMPARE(linesStartingWith("WidgetSync.sync error: ").size(), 1);
        QCOMPARE(reloads(), allKinds);

        QVERIFY(QFile::remove(folder()));
        QCoro::waitFor(WidgetSync::_sync());
        QCOMPARE(store().integer("waterConsumedMl"), 330);
        QCOMPARE(reloads(), allKinds + allKinds);

        // The same figures again: no write, no reload.
        QVERIFY(store().set({{"calorieGoal", QVariant()}}));
        QCoro::waitFor(WidgetSync::_sync());
        QCOMPARE(store().integer("calorieGoal"), std::nullopt);
        QCOMPARE(reloads(), allKinds + allKinds);
    }

    // A store change is written once, after the debounce; a write still
    // waiting when the app leaves the foreground is written right then.
    void storeChangesPublishDebouncedOrOnLeavingTheForeground()
    {
        bindFeed();
        QTRY_COMPARE(reloads().size(), 5); // the first publish after binding
        // syncRequests must go up by exactly one for the single meal change.
        int before = WidgetSync::syncRequests();
        bool waitedAtChange = false;
        // Connected after the feed's own observer, so it sees the change just after the feed did.
        QMetaObject::Connection seen = connect(meals, &MealsController::mealsChanged, this, [&] {
            disconnect(seen);
            // At the moment of the change a publish is scheduled but the store still shows 0, so
            // the write waits for the debounce.
            waitedAtChange = WidgetSync::isSyncScheduled() && store().integer("caloriesConsumed") == 0;
        });
        put("meals/m1", mealDoc(uid, todayKey(), 420));
        QTRY_COMPARE(store().integer("caloriesConsumed"), 420);
        QVERIFY(waitedAtChange);
        QCOMPARE(WidgetSync::syncRequests(), before + 1);
        QVERIFY(!WidgetSync::isSyncScheduled());
        QTRY_COMPARE(reloads().size(), 10); // the reloads follow the store on the worker

        before = WidgetSync::syncRequests();
        bool flushed = false;
        seen = connect(meals, &MealsController::waterEntriesChanged, this, [&] {
            disconnect(seen);
            // If the debounce has already run, flushed stays false and the QTRY below fails by
            // timeout.
            if (!WidgetSync::isSyncScheduled() || store().integer("waterConsumedMl") != 0) return;
            // Pausing while a publish is still scheduled must write it before setState returns,
            // and the next line checks exactly that.
            AppLifecycle::instance()->setState(AppLifecycle::Paused);
            flushed = !WidgetSync::isSyncScheduled() && store().integer("waterConsumedMl") == 330;
        });
        put("water/w1", waterDoc(uid, todayKey(), 330));
        QTRY_VERIFY(flushed);
        QCOMPARE(WidgetSync::syncRequests(), before + 1);
        AppLifecycle::instance()->setState(AppLifecycle::Resumed);
        QVERIFY(!WidgetSync::isSyncScheduled());
    }

    // The store's lock held elsewhere (the widget program writing, a slow
    // disk) holds up the write, not the caller; leaving the foreground waits
    // until the write is on disk.
    void aHeldStoreDoesNotHoldTheCaller()
    {
        bindFeed();
        QVERIFY(QDir().mkpath(folder()));
        // Taking the store's lock file here keeps the publish from getting it.
        QLockFile held(store().filePath() + ".lock");
        QVERIFY(held.tryLock(0));
        // _sync returns a pending task while its write waits on the lock, so the caller is not
        // blocked and nothing is written yet.
        QCoro::Task<void> publishing = WidgetSync::_sync();
        QVERIFY(!publishing.isReady());
        QVERIFY(WidgetSync::isWriting());
        QCOMPARE(store().integer("calorieGoal"), std::nullopt);

        held.unlock();
        // With the lock free, pausing waits for the queued write. The goal is on disk and each
        // kind's reload generation is 1 as soon as setState returns.
        AppLifecycle::instance()->setState(AppLifecycle::Paused);
        QCOMPARE(store().integer("calorieGoal"), 1800);
        for (const QString &kind : WidgetReload::kinds()) QCOMPARE(WidgetReload::generation(folder(), kind), 1);
        QCoro::waitFor(publishing);
        QCOMPARE(reloads(), WidgetReload::kinds());
        QVERIFY(linesStartingWith("WidgetSync.sync error: ").isEmpty());
    }

    // Publishes and an import asked for in a burst are written one after
    // another as they were asked for: the last figures are the ones kept.
    void aBurstIsWrittenInOrder()
    {
        // Two water entries are queued, to be imported after six publishes that each see a later
        // day.
        queue(R"([{"amount":100,"ts":1},{"amount":200,"ts":2}])");
        QLockFile held(store().filePath() + ".lock");
        QVERIFY(held.tryLock(0)); // every job waits in the queue
        std::vector<QCoro::Task<void>> publishes;
        for (int day = 0; day < 6; ++day) {
            // Each publish sees a different day, so its figures differ from the one before and
            // each is written and reloaded.
            Clock::setFixed(QDateTime(today().addDays(day), QTime(20, 30), Clock::zone()));
            publishes.push_back(WidgetSync::_sync());
        }
        // The clock is back at today before the import, so the import's publish carries today's
        // water.
        Clock::setFixed(QDateTime(today(), QTime(20, 30), Clock::zone()));
        QCoro::Task<void> importing = WidgetSync::reconcileWater();
        held.unlock();
        for (QCoro::Task<void> &publish : publishes) QCoro::waitFor(publish);
        QCoro::waitFor(importing);

        QStringList expected; // six days, then today with the imported water
        // That makes seven rounds, generations 1 to 7 for each kind in kinds() order: six
        // publishes, then the import's. The last figures are today's, with 100 + 200 = 300 ml.
        for (int n = 1; n <= 7; ++n)
            for (const QString &kind : WidgetReload::kinds()) expected << QStringLiteral("Widget reload: %1 %2").arg(kind).arg(n);
        QCOMPARE(linesStartingWith("Widget reload: "), expected);
        QCOMPARE(store().text("waterDate"), todayKey());
        QCOMPARE(store().integer("waterConsumedMl"), 300);
        QCOMPARE(queued(), "[]");
        QCOMPARE(waterDocuments(), (QStringList{"100@2026-03-01", "200@2026-03-01"}));
        QVERIFY(!WidgetSync::isWriting());
    }

    // Five changes of the selected day in a row schedule a single debounced publish. Only the
    // shown day changed and today's figures did not, so that run writes nothing and the reload
    // count stays at the five from binding.
    void aBurstOfChangesPublishesOnce()
    {
        bindFeed();
        QTRY_COMPARE(reloads().size(), 5); // the first publish after binding
        const int before = WidgetSync::syncRequests();
        for (int i = 1; i <= 5; ++i) meals->updateSelectedDate(dayKey(today().addDays(-i)));
        QVERIFY(WidgetSync::isSyncScheduled());
        QTRY_COMPARE(WidgetSync::syncRequests(), before + 1);
        // The publish ran at once and nothing waits for the debounce: no second one.
        QVERIFY(!WidgetSync::isSyncScheduled());
        // Only the shown day changed: today's figures are the same.
        QCOMPARE(reloads().size(), 5);
    }

    // A fresh read of today's steps reaches the widgets through the same debounce.
    void aStepsRefreshPublishesAfterTheDebounce()
    {
        // A HealthService with a file source on an empty path is registered before binding, so the
        // feed hears its steps signal.
        auto *health = Registry::put(new HealthService(std::make_shared<FileHealthSource>(QString())));
        bindFeed();
        QTRY_COMPARE(reloads().size(), 5);
        const int before = WidgetSync::syncRequests();
        // Two signals in a row only schedule a publish; syncRequests does not change until the
        // debounce runs it once.
        emit health->todayStepsUpdated();
        emit health->todayStepsUpdated();
        QVERIFY(WidgetSync::isSyncScheduled());
        QCOMPARE(WidgetSync::syncRequests(), before);
        QTRY_COMPARE(WidgetSync::syncRequests(), before + 1);
        QVERIFY(!WidgetSync::isSyncScheduled());
    }
};

QTEST_MAIN(TestWidgetFeed)
#include "test_widget_feed.moc"
