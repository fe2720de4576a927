// The meal and water store over the local cloud: day lists, totals, the
// streak and averages in calendar days, friends' photo meals, water, and what
// sign-out leaves behind.

#include "FoodlogFixture.h"

#include "AppRuntime.h"
#include "controllers/UserController.h"
#include "screens/home/HomeScreenState.h"

// Keeps the lines printed while it lives; a failure's line marks the end of its work.
struct PrintedLines {
    // Static, so the handler lambda, which captures nothing, can reach them. Because of this only
    // one PrintedLines can be alive at a time.
    static inline QStringList lines;
    static inline QtMessageHandler previous = nullptr;
    PrintedLines()
    {
        lines.clear();
        // Each line is recorded and then handed to the handler that was installed before, so
        // QTest's ignoreMessage checks and the test log still see it.
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &at, const QString &line) {
            lines.append(line);
            previous(type, at, line);
        });
    }
    // Puts back the handler found at construction; later lines are no longer recorded.
    ~PrintedLines() { qInstallMessageHandler(previous); }
    // Copies are deleted because a copy's destructor would restore the handler a second time.
    PrintedLines(const PrintedLines &) = delete;
    PrintedLines &operator=(const PrintedLines &) = delete;
    // Checks every line printed since construction, matching on its start.
    bool has(const QString &prefix) const
    {
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString &l) { return l.startsWith(prefix); });
    }
};

// Each test starts with a freshly signed-up user in Riyadh, a zone without daylight saving, at
// noon on a fixed day. It also starts with a meals controller whose query is already open. Tests
// that need another zone or time set it themselves.
class MealsStoreTest : public QObject {
    Q_OBJECT
    FoodlogFixture f;
    // Reassigned by the tests that restart the controller; startMeals creates it, and the test
    // keeps only the pointer.
    MealsController *meals = nullptr;

    // Built in the clock's zone, so a timestamp lies on the day its dayKey names. The noon default
    // keeps meals away from midnight.
    QDateTime at(const QDate &d, int hour = 12) { return QDateTime(d, QTime(hour, 0), Clock::zone()); }

    // Meals on the given days back from today (0 = today), one lunch each.
    void logDays(const QList<int> &daysBack, double calories = 500)
    {
        const QDate today = Clock::today();
        for (int back : daysBack) {
            const QDate d = today.addDays(-back);
            f.put(QStringLiteral("meals/m%1").arg(back), FoodlogFixture::meal(f.uid, dayKey(d), "lunch", calories, at(d)));
        }
    }

