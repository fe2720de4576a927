/*
 * Checks the pure figure functions behind the analytics tab, feeding them hand-built meals,
 * weights, profiles and step counts and comparing the results with worked numbers and strings.
 * Three static helpers build the inputs. Each data-driven slot pairs a _data table with a slot
 * that fetches its columns and compares them. The date-format slot changes the process-wide
 * default locale and sets it back to C at its end; no other slot keeps shared state.
 */
#include "screens/analytics/AnalyticsFigures.h"
#include "utils/DayKey.h"

#include <QtTest>

#include <cmath>

using namespace analytics;

// The figures of the analytics tab and its charts, from plain inputs.
class AnalyticsFiguresTest : public QObject {
    Q_OBJECT

    static MealModel meal(const QString &date, double calories, double protein, double carbs, double fat, double quantity = 1)
    {
        // Every numeric field is wrapped as a real Num; quantity defaults to 1, so a meal counts
        // once unless a row scales it.
        MealModel m;
        m.date = date;
        m.calories = records::Num::real(calories);
        m.protein = records::Num::real(protein);
        m.carbs = records::Num::real(carbs);
        m.fat = records::Num::real(fat);
        m.quantity = records::Num::real(quantity);
        return m;
    }
    static QList<WeightDataPoint> weighed(const QList<double> &weights)
    {
        QList<WeightDataPoint> out;
        // Each weight gets the next calendar day from a fixed start, so the list runs oldest first
        // with one point per day, and the change is read as last minus first.
        for (int i = 0; i < weights.size(); ++i) out.append({QDate(2026, 3, 1).addDays(i), weights[i]});
        return out;
    }
    static std::optional<UserModel> profile(const QString &goal, double changePerWeek)
    {
        UserModel u;
        // An empty goal and a zero weekly change leave those fields unset rather than storing
        // them. A row with perWeek 0 therefore tests a profile with no weekly target. The optional
        // is always engaged here; the no-profile case is passed as std::nullopt directly.
        if (!goal.isEmpty()) u.goal = goal;
        if (changePerWeek != 0) u.weightChangePerWeek = changePerWeek;
        return u;
    }

private slots:
    void niceInterval_data()
    {
        // Each row pins the grid step for the period's highest day: 804 gets 250, 1,850 gets 500
        // and 4,000 stays at 1,000, while 4,400 jumps to 2,000; an empty period still gets 200.
        QTest::addColumn<double>("highest");
        QTest::addColumn<double>("step");
        QTest::newRow("nothing eaten") << 0.0 << 200.0;
        QTest::newRow("400") << 400.0 << 100.0;
        QTest::newRow("quarter just over 200") << 804.0 << 250.0;
        QTest::newRow("1,850") << 1850.0 << 500.0;
        QTest::newRow("4,000: 1,000 exactly") << 4000.0 << 1000.0;
        QTest::newRow("4,400: up to 2 thousands") << 4400.0 << 2000.0;
    }
    void niceInterval()
    {
        QFETCH(double, highest);
        QTEST(_niceInterval(highest), "step");
    }

    void anAllZeroPeriodStillHasOneStepOfScale()
    {
        // With nothing eaten the top becomes one step (200), so the chart keeps a scale; with
        // 1,850 and a step of 500 the top stays at 1,850 and is not rounded up to 2,000.
        QCOMPARE(calorieTop(0, _niceInterval(0)), 200.0);
        QCOMPARE(calorieTop(1850, _niceInterval(1850)), 1850.0);
    }

