// The whole history read aside after the recent days: the same lists, days,
// totals and water as the live query that reads it whole, and every change
// made while it is read shown once, as it last was.

#include "FoodlogFixture.h"

#include "facility/PendingWork.h"
#include "models/HealthRecords.h"

#include <QSignalSpy>

namespace {

QStringList idsOf(const QList<MealModel> &list)
{
    QStringList out;
    for (const MealModel &m : list) out << m.id;
    return out;
}

} // namespace

class MealsHistoryTest : public QObject {
    Q_OBJECT
    FoodlogFixture f;

    static QDateTime at(const QDate &d, int hour, int minute = 0)
    {
        return QDateTime(d, QTime(hour, minute), Clock::zone());
    }

    void putWater(const QString &id, const QDate &d, int amount, const QDateTime &when)
    {
        WaterModel w;
        w.userId = f.uid;
        w.date = dayKey(d);
        w.amount = amount;
        w.timestamp = when;
        f.put("water/" + id, w.toFirestore());
    }

    // A controller following the signed-in user; `deferred`: as the app
    // starts it, the recent days first and the whole history once asked.
    static std::unique_ptr<MealsController> start(bool deferred)
    {
        auto meals = std::make_unique<MealsController>();
        if (deferred) meals->deferHistory();
        meals->onInit();
        return meals;
    }

private slots:
    void init()
    {
        f.open();
        Clock::setZone(QTimeZone("Europe/Berlin"));
        Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone("Europe/Berlin")));
        f.uid = f.signUp("sara@example.com");
    }
    void cleanup() { f.close(); }

    void sameAsWholeQuery_data()
    {
        QTest::addColumn<int>("days");       // days back from today with meals
        QTest::addColumn<QDate>("firstDay"); // the oldest of them
        QTest::newRow("empty log") << 0 << QDate();
        QTest::newRow("one day") << 1 << QDate(2026, 3, 1);
        QTest::newRow("across a summer-time change") << 10 << QDate(2025, 3, 26);
        QTest::newRow("across a winter-time change") << 10 << QDate(2025, 10, 22);
        QTest::newRow("a generated year") << 365 << QDate(2025, 3, 2);
    }
    void sameAsWholeQuery()
    {
        QFETCH(int, days);
        QFETCH(QDate, firstDay);
        // Around the hour a clock change skips or repeats: a meal at 02:30 of
        // the spring day has no time and is skipped, by both.
        const int hours[4] = {1, 2, 3, 23};
        cloud::WriteBatch batch = f.db->batch();
        for (int i = 0; i < days; ++i) {
            const QDate d = firstDay.addDays(i);
            for (int t = 0; t < 4; ++t) {
                if ((i + t) % 5 == 4) continue; // some meals missing, a type now and then
                batch.set(f.db->doc(QStringLiteral("meals/m%1-%2").arg(i).arg(t)),
                          FoodlogFixture::meal(f.uid, dayKey(d), MealsController::mealTypes()[t], 100 * t + i % 9,
                                               at(d, hours[t], 30), 1 + (i % 3) * 0.5));
            }
            // Two at one instant: the id settles their order.
            if (i % 7 == 0)
                batch.set(f.db->doc(QStringLiteral("meals/tie%1").arg(i)),
                          FoodlogFixture::meal(f.uid, dayKey(d), "snack", 50, at(d, 23, 30)));
            WaterModel w;
            w.userId = f.uid;
            w.date = dayKey(d);
            w.amount = 250 + i % 4;
            w.timestamp = at(d, hours[i % 4], 15);
            batch.set(f.db->doc(QStringLiteral("water/w%1").arg(i)), w.toFirestore());
            if (i % 3 == 0) batch.set(f.db->doc(QStringLiteral("water/v%1").arg(i)), w.toFirestore());
        }
        batch.set(f.db->doc("meals/other"), FoodlogFixture::meal("someone-else", dayKey(Clock::today()), "lunch", 900,
                                                                 at(Clock::today(), 12)));
        QCoro::waitFor(batch.commit());

        auto whole = start(false);
        QSignalSpy wholeMeals(whole.get(), &MealsController::mealsChanged);
        QSignalSpy wholeWater(whole.get(), &MealsController::waterEntriesChanged);
        QTRY_VERIFY(!wholeMeals.isEmpty() && !wholeWater.isEmpty());

        auto aside = start(true);
        QTRY_VERIFY(aside->loadHistory());
        QSignalSpy asideMeals(aside.get(), &MealsController::mealsChanged);
        QSignalSpy asideWater(aside.get(), &MealsController::waterEntriesChanged);
        QTRY_VERIFY(!asideMeals.isEmpty() && !asideWater.isEmpty());

        QCOMPARE(aside->allMeals().size(), whole->allMeals().size());
        QCOMPARE(idsOf(aside->allMeals()), idsOf(whole->allMeals()));
        QVERIFY(aside->allMeals() == whole->allMeals());
        for (int t = 0; t < 4; ++t)
            QVERIFY(aside->typedMeals(MealsController::MealType(t)) == whole->typedMeals(MealsController::MealType(t)));
        QVERIFY(aside->waterEntries() == whole->waterEntries());
        for (QDate d = firstDay.isValid() ? firstDay.addDays(-1) : Clock::today(); d <= Clock::today().addDays(1);
             d = d.addDays(1)) {
            const QString key = dayKey(d);
            QCOMPARE(idsOf(aside->getMealsByDate(key)), idsOf(whole->getMealsByDate(key)));
            QCOMPARE(aside->getTotalDailyCalories(key), whole->getTotalDailyCalories(key));
            QCOMPARE(aside->getTotalDailyMacros(key), whole->getTotalDailyMacros(key));
            QCOMPARE(aside->getTotalDailyWater(key), whole->getTotalDailyWater(key));
        }
        QCOMPARE(aside->streakCalc(), whole->streakCalc());
        for (int n : {7, 30, 365}) {
            QCOMPARE(aside->getAverageCalories(n), whole->getAverageCalories(n));
            QCOMPARE(aside->getMacroDistribution(n), whole->getMacroDistribution(n));
        }
    }

    // The history counts as pending until both reads are in, and whoever
    // hears a change of the log asks the streak of the log it announces,
    // though the streak was asked just before (as the home screen does).
    void historyHeldAndItsStreakHeard()
    {
        const QDate today = Clock::today();
        cloud::WriteBatch batch = f.db->batch();
        for (int i = 1; i <= 40; ++i) {
            const QDate d = today.addDays(-i);
            batch.set(f.db->doc(QStringLiteral("meals/d%1").arg(i)),
                      FoodlogFixture::meal(f.uid, dayKey(d), "lunch", 500, at(d, 12)));
        }
        QCoro::waitFor(batch.commit());
        auto meals = start(true);
        QVERIFY(meals->historyPending());
        QMap<int, QList<int>> heard; // meals held -> the streaks heard with them
        connect(meals.get(), &MealsController::mealsChanged, this,
                [&] { heard[meals->heldMealCount()].append(meals->streakCalc()); });
        QTRY_VERIFY(meals->loadHistory());
        QCOMPARE(meals->streakCalc(), MealsController::kStreakUnknown); // only the recent days so far
        QVERIFY(meals->historyPending());
        QTRY_VERIFY(!meals->historyPending());
        QCOMPARE(meals->heldMealCount(), 40);
        QCOMPARE(heard.value(40).first(), 40);

        QCOMPARE(meals->streakCalc(), 40);
        f.put("meals/today", FoodlogFixture::meal(f.uid, dayKey(today), "lunch", 300, at(today, 9)));
        QTRY_COMPARE(meals->heldMealCount(), 41);
        QCOMPARE(heard.value(41).first(), 41);
        QVERIFY(!meals->historyPending());
    }

    // The Moments tab asks for the log's stream on every visit: the query
    // open then is kept, whether it holds the recent days, reads the history
    // aside or follows the whole log. No query is opened again, a read under
    // way still lands, and later changes come through the kept query.
    void anOpenStreamIsKept_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("the recent days held") << "recent";
        QTest::newRow("the history read aside") << "reading";
        QTest::newRow("the history held") << "held";
    }
    void anOpenStreamIsKept()
    {
        QFETCH(QString, when);
        const QDate today = Clock::today();
        cloud::WriteBatch batch = f.db->batch();
        for (int i = 1; i <= 40; ++i)
            batch.set(f.db->doc(QStringLiteral("meals/d%1").arg(i)),
                      FoodlogFixture::meal(f.uid, dayKey(today.addDays(-i)), "lunch", 500, at(today.addDays(-i), 12)));
        QCoro::waitFor(batch.commit());
        auto meals = start(true);
        QTRY_COMPARE(meals->heldMealCount(), MealsController::kRecentDays);
        if (when != "recent") QVERIFY(meals->loadHistory());
        if (when == "held") QTRY_VERIFY(!meals->historyPending());
        const bool pending = meals->historyPending();
        const QStringList work = PendingWork::pending();
        QSignalSpy changed(meals.get(), &MealsController::mealsChanged);

        meals->ensureStreamInitialized();
        QCOMPARE(PendingWork::pending(), work);
        QCOMPARE(meals->historyPending(), pending);
        QVERIFY(meals->hasMealsSubscription());
        const int held = when == "recent" ? MealsController::kRecentDays : 40;
        QTRY_COMPARE(meals->heldMealCount(), held);
        QVERIFY(!meals->historyPending() || when == "recent");

        changed.clear();
        f.put("meals/today", FoodlogFixture::meal(f.uid, dayKey(today), "lunch", 300, at(today, 9)));
        QTRY_COMPARE(meals->heldMealCount(), held + 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(meals->allMeals().first().id, QStringLiteral("today"));
    }

    void changeWhileLoading_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("back"); // the meal's day, back from today
        for (const char *op : {"add", "edit", "delete"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 a meal of today").arg(op))) << op << 0;
            QTest::newRow(qPrintable(QStringLiteral("%1 a meal of last year").arg(op))) << op << 200;
        }
    }
    void changeWhileLoading()
    {
        QFETCH(QString, op);
        QFETCH(int, back);
        const QDate today = Clock::today();
        cloud::WriteBatch batch = f.db->batch();
        for (int i = 0; i < 300; ++i) {
            const QDate d = today.addDays(-i);
            batch.set(f.db->doc(QStringLiteral("meals/d%1").arg(i)),
                      FoodlogFixture::meal(f.uid, dayKey(d), "lunch", 500, at(d, 12)));
        }
        QCoro::waitFor(batch.commit());
        const QDate day = today.addDays(-back);
        const QString id = op == "add" ? QStringLiteral("new") : QStringLiteral("d%1").arg(back);

        auto meals = start(true);
        QTRY_VERIFY(meals->loadHistory());
        QSignalSpy held(meals.get(), &MealsController::mealsChanged);
        // Every list the views get from here on: how often the meal is in it, and its calories.
        QList<std::pair<int, double>> seen;
        const auto look = [&] {
            int count = 0;
            double calories = 0;
            for (const MealModel &m : meals->allMeals())
                if (m.id == id) {
                    ++count;
                    calories = m.calories.toDouble();
                }
            seen.append({count, calories});
        };
        connect(meals.get(), &MealsController::mealsChanged, this, look);

        // Still reading aside: the writes land after the read's point.
        if (op == "add") {
            f.put("meals/new", FoodlogFixture::meal(f.uid, dayKey(day), "dinner", 300, at(day, 20)));
            QCoro::waitFor(meals->updateMealFields(id, {{"calories", 320.0}}));
        } else if (op == "edit") {
            QCoro::waitFor(meals->updateMealFields(id, {{"calories", 510.0}}));
            QCoro::waitFor(meals->updateMealFields(id, {{"calories", 520.0}}));
        } else {
            QCoro::waitFor(meals->deleteMeal(id));
        }
        QTRY_COMPARE(meals->allMeals().size(), op == "add" ? 301 : op == "edit" ? 300 : 299);
        QVERIFY(!seen.isEmpty());
        const std::pair<int, double> last = op == "add" ? std::pair{1, 320.0} : op == "edit" ? std::pair{1, 520.0}
                                                                                                : std::pair{0, 0.0};
        QCOMPARE(seen.last(), last);
        // Once changed it stays as it last was: never gone, never twice, never back to before.
        const qsizetype changed = op == "delete" ? 0 : seen.indexOf(last);
        QVERIFY(changed >= 0);
        for (qsizetype i = changed; i < seen.size(); ++i) QCOMPARE(seen.at(i), last);
        QCOMPARE(idsOf(meals->getMealsByDate(dayKey(day))).count(id), op == "delete" ? 0 : 1);
        const double expected = op == "delete" ? 0 : (op == "add" ? 820 : 520);
        QCOMPARE(meals->getTotalDailyCalories(dayKey(day)), expected);

        // Later changes still reach the log.
        QCoro::waitFor(meals->updateMealFields("d250", {{"calories", 10.0}}));
        QTRY_COMPARE(meals->getTotalDailyCalories(dayKey(today.addDays(-250))), 10.0);
    }

    void waterWhileLoading()
    {
        const QDate today = Clock::today();
        for (int i = 0; i < 40; ++i) putWater(QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0')), today.addDays(-i), 250, at(today.addDays(-i), 9));
        auto meals = start(true);
        QTRY_VERIFY(meals->loadHistory());
        QCOMPARE(meals->waterEntries().size(), MealsController::kRecentDays + 1);
        putWater("lata", today, 300, at(today, 10));
        putWater("late", today, 100, at(today, 10));
        meals->deleteWaterEntry("w35");
        QTRY_COMPARE(meals->waterEntries().size(), 41);
        QCOMPARE(meals->getTotalDailyWater(dayKey(today)), 650);
        QCOMPARE(meals->getTotalDailyWater(dayKey(today.addDays(-35))), 0);
        QCOMPARE(meals->getTotalDailyWater(dayKey(today.addDays(-36))), 250);
        // Newest first, as the query orders them.
        QCOMPARE(meals->waterEntries().first().id, QStringLiteral("late"));
        QCOMPARE(meals->waterEntries().at(1).id, QStringLiteral("lata"));
        QCOMPARE(meals->waterEntries().at(2).id, QStringLiteral("w00"));
        QCOMPARE(meals->waterEntries().last().id, QStringLiteral("w39"));
    }
};

QTEST_MAIN(MealsHistoryTest)
#include "test_meals_history.moc"