    // Processes the events already queued, once, without waiting for more.
    void settle() { QTest::qWait(0); }

private slots:
    void init()
    {
        f.open();
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone("Asia/Riyadh")));
        f.uid = f.signUp("sara@example.com");
        meals = f.startMeals();
        // Waiting for the subscription makes every later put reach the controller as a change to
        // its open query.
        QTRY_VERIFY(meals->hasMealsSubscription());
    }
    void cleanup() { f.close(); }

    // Six meals belong to the user: b, l1, l2, cap, s and yesterday's y. The other user's dinner
    // is not among them. "Lunch" with a capital L is outside the four types, and a meal without
    // mealType is read as a snack.
    void dayListsByMealType()
    {
        const QDate today = Clock::today();
        const QString day = dayKey(today);
        f.put("meals/b", FoodlogFixture::meal(f.uid, day, "breakfast", 300, at(today, 8)));
        f.put("meals/l1", FoodlogFixture::meal(f.uid, day, "lunch", 600, at(today, 13)));
        f.put("meals/l2", FoodlogFixture::meal(f.uid, day, "lunch", 200, at(today, 15)));
        f.put("meals/cap", FoodlogFixture::meal(f.uid, day, "Lunch", 999, at(today, 14))); // outside the four
        QVariantMap untyped = FoodlogFixture::meal(f.uid, day, "snack", 100, at(today, 16));
        untyped.remove("mealType"); // reads as a snack
        f.put("meals/s", untyped);
        f.put("meals/y", FoodlogFixture::meal(f.uid, dayKey(today.addDays(-1)), "dinner", 700, at(today.addDays(-1))));
        f.put("meals/other", FoodlogFixture::meal("someone-else", day, "dinner", 900, at(today)));

        QTRY_COMPARE(meals->allMeals().size(), 6);
        // s, at 16:00, is the latest timestamp, so it comes first.
        QCOMPARE(meals->allMeals().first().id, QString("s")); // newest first
        QCOMPARE(meals->breakfastMeals().size(), 1);
        QCOMPARE(meals->lunchMeals().size(), 2);
        QCOMPARE(meals->dinnerMeals().size(), 1);
        QCOMPARE(meals->snackMeals().size(), 1);

        QStringList ids;
        for (const MealModel &m : meals->getMealsByDate(day)) ids << m.id;
        // The day list follows the same newest-first order but leaves out "cap" at 14:00, although
        // allMeals holds it.
        QCOMPARE(ids, QStringList({"s", "l2", "l1", "b"}));
        ids.clear();
        for (const MealModel &m : meals->getMealsByDateAndType(day, "lunch")) ids << m.id;
        QCOMPARE(ids, QStringList({"l2", "l1"}));
        // The capitalised meal is listed but counts nowhere.
        QCOMPARE(meals->getTotalDailyCalories(day), 1200.0);
    }

    // A meal counts as calories times quantity. The figure shown rounds half up: 100.25 × 2 + 0 ×
    // 3 = 200.5 shows 201, 80.2 + 40.1 = 120.3 shows 120, and 124 × 2.5 = 310. The protein and fat
    // checks expect a twentieth and a fortieth of the total, so macros scale with quantity too.
    void totals_data()
    {
        QTest::addColumn<QList<double>>("calories");
        QTest::addColumn<QList<double>>("quantities");
        QTest::addColumn<double>("total");
        QTest::addColumn<qint64>("shown");
        QTest::newRow("none") << QList<double>{} << QList<double>{} << 0.0 << qint64(0);
        QTest::newRow("quantity multiplies") << QList<double>{150} << QList<double>{2} << 300.0 << qint64(300);
        QTest::newRow("half rounds up") << QList<double>{100.25, 0} << QList<double>{2, 3} << 200.5 << qint64(201);
        QTest::newRow("below half") << QList<double>{80.2, 40.1} << QList<double>{1, 1} << 120.3 << qint64(120);
        QTest::newRow("fraction of a portion") << QList<double>{124} << QList<double>{2.5} << 310.0 << qint64(310);
    }
    void totals()
    {
        QFETCH(QList<double>, calories);
        QFETCH(QList<double>, quantities);
        QFETCH(double, total);
        QFETCH(qint64, shown);
        const QDate today = Clock::today();
        for (int i = 0; i < calories.size(); ++i)
            f.put(QStringLiteral("meals/t%1").arg(i),
                  FoodlogFixture::meal(f.uid, dayKey(today), "dinner", calories[i], at(today, 10 + i), quantities[i]));
        // Waits until every put has arrived; the "none" row passes at once.
        QTRY_COMPARE(meals->allMeals().size(), calories.size());
        const QString day = dayKey(today);
        QCOMPARE(meals->getTotalDailyCalories(day), total);
        QCOMPARE(meals->getTotalCalories("dinner", day), total);
        QCOMPARE(meals->getTotalCalories("lunch", day), 0.0);
        QCOMPARE(meals->getTotalDailyProtein(day), total / 20);
        QCOMPARE(meals->getTotalDailyMacros(day).value("fat").toDouble(), total / 40);
        QCOMPARE(HomeScreenState::calorieFigures(meals->getTotalDailyCalories(day), 2000, 0).eaten, shown);
    }

    // The streak counts consecutive days back from today, or from yesterday when today is empty.
    // {0, 1, 3, 4} stops at the missing day 2, giving 2, and {0, 2} has no yesterday, giving 1.
    void streak_data()
    {
        QTest::addColumn<QList<int>>("daysBack");
        QTest::addColumn<int>("streak");
        QTest::newRow("nothing") << QList<int>{} << 0;
        QTest::newRow("today only") << QList<int>{0} << 1;
        QTest::newRow("empty today keeps it") << QList<int>{1, 2} << 2;
        QTest::newRow("three days before today") << QList<int>{1, 2, 3} << 3;
        QTest::newRow("and today") << QList<int>{0, 1, 2, 3} << 4;
        QTest::newRow("a gap ends it") << QList<int>{0, 1, 3, 4} << 2;
        QTest::newRow("no yesterday") << QList<int>{0, 2} << 1;
    }
    void streak()
    {
        QFETCH(QList<int>, daysBack);
        QFETCH(int, streak);
        logDays(daysBack);
        QTRY_COMPARE(meals->allMeals().size(), daysBack.size());
        QCOMPARE(meals->streakCalc(), streak);
    }

    // The streak is kept between reads: a new meal and a new day still change it.
    void streakFollowsTheLogAndTheDay()
    {
        // Days 1 and 2 make 2 with today empty; adding today makes 3.
        logDays({1, 2});
        QTRY_COMPARE(meals->allMeals().size(), 2);
        QCOMPARE(meals->streakCalc(), 2);
        logDays({0});
        QTRY_COMPARE(meals->allMeals().size(), 3);
        QCOMPARE(meals->streakCalc(), 3);
        const QDateTime now = Clock::now();
        // Two days later the last meal is two days old, so yesterday is empty and the streak is 0.
        // Returning the clock gives 3 again, because the day is read on each call.
        Clock::setFixed(now.addDays(2));
        QCOMPARE(meals->streakCalc(), 0);
        Clock::setFixed(now);
        QCOMPARE(meals->streakCalc(), 3);
        // A day whose only meal is deleted, or moved to another day, breaks it.
        QCoro::waitFor(f.db->doc("meals/m1").remove());
        QTRY_COMPARE(meals->allMeals().size(), 2);
        // Removing yesterday's m1 leaves days 0 and 2; the gap at 1 ends the run at 1.
        QCOMPARE(meals->streakCalc(), 1);
        QVariantMap moved = FoodlogFixture::meal(f.uid, dayKey(Clock::today().addDays(-1)), "lunch", 500,
                                                 at(Clock::today().addDays(-1)));
        // Rewriting m2 onto yesterday fills the gap; its old day 2 no longer matters, and the run
        // is days 0 and 1.
        f.put(QStringLiteral("meals/m2"), moved);
        QTRY_COMPARE(meals->streakCalc(), 2);
    }

    // Started with the recent days only, as the app starts: a run inside them
    // is exact; one that reaches their first day is not known yet, and is
    // once the whole history is in.
    void streakWithRecentDaysOnly_data()
    {
        // {0, 1, 2, 5, 40} has a gap inside the recent days, so the streak is already exactly 3.
        // The run of days 0 through 39 reaches the first recent day, so its length stays
        // kStreakUnknown until the history arrives with all 40.
        QTest::addColumn<QList<int>>("daysBack");
        QTest::addColumn<int>("recentStreak");
        QTest::addColumn<int>("streak");
        QList<int> longRun;
        for (int back = 0; back < 40; ++back) longRun << back;
        QTest::newRow("a gap inside the recent days") << QList<int>{0, 1, 2, 5, 40} << 3 << 3;
        QTest::newRow("the run reaches their first day") << longRun << int(MealsController::kStreakUnknown) << 40;
    }
    void streakWithRecentDaysOnly()
    {
        QFETCH(QList<int>, daysBack);
        QFETCH(int, recentStreak);
        QFETCH(int, streak);
        logDays(daysBack);
        // The registered controller is removed so startMeals makes a new one, which is then told
        // to hold the history back.
        QVERIFY(Registry::remove<MealsController>());
        meals = f.startMeals();
        meals->deferHistory();
        QTRY_VERIFY(meals->loadHistory());
        // The recent read holds days back 0 up to and including kRecentDays; only the logged days
        // in that range are counted here.
        QCOMPARE(meals->allMeals().size(), std::count_if(daysBack.cbegin(), daysBack.cend(), [](int back) {
                     return back <= MealsController::kRecentDays;
                 }));
        // Read before the history lands, while only the recent days are held.
        QCOMPARE(meals->streakCalc(), recentStreak);
        // QTRY waits for the history; the full streak is then known.
        QTRY_COMPARE(meals->allMeals().size(), daysBack.size());
        QCOMPARE(meals->streakCalc(), streak);
    }

    // A zone with daylight saving: Berlin loses an hour on 30 March 2025 and
    // gains one on 27 October 2024. Stepping back 24 hours from just after
    // midnight would skip the short day or visit the long one twice.
    void calendarDaysAcrossDaylightSaving_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QList<int>>("daysBack");
        QTest::addColumn<int>("streak");
        QTest::addColumn<int>("average");
        const QTimeZone berlin("Europe/Berlin");
        // 00:30 on 31 March 2025 minus 24 h is 23:30 on the 29th, skipping the 23-hour 30 March.
        // Calendar steps count days 1, 2, 3 (30, 29 and 28 March) as 3.
        QTest::newRow("spring, short day in the streak")
            << QDateTime(QDate(2025, 3, 31), QTime(0, 30), berlin) << QList<int>{1, 2, 3} << 3 << 500;
        QTest::newRow("spring, the short day alone")
            << QDateTime(QDate(2025, 3, 31), QTime(0, 30), berlin) << QList<int>{1} << 1 << 500;
        // 23:30 on 28 October 2024 minus 48 h lands on 27 October again, the 25-hour day, and
        // never on the 26th. Calendar steps give 28 and 27 October, then the empty 26th ends the
        // run at 2.
        QTest::newRow("autumn, long day then a gap")
            << QDateTime(QDate(2024, 10, 28), QTime(23, 30), berlin) << QList<int>{0, 1, 3} << 2 << 500;
        QTest::newRow("autumn, across the long day")
            << QDateTime(QDate(2024, 10, 28), QTime(23, 30), berlin) << QList<int>{0, 1, 2} << 3 << 500;
    }
    // The row's zone and time replace init's Riyadh noon for this test.
    void calendarDaysAcrossDaylightSaving()
    {
        QFETCH(QDateTime, now);
        QFETCH(QList<int>, daysBack);
        QFETCH(int, streak);
        QFETCH(int, average);
        Clock::setZone(now.timeZone());
        Clock::setFixed(now);
        logDays(daysBack);
        QTRY_COMPARE(meals->allMeals().size(), daysBack.size());
        QCOMPARE(meals->streakCalc(), streak);
        // Each logged day holds one 500 kcal lunch, and days without calories are left out, so the
        // four-day average is 500.
        QCOMPARE(meals->getAverageCalories(4), average);
        // The strip: 34 consecutive days, today at entry 30.
        const QList<QDate> days = HomeScreenState::stripDays(Clock::today());
        QCOMPARE(days.size(), 34);
        QCOMPARE(days.at(30), now.date());
        // Each step from one strip day to the next is exactly one calendar day, across the clock
        // change too.
        for (int i = 1; i < days.size(); ++i) QCOMPARE(days.at(i - 1).daysTo(days.at(i)), qint64(1));
        // Four days back reach exactly the logged days.
        const QVariantMap mix = meals->getMacroDistribution(4);
        // The three percentages add up to 100 when the window holds logged days.
        QVERIFY(qAbs(mix.value("protein").toDouble() + mix.value("carbs").toDouble() + mix.value("fat").toDouble() -
                     (daysBack.isEmpty() ? 0 : 100)) < 1e-9);
    }

    // Three years of four meals a day, in a zone without and one with
    // daylight saving, held as the store holds a long history: the streak,
    // the averages and the day lists are those of the log, before and after
    // a meal changes. Started on the log as the app starts, the recent days
    // come first and the rest when asked for.
    void threeYearLog_data()
    {
        // 30 March 2025 is a 23-hour day in Berlin and 27 October 2024 a 25-hour one. Each zone is
        // run with the controller started on the log, and without.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDate>("changeDay"); // a day of 23 or 25 hours in the log, or any day
        QTest::addColumn<bool>("startedOnLog");
        const QDateTime riyadh(QDate(2026, 3, 1), QTime(12, 0), QTimeZone("Asia/Riyadh"));
        const QDateTime berlinShort(QDate(2026, 3, 1), QTime(0, 30), QTimeZone("Europe/Berlin"));
        const QDateTime berlinLong(QDate(2026, 3, 1), QTime(23, 30), QTimeZone("Europe/Berlin"));
        QTest::newRow("Riyadh") << riyadh << QDate(2025, 3, 30) << false;
        QTest::newRow("Berlin, short day") << berlinShort << QDate(2025, 3, 30) << false;
        QTest::newRow("Berlin, long day") << berlinLong << QDate(2024, 10, 27) << false;
        QTest::newRow("Riyadh, started on the log") << riyadh << QDate(2025, 3, 30) << true;
        QTest::newRow("Berlin, short day, started on the log") << berlinShort << QDate(2025, 3, 30) << true;
        QTest::newRow("Berlin, long day, started on the log") << berlinLong << QDate(2024, 10, 27) << true;
    }
    void threeYearLog()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDate, changeDay);
        QFETCH(bool, startedOnLog);
        Clock::setZone(now.timeZone());
        Clock::setFixed(now);
        const QDate today = now.date();
        // Days back 0 to 1094 are logged, except back 400. That leaves 1094 days of four meals: 4
        // × (kDays - 1). The unbroken run is days 0 to 399, giving a streak of kGap.
        constexpr int kDays = 3 * 365, kGap = 400;
        // Breakfast at 8, lunch at 13, dinner at 20 and snack at 17, so a day read newest first
        // gives dinner, snack, lunch, breakfast.
        const int hours[4] = {8, 13, 20, 17};
        // A day's meals make 1000 + 4 * (days back % 7) calories: 1012 over any whole week.
        cloud::WriteBatch batch = f.db->batch();
        // Meal t on a day has 100 × (t + 1) + back % 7 calories, which adds up to 1000 + 4 × (back
        // % 7). Over a week back % 7 covers 0..6, adding 84 / 7 = 12 on average, hence 1012.
        for (int back = 0; back < kDays; ++back) {
            if (back == kGap) continue;
            const QDate d = today.addDays(-back);
            for (int t = 0; t < 4; ++t)
                batch.set(f.db->doc(QStringLiteral("meals/d%1-%2").arg(back).arg(t)),
                          FoodlogFixture::meal(f.uid, dayKey(d), MealsController::mealTypes()[t], 100 * (t + 1) + back % 7,
                                               at(d, hours[t])));
        }
        // One batch, so the controller's open query sees the whole log arrive as a single commit.
        QCoro::waitFor(batch.commit());
        if (startedOnLog) {
            QVERIFY(Registry::remove<MealsController>());
            meals = f.startMeals();
            meals->deferHistory();
            QTRY_VERIFY(meals->loadHistory()); // once the recent days are in
            // The recent days, back 0 to kRecentDays, hold four meals each.
            QCOMPARE(meals->allMeals().size(), 4 * (MealsController::kRecentDays + 1));
            QCOMPARE(meals->streakCalc(), MealsController::kStreakUnknown);
            QCOMPARE(meals->getMealsByDate(dayKey(today)).size(), 4);
        }
        // QTRY waits for the rest of the history in the deferred case, or for the whole log to
        // arrive through the open query otherwise.
        QTRY_COMPARE(meals->allMeals().size(), 4 * (kDays - 1));

        QCOMPARE(meals->streakCalc(), kGap);
        QCOMPARE(meals->getAverageCalories(7), 1012);
        // 28 and 364 are whole weeks and end before the gap at 400, so they average 1012 as well.
        QCOMPARE(meals->getAverageCalories(28), 1012);
        QCOMPARE(meals->getAverageCalories(364), 1012);
        const auto ids = [&](const QDate &d) {
            QStringList out;
            for (const MealModel &m : meals->getMealsByDate(dayKey(d))) out << m.id;
            return out;
        };
        // For 30 March 2025 seen from 1 March 2026, back is 336, a multiple of 7. The ids are
        // d336-2, d336-3, d336-1 and d336-0, and the day's total is 1000.
        const qint64 back = changeDay.daysTo(today);
        const QString b = QString::number(back);
        // Newest first: dinner, snack, lunch, breakfast.
        QCOMPARE(ids(changeDay), QStringList({"d" + b + "-2", "d" + b + "-3", "d" + b + "-1", "d" + b + "-0"}));
        QCOMPARE(meals->getTotalDailyCalories(dayKey(changeDay)), 1000.0 + 4 * (back % 7));
        QCOMPARE(ids(today.addDays(-kGap)), QStringList());
        // The oldest logged day, back 1094, still holds all four meals.
        QCOMPARE(ids(today.addDays(-(kDays - 1))).size(), 4);

        // One meal of today gains 7 calories and the last day before the gap
        // is emptied: the week's average and the streak follow.
        QCoro::waitFor(meals->updateMealFields("d0-0", {{"calories", 107.0}}));
        // d0-0 had 100 + 0 % 7 = 100 kcal; at 107 the week's total rises by 7, and its average by
        // 1.
        QTRY_COMPARE(meals->getAverageCalories(7), 1013);
        // Emptying day back 399 moves the gap one day closer, so the run is days 0 to 398: 399.
        for (int t = 0; t < 4; ++t) QCoro::waitFor(meals->deleteMeal(QStringLiteral("d%1-%2").arg(kGap - 1).arg(t)));
        QTRY_COMPARE(meals->streakCalc(), kGap - 1);
        QCOMPARE(meals->allMeals().size(), 4 * (kDays - 2));
        // The change day is untouched by these edits.
        QCOMPARE(ids(changeDay).size(), 4);
    }

    // The average divides by the days in the window that have calories, rounding half up. (1800 +
    // 2101) / 2 = 1950.5 gives 1951, and (1800 + 2100.8) / 2 = 1950.4 gives 1950. A window of 7
    // covers days back 0 to 6, so day 7 falls outside, and a window of zero or fewer days gives 0.
    void averages_data()
    {
        QTest::addColumn<QList<int>>("daysBack");
        QTest::addColumn<QList<double>>("calories");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("average");
        QTest::newRow("two days of seven, a half up") << QList<int>{0, 3} << QList<double>{1800, 2101} << 7 << 1951;
        QTest::newRow("below a half") << QList<int>{0, 3} << QList<double>{1800, 2100.8} << 7 << 1950;
        QTest::newRow("zero-calorie day skipped") << QList<int>{0, 1} << QList<double>{0, 1000} << 7 << 1000;
        QTest::newRow("outside the window") << QList<int>{7} << QList<double>{1000} << 7 << 0;
        QTest::newRow("no days") << QList<int>{0} << QList<double>{1000} << 0 << 0;
        QTest::newRow("negative days") << QList<int>{0} << QList<double>{1000} << -3 << 0;
    }
    void averages()
    {
        QFETCH(QList<int>, daysBack);
        QFETCH(QList<double>, calories);
        QFETCH(int, days);
        QFETCH(int, average);
        const QDate today = Clock::today();
        for (int i = 0; i < daysBack.size(); ++i) {
            const QDate d = today.addDays(-daysBack[i]);
            f.put(QStringLiteral("meals/a%1").arg(i), FoodlogFixture::meal(f.uid, dayKey(d), "snack", calories[i], at(d)));
        }
        QTRY_COMPARE(meals->allMeals().size(), daysBack.size());
        QCOMPARE(meals->getAverageCalories(days), average);
        // A zero-calorie day still counts for the streak.
        if (daysBack == QList<int>{0, 1}) QCOMPARE(meals->streakCalc(), 2);
    }

    // Shares are of the calories the macros supply. 25 g protein, 50 g carbs and 100/9 g fat make
    // 100 + 200 + 100 = 400 kcal, split 25, 50 and 25 percent.
    void macroDistribution()
    {
        // An empty log gives 0 rather than dividing by zero.
        QCOMPARE(meals->getMacroDistribution(7).value("protein").toDouble(), 0.0);
        const QDate today = Clock::today();
        MealModel m;
        m.userId = f.uid;
        m.date = dayKey(today);
        m.mealType = "lunch";
        m.timestamp = at(today);
        m.protein = records::Num::integer(25); // 100 kcal
        m.carbs = records::Num::integer(50);   // 200 kcal
        m.fat = records::Num::real(100.0 / 9); // 100 kcal
        f.put("meals/mix", m.toFirestore());
        // Yesterday's meal has no macros, so it leaves the seven-day mix unchanged.
        m.protein = m.carbs = m.fat = records::Num::integer(0);
        m.date = dayKey(today.addDays(-1));
        m.timestamp = at(today.addDays(-1));
        f.put("meals/zero", m.toFirestore());
        QTRY_COMPARE(meals->allMeals().size(), 2);
        const QVariantMap mix = meals->getMacroDistribution(7);
        QVERIFY(qAbs(mix.value("protein").toDouble() - 25) < 1e-9);
        QVERIFY(qAbs(mix.value("carbs").toDouble() - 50) < 1e-9);
        QVERIFY(qAbs(mix.value("fat").toDouble() - 25) < 1e-9);
        // Only the day of zero macros: all three are 0.
        const QVariantMap zero = [&] {
            // Stepping the clock back a day makes a one-day window hold only the zero day. The
            // clock is stepped forward again before the result is returned.
            Clock::advance(-24LL * 3600 * 1000);
            const QVariantMap z = meals->getMacroDistribution(1);
            Clock::advance(24LL * 3600 * 1000);
            return z;
        }();
        QCOMPARE(zero.value("protein").toDouble(), 0.0);
        QCOMPARE(zero.value("fat").toDouble(), 0.0);
    }

    // Small snapshots are applied change by change; the result is the list a
    // whole rebuild gives.
    void followsChangesLikeARebuild()
    {
        const QDate today = Clock::today();
        cloud::WriteBatch batch = f.db->batch();
        // Seventy meals, b00 to b69, spread over five days and all four types. b00 is today at
        // 06:00.
        for (int i = 0; i < 70; ++i) {
            const QDate d = today.addDays(-(i % 5));
            batch.set(f.db->doc(QStringLiteral("meals/b%1").arg(i, 2, 10, QLatin1Char('0'))),
                      FoodlogFixture::meal(f.uid, dayKey(d), MealsController::mealTypes()[i % 4], 100 + i, at(d, 6 + i % 12)));
        }
        QCoro::waitFor(batch.commit());
        QTRY_COMPARE(meals->allMeals().size(), 70);

        // b03 changes type and moves to day 9, outside the five days; b10 gets a type outside the
        // four.
        QCoro::waitFor(meals->updateMealFields("b03", {{"mealType", "breakfast"}, {"date", dayKey(today.addDays(-9))}}));
        QCoro::waitFor(meals->updateMealFields("b10", {{"mealType", "Brunch"}}));
        QCoro::waitFor(meals->deleteMeal("b20"));
        // a-tie shares b00's timestamp, so only the tie rule between ids orders them.
        f.put("meals/a-tie", FoodlogFixture::meal(f.uid, dayKey(today), "snack", 50, at(today, 6))); // same time as b00
        // The warning is printed when the change arrives, so it is expected before the write.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Skipping unreadable meal b30"));
        QCoro::waitFor(meals->updateMealFields("b30", {{"calories", "many"}}));
        // 70, less the deleted b20 and the unreadable b30, plus a-tie, is 69.
        QTRY_COMPARE(meals->allMeals().size(), 69);

        const auto ids = [](const QList<MealModel> &list) {
            QStringList out;
            for (const MealModel &m : list) out << m.id;
            return out;
        };
        // All five lists and ten day lists are joined with "|" between them, so a meal in the
        // wrong list, or in the wrong order, changes the result.
        const auto picture = [&] {
            QStringList p;
            p << ids(meals->allMeals()) << "|" << ids(meals->breakfastMeals()) << "|" << ids(meals->lunchMeals()) << "|"
              << ids(meals->dinnerMeals()) << "|" << ids(meals->snackMeals());
            for (int back = 0; back < 10; ++back) p << "|" << ids(meals->getMealsByDate(dayKey(today.addDays(-back))));
            return p;
        };
        const QStringList applied = picture();
        QVERIFY(applied.contains("a-tie"));
        QVERIFY(!applied.contains("b20"));
        QVERIFY(!applied.contains("b30"));
        QCOMPARE(ids(meals->getMealsByDate(dayKey(today.addDays(-9)))), QStringList({"b03"}));
        QVERIFY(!ids(meals->getMealsByDate(dayKey(today))).contains("b10")); // listed, counted nowhere

        // A controller started now reads the same log whole.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Skipping unreadable meal b30"));
        // The fixture's controller is kept aside and restored at the end. The one built here is
        // deleted before that happens.
        MealsController *changedInPlace = meals;
        meals = new MealsController(this);
        meals->onInit();
        // The new controller reads the log whole, including b30, which warns again.
        QTRY_COMPARE(meals->allMeals().size(), 69);
        QCOMPARE(picture(), applied);
        delete meals;
        meals = changedInPlace;
    }

    // The bad meal, with text for calories, is left out with a warning naming it and the field.
    // Only good and good2 count: 400 + 100 = 500.
    void unreadableDocumentIsSkipped()
    {
        const QDate today = Clock::today();
        f.put("meals/good", FoodlogFixture::meal(f.uid, dayKey(today), "lunch", 400, at(today)));
        QTRY_COMPARE(meals->allMeals().size(), 1);
        QVariantMap bad = FoodlogFixture::meal(f.uid, dayKey(today), "lunch", 300, at(today, 13));
        bad.insert("calories", "a lot");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Skipping unreadable meal bad: .*calories"));
        f.put("meals/bad", bad);
        f.put("meals/good2", FoodlogFixture::meal(f.uid, dayKey(today), "lunch", 100, at(today, 14)));
        QTRY_COMPARE(meals->allMeals().size(), 2);
        QCOMPARE(meals->getTotalDailyCalories(dayKey(today)), 500.0);
        QCOMPARE(meals->lunchMeals().size(), 2);
    }

    void friendsPhotoMealsOnly()
    {
        const QDate today = Clock::today();
        // Only friends flagged true are followed, and only their meals whose source is "camera"
        // are shown.
        auto friendMeal = [&](const QString &owner, const QString &source, int hour) {
            QVariantMap m = FoodlogFixture::meal(owner, dayKey(today), "lunch", 500, at(today, hour));
            m.insert("source", source);
            return m;
        };
        f.put("meals/f1", friendMeal("amal", "camera", 9));
        f.put("meals/f2", friendMeal("amal", "manual_entry", 10));
        f.put("meals/f3", friendMeal("amal", "camera", 11));
        f.put("meals/f4", friendMeal("badr", "camera", 12));
        f.put("meals/f5", friendMeal("noor", "camera", 10));
        meals->initializeFriendsMealsStreams({{"amal", true}, {"badr", false}, {"noor", true}});
        // One stream per friend flagged true: the first and third of the three.
        QCOMPARE(meals->friendSubscriptionCount(), 2);
        QTRY_COMPARE(meals->friendsMeals().size(), 2);
        QCOMPARE(meals->friendsMeals().value("amal").size(), 2);
        // f3 at 11:00 comes before f1 at 9:00; f2, a manual entry, is left out.
        QCOMPARE(meals->friendsMeals().value("amal").first().id, QString("f3"));
        QVERIFY(!meals->friendsMeals().contains("badr"));
        QStringList ids;
        for (const MealModel &m : meals->getAllFriendsMealsSorted()) ids << m.id;
        // Across friends, too, the newest comes first: f3 at 11, f5 at 10, f1 at 9.
        QCOMPARE(ids, QStringList({"f3", "f5", "f1"}));
        // The friends' meals are not the user's.
        QCOMPARE(meals->allMeals().size(), 0);
        // A new hand-off replaces the streams.
        meals->initializeFriendsMealsStreams({{"badr", true}});
        // A second call drops the earlier streams instead of adding to them.
        QCOMPARE(meals->friendSubscriptionCount(), 1);
        QTRY_COMPARE(meals->friendsMeals().keys(), QStringList({"badr"}));
    }

    // Where the app is assembled, the profile's friends reach the meal log's
    // friend streams and a logged meal or water stamps the user's activity.
    void controllersMeetInTheRuntime()
    {
        // Of the two friends, only the one flagged true gets a stream, hence the count of 1.
        f.writeProfile(f.uid, {{"friends", QVariantMap{{"amal", true}, {"badr", false}}}});
        const AppRuntime::UserControllers users = AppRuntime::registerUserControllers();
        AppRuntime::connectControllers(users, meals);
        UserController *user = users.user;
        f.put("meals/f1", FoodlogFixture::meal("amal", dayKey(Clock::today()), "lunch", 500, at(Clock::today())));
        QTRY_COMPARE(meals->friendSubscriptionCount(), 1);
        QTRY_COMPARE(meals->friendsMeals().keys(), QStringList({"amal"}));

        // No meal activity before the first add. addMeals stamps meal activity only, and addWater
        // then stamps water.
        QVERIFY(!user->lastActivityTouch(ActivityType::meal));
        MealModel lunch = MealModel::fromFirestore("x", FoodlogFixture::meal(f.uid, dayKey(Clock::today()), "lunch", 400,
                                                                              at(Clock::today())));
        QCoro::waitFor(meals->addMeals({lunch}));
        QVERIFY(user->lastActivityTouch(ActivityType::meal));
        QVERIFY(!user->lastActivityTouch(ActivityType::water));
        QCoro::waitFor(meals->addWater(250, dayKey(Clock::today())));
        QVERIFY(user->lastActivityTouch(ActivityType::water));
    }

    // Entries of 250 and 500 today, the 500 one a minute later, plus 300 yesterday: today totals
    // 750 and lists the 500 first.
    void waterEntries()
    {
        const QString today = dayKey(Clock::today());
        QCoro::waitFor(meals->addWater(250, today));
        Clock::advance(60000);
        QCoro::waitFor(meals->addWater(500, today));
        QCoro::waitFor(meals->addWater(300, dayKey(Clock::today().addDays(-1))));
        QTRY_COMPARE(meals->waterEntries().size(), 3);
        QCOMPARE(meals->getTotalDailyWater(today), 750);
        const QList<WaterModel> day = meals->getWaterEntriesForDate(today);
        QCOMPARE(day.size(), 2);
        QCOMPARE(day.first().amount, 500); // newest first
        QCOMPARE(day.first().userId, f.uid);

        // A failed deletion keeps the entry; a successful one removes it at once.
        const QString id = day.first().id;
        // The deletion's commit fails. PrintedLines shows when its error has been printed, so the
        // total is checked only after the deletion has ended.
        f.db->failNextCommit();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error deleting water entry: "));
        {
            const PrintedLines printed;
            meals->deleteWaterEntry(id);
            // ignoreMessage above keeps this expected warning from failing the test.
            QTRY_VERIFY(printed.has("Error deleting water entry: ")); // the deletion has ended
        }
        QCOMPARE(meals->getTotalDailyWater(today), 750);
        meals->deleteWaterEntry(id);
        QTRY_COMPARE(meals->getTotalDailyWater(today), 250);

        // Signed out, nothing is written and nothing fails.
        f.signOut();
        // Once the water query is closed, addWater completes without writing. The two remaining
        // entries, 250 and 300, are all the collection holds.
        QTRY_VERIFY(!meals->hasWaterSubscription());
        QCoro::waitFor(meals->addWater(100, today));
        QCOMPARE(QCoro::waitFor(f.db->collection("water").get()).size(), 2);
    }

    void signOutLeavesNothingBehind()
    {
        const QDate today = Clock::today();
        f.put("meals/mine", FoodlogFixture::meal(f.uid, dayKey(today), "lunch", 500, at(today)));
        QVariantMap photo = FoodlogFixture::meal("amal", dayKey(today), "lunch", 500, at(today));
        photo.insert("source", "camera");
        f.put("meals/amal1", photo);
        QCoro::waitFor(meals->addWater(250, dayKey(today)));
        meals->initializeFriendsMealsStreams({{"amal", true}});
        QTRY_COMPARE(meals->allMeals().size(), 1);
        QTRY_COMPARE(meals->waterEntries().size(), 1);
        QTRY_COMPARE(meals->friendsMeals().size(), 1);

        // The selected date is moved off today to show that the next session resets it.
        meals->updateSelectedDate(dayKey(today.addDays(-3)));
        QSignalSpy changed(meals, &MealsController::mealsChanged);
        f.signOut();
        QTRY_VERIFY(!meals->hasMealsSubscription());
        QVERIFY(!meals->hasWaterSubscription());
        QCOMPARE(meals->friendSubscriptionCount(), 0);
        QVERIFY(meals->allMeals().isEmpty());
        QVERIFY(meals->lunchMeals().isEmpty());
        QVERIFY(meals->waterEntries().isEmpty());
        QVERIFY(meals->friendsMeals().isEmpty());
        // With nothing held, the streak is 0.
        QCOMPARE(meals->streakCalc(), 0);
        // At least one mealsChanged tells the views the lists were emptied.
        QVERIFY(changed.count() >= 1);

        // A late hand-off after sign-out follows nobody.
        meals->initializeFriendsMealsStreams({{"amal", true}});
        // Friend streams handed over after sign-out are not opened.
        QCOMPARE(meals->friendSubscriptionCount(), 0);

        // The next account sees only its own log; one query of each kind.
        const QString other = f.signUp("omar@example.com");
        // Signing up the second account reopens the meal query for that user.
        QTRY_VERIFY(meals->hasMealsSubscription());
        QCOMPARE(meals->selectedDate(), dayKey(today)); // a new session opens on today
        f.put("meals/his", FoodlogFixture::meal(other, dayKey(today), "dinner", 800, at(today)));
        QTRY_COMPARE(meals->allMeals().size(), 1);
        QCOMPARE(meals->allMeals().first().id, QString("his"));
        QVERIFY(meals->waterEntries().isEmpty());

        // Back to the first account, as a switch: still one of each, on today.
        meals->updateSelectedDate(dayKey(today.addDays(-1)));
        // Signing back in as the first user reopens one meal and one water query. It again resets
        // the selected date, which was moved to yesterday, to today.
        f.signIn("sara@example.com");
        QTRY_COMPARE(meals->allMeals().size(), 1);
        QCOMPARE(meals->allMeals().first().id, QString("mine"));
        QVERIFY(meals->hasMealsSubscription());
        QVERIFY(meals->hasWaterSubscription());
        QTRY_COMPARE(meals->waterEntries().size(), 1);
        QCOMPARE(meals->selectedDate(), dayKey(today));
    }

    void writesReachTheLog()
    {
        // The date is the selected one, today at this point, so the meal lands in today's
        // breakfast list.
        MealModel m = MealModel::create();
        m.userId = f.uid;
        m.date = meals->selectedDate();
        m.mealType = "breakfast";
        m.name = "Oats";
        m.calories = records::Num::integer(350);
        const QString id = QCoro::waitFor(meals->addMeal(m));
        QVERIFY(!id.isEmpty());
        QTRY_COMPARE(meals->breakfastMeals().size(), 1);
        QCOMPARE(meals->breakfastMeals().first().id, id);

        // An empty list completes with nothing written: the count below is 3 from one add of one
        // and one of two.
        QCoro::waitFor(meals->addMeals({}));
        MealModel a = m, b = m;
        a.mealType = "lunch";
        b.mealType = "dinner";
        QCoro::waitFor(meals->addMeals({a, b}));
        QTRY_COMPARE(meals->allMeals().size(), 3);

        // The new total of 400 shows the update replaced the calories instead of adding to them.
        QCoro::waitFor(meals->updateMealFields(id, {{"calories", 400}}));
        QTRY_COMPARE(meals->getTotalCalories("breakfast", m.date), 400.0);
        QCoro::waitFor(meals->deleteMeal(id));
        QTRY_COMPARE(meals->breakfastMeals().size(), 0);

        // Updating a document that does not exist fails and prints this warning.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error updating meal fields: "));
        QVERIFY(fails(meals->updateMealFields("missing", {{"calories", 1}})));
    }
};

// QTEST_MAIN builds the application and runs every private slot in turn, with init and cleanup
// around each one.
QTEST_MAIN(MealsStoreTest)
#include "test_meals_store.moc"