    void periodStepsByCalendarDaysAcrossAClockChange_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QTime>("time");
        // Beirut springs forward at midnight on the last Sunday of March;
        // Cairo falls back at midnight on the last Thursday of October.
        QTest::newRow("Beirut, 23-hour day") << "Asia/Beirut" << QDate(2026, 3, 30) << QTime(0, 30);
        QTest::newRow("Cairo, 25-hour day") << "Africa/Cairo" << QDate(2026, 10, 29) << QTime(23, 30);
    }
    void periodStepsByCalendarDaysAcrossAClockChange()
    {
        QFETCH(QString, zone);
        QFETCH(QDate, today);
        QFETCH(QTime, time);
        // Seven days ending on the given day, stepped by calendar date rather than by seconds.
        const QList<QDate> days = periodDays(today, 7);
        QCOMPARE(days.size(), 7);
        QCOMPARE(days.last(), today);
        for (int i = 1; i < days.size(); ++i) QCOMPARE(days[i - 1].addDays(1), days[i]);
        // What 24-hour steps would have given: a calendar day missed or repeated.
        const QTimeZone tz(zone.toLatin1());
        // The time sits half an hour from midnight next to the clock change, so stepping back
        // whole 86,400-second days crosses into a neighbouring date on one of the steps.
        const QDateTime now(today, time, tz);
        QSet<QDate> stepped;
        for (int i = 0; i < 7; ++i) stepped.insert(now.addSecs(-i * 86400LL).toTimeZone(tz).date());
        // The set of dates reached that way must differ from periodDays' seven, which proves the
        // rows really straddle a change; the QSet folds a repeated date into one.
        QVERIFY(stepped != QSet<QDate>(days.cbegin(), days.cend()));
    }

    void datesUseWesternDigits()
    {
        // shortDate gives day/month without padding and fullDate a padded day/month/year, both in
        // Western digits even under a locale that would write other digits.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        QCOMPARE(shortDate(QDate(2026, 3, 7)), QString("7/3"));
        QCOMPARE(fullDate(QDate(2026, 3, 7)), QString("07/03/2026"));
        // Restores the C locale so later slots format as before.
        QLocale::setDefault(QLocale::c());
    }

    void caloriePointsAreTheDaysSumsOldestFirst()
    {
        const QList<QDate> days = periodDays(QDate(2026, 3, 14), 3);
        // The lookup receives each day's key as year-month-day text; only the last day has meals.
        const auto points = caloriePoints(days, [](const QString &key) {
            if (key == "2026-03-14") return QList<MealModel>{meal(key, 400, 0, 0, 0, 1.5), meal(key, 100, 0, 0, 0)};
            return QList<MealModel>{};
        });
        QCOMPARE(points.size(), 3);
        QCOMPARE(points[0].date, QDate(2026, 3, 12));
        QCOMPARE(points[0].calories, 0.0);
        // The last day sums calories times quantity: 400 × 1.5 + 100 × 1 = 700. Days with no meals
        // still get a point with 0, and points run oldest first.
        QCOMPARE(points[2].calories, 700.0);
        QCOMPARE(points[2].formattedDate(), QString("14/03/2026"));
    }

    void macroAveragesLeaveOutDaysWithoutCalories()
    {
        // Day 2's meal has grams but no calories: out of the averages, while
        // the shares (given) still count its grams.
        const QList<MealModel> meals{meal("2026-03-14", 500, 30, 50, 10), meal("2026-03-14", 300, 10, 40, 10),
                                     meal("2026-03-13", 0, 40, 0, 0)};
        const QVariantMap shares{{"protein", 40.0}, {"carbs", 35.0}, {"fat", 25.0}};
        // Only the day with calories counts: its two meals give 800 calories, 40 g protein, 90 g
        // carbs and 20 g fat over one day, so each average equals that day's total. The percentage
        // is the given share, 40, not a figure worked out from the grams.
        const MacroData d = macroData(meals, shares);
        QCOMPARE(d.avgCalories, 800.0);
        QCOMPARE(d.avgProtein, 40.0);
        QCOMPARE(d.avgCarbs, 90.0);
        QCOMPARE(d.avgFat, 20.0);
        QCOMPARE(d.proteinPercent, 40.0);
        QVERIFY(d.hasShares());

        // Empty meals with an empty share map give no shares and zero averages.
        const MacroData none = macroData({}, {});
        QVERIFY(!none.hasShares());
        QCOMPARE(none.avgCalories, 0.0);
        // Only days without calories: averages stay 0, never divided by 0.
        const MacroData zero = macroData({meal("2026-03-14", 0, 10, 0, 0)}, {{"protein", 100.0}});
        QCOMPARE(zero.avgProtein, 0.0);
        // Catches the 0 / 0 that a count of zero days would give.
        QVERIFY(!std::isnan(zero.avgCalories));
    }

    void weightFigures_data()
    {
        QTest::addColumn<QList<double>>("weights"); // oldest first
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("change");
        QTest::addColumn<double>("average");
        // Rows pin the grid step by the spread between lowest and highest: up to 3.0 gives 1, 3.1
        // gives 2 and 8.5 gives 5. The change is last minus first with a sign and one decimal, and
        // a single day shows 0.0 with no sign.
        QTest::newRow("one day") << QList<double>{72.0} << 1.0 << "0.0" << 72.0;
        QTest::newRow("spread 3.0") << QList<double>{80.0, 77.0} << 1.0 << "-3.0" << 78.5;
        QTest::newRow("spread 3.1") << QList<double>{80.0, 83.1} << 2.0 << "+3.1" << 81.55;
        QTest::newRow("spread 8.5") << QList<double>{90.0, 81.5} << 5.0 << "-8.5" << 85.75;
        // The mean is 238.3 / 3 = 79.4333…, which is why the slot compares within 1e-9 instead of
        // exactly.
        QTest::newRow("80.0, 79.4, 78.9") << QList<double>{80.0, 79.4, 78.9} << 1.0 << "-1.1" << 79.43333333333334;
    }
    void weightFigures()
    {
        QFETCH(QList<double>, weights);
        const WeightStats s = weightStats(weighed(weights));
        QTEST(weightGridStep(s), "step");
        QTEST(signedChange(s.change), "change");
        QFETCH(double, average);
        QVERIFY(std::abs(s.average - average) < 1e-9);
    }

    void weightPointsSkipDaysWithoutAWeight()
    {
        const QList<QDate> days = periodDays(QDate(2026, 3, 14), 7);
        const auto points = weightPoints(days, [](const QString &key) {
            // Zero means no weight that day; of the seven days only the first and the last have
            // one.
            return key == "2026-03-08" ? 80.0 : key == "2026-03-14" ? 79.0 : 0.0;
        });
        // Days whose lookup returns 0 are dropped rather than plotted, leaving two points in date
        // order.
        QCOMPARE(points.size(), 2);
        QCOMPARE(points[0].date, QDate(2026, 3, 8));
        QCOMPARE(points[1].weight, 79.0);
    }

    void changeColour_data()
    {
        QTest::addColumn<double>("change");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<double>("perWeek");
        QTest::addColumn<QString>("tone");
        // A cutting or bulking goal decides the colour: a move in its direction is success, a move
        // against it danger. Other goals fall back to the sign of the weekly change, and with none
        // set the tone is accent. A change of 0, or one that shows as 0.0 like -0.04, is
        // textSecondary whatever the goal.
        QTest::newRow("loss, cutting") << -1.1 << "cutting" << 0.0 << "success";
        QTest::newRow("loss, bulking") << -1.1 << "bulking" << 0.0 << "danger";
        QTest::newRow("gain, bulking") << 0.8 << "bulking" << 0.0 << "success";
        QTest::newRow("loss, stored motivation only") << -1.1 << "health" << 0.0 << "accent";
        QTest::newRow("loss, losing per week") << -1.1 << "health" << -0.5 << "success";
        QTest::newRow("loss, gaining per week") << -1.1 << "fitness" << 0.25 << "danger";
        QTest::newRow("no change") << 0.0 << "cutting" << -0.5 << "textSecondary";
        QTest::newRow("shown as 0.0") << -0.04 << "cutting" << 0.0 << "textSecondary";
    }
    void changeColour()
    {
        QFETCH(double, change);
        QFETCH(QString, goal);
        QFETCH(double, perWeek);
        // profile() always yields a profile, so perWeek 0 means an unset weekly change, not a zero
        // target.
        QTEST(changeTone(change, profile(goal, perWeek)), "tone");
    }

    void changeColourWithoutProfileIsTheAccent() { QCOMPARE(changeTone(-1.1, std::nullopt), QString("accent")); }

    void stepsScale_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QVariant>("goal"); // invalid: no profile
        QTest::addColumn<double>("top");
        QTest::addColumn<int>("labelEvery");
        // When the highest day is above the goal it becomes the top (9,000 over 8,000). When it is
        // at most the goal, the top is 1.2 × goal (8,000 → 9,600, 10,000 → 12,000). No profile
        // gives 12,000. A goal of 0 takes the highest day, or 12,000 if every day is 0. Fourteen
        // days label every second bar.
        QTest::newRow("under the goal") << QList<int>{4000, 9000, 0} << QVariant(8000) << 9000.0 << 1;
        QTest::newRow("at most the goal") << QList<int>{4000, 8000, 0} << QVariant(8000) << 9600.0 << 1;
        QTest::newRow("no profile") << QList<int>{0, 0, 0, 0, 0, 0, 0} << QVariant() << 12000.0 << 1;
        QTest::newRow("14 days") << QList<int>(14, 5000) << QVariant(10000) << 12000.0 << 2;
        QTest::newRow("goal 0, no steps") << QList<int>{0, 0, 0} << QVariant(0) << 12000.0 << 1;
        QTest::newRow("goal 0, some steps") << QList<int>{0, 300, 0} << QVariant(0) << 300.0 << 1;
    }
    void stepsScale()
    {
        QFETCH(QList<int>, steps);
        QFETCH(QVariant, goal);
        // An invalid QVariant in the goal column becomes std::nullopt, the no-profile case.
        const StepsChart c = stepsChart(steps, goal.isValid() ? std::optional<int>(goal.toInt()) : std::nullopt);
        QTEST(c.top, "top");
        QTEST(c.labelInterval, "labelEvery");
        QVERIFY(c.gridInterval > 0);
        // Each top is split into three grid bands; the check before it also rules out a zero top.
        QCOMPARE(c.gridInterval, c.top / 3);
    }

    void bmi_data()
    {
        QTest::addColumn<double>("bmi");
        QTest::addColumn<int>("category");
        QTest::addColumn<double>("gauge");
        // Category indices run 0 to 8, and a lower bound belongs to its range (18.5 → 3, 25.0 →
        // 4). Anything from 40 up stays 8, and anything low or negative stays 0. The gauge is (bmi
        // − 16) / 24 held to 0..1: 18.5 → 2.5/24 and 25 → 9/24.
        QTest::newRow("14") << 14.0 << 0 << 0.0;
        QTest::newRow("18.5") << 18.5 << 3 << 2.5 / 24;
        QTest::newRow("22.49") << 65 / (1.7 * 1.7) << 3 << (65 / (1.7 * 1.7) - 16) / 24;
        QTest::newRow("25.0") << 25.0 << 4 << 9.0 / 24;
        QTest::newRow("40.0") << 40.0 << 8 << 1.0;
        QTest::newRow("45") << 45.0 << 8 << 1.0;
        QTest::newRow("below every range") << -1.0 << 0 << 0.0;
    }
    void bmi()
    {
        QFETCH(double, bmi);
        QTEST(getBMICategory(bmi), "category");
        QFETCH(double, gauge);
        // Gauge values are quotients, so they are compared within 1e-12.
        QVERIFY(std::abs(gaugePosition(bmi) - gauge) < 1e-12);
    }

    void bmiOfAProfile()
    {
        UserModel u;
        u.height = 170.0;
        u.currentWeight = 65.0;
        // Height is in centimetres: 65 / 1.70² ≈ 22.49, shown as 22.5. That falls in the healthy
        // range and sits at (22.49 − 16) / 24 ≈ 0.27 on the gauge.
        const double b = calculateBMI(u);
        QCOMPARE(oneDecimal(b), QString("22.5"));
        QCOMPARE(bmiCategories().at(getBMICategory(b)).nameKey, QString("analytics.bmiHealthy"));
        QCOMPARE(qRound(gaugePosition(b) * 100), 27);

        // No profile, a missing or zero height, or a missing weight each give 0 instead of a
        // division by zero or a partial figure.
        QCOMPARE(calculateBMI(std::nullopt), 0.0);
        UserModel noHeight = u;
        noHeight.height.reset();
        QCOMPARE(calculateBMI(noHeight), 0.0);
        UserModel zeroHeight = u;
        zeroHeight.height = 0.0;
        QCOMPARE(calculateBMI(zeroHeight), 0.0);
        UserModel noWeight = u;
        noWeight.currentWeight.reset();
        QCOMPARE(calculateBMI(noWeight), 0.0);
    }

    void bmiRangesReadWithOneDecimal()
    {
        QCOMPARE(bmiCategories().size(), 9);
        // Both bounds print with one decimal; the last range has no upper bound, so the caller's
        // text stands in its place after the dash.
        QCOMPARE(bmiRangeText(bmiCategories().at(0).range, "and above"), QString("0.0 - 16.0"));
        QCOMPARE(bmiRangeText(bmiCategories().at(3).range, "and above"), QString("18.5 - 25.0"));
        QCOMPARE(bmiRangeText(bmiCategories().at(8).range, "and above"), QString("40.0 - and above"));
    }
};

QTEST_GUILESS_MAIN(AnalyticsFiguresTest)
#include "test_analytics_figures.moc"
