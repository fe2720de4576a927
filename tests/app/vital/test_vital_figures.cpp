/*
 * Tests the pure helpers behind the home screen's water, steps and weight figures, calling each
 * with fixed inputs and no cloud or clock. Tables pair inputs with the expected result, and the
 * enum results need metatype declarations so they can be table columns. The checks cover the water
 * limits and text input, the step goal parser and grouping, the steps ring, the weight trend and
 * badge, the sparkline geometry, and the step history figures and days.
 */
#include "screens/home/VitalFigures.h"

#include <QSet>
#include <QTimeZone>
#include <QtTest>

using namespace vital;
// Lets WaterCheck and Trend serve as QTest columns and QFETCH targets.
Q_DECLARE_METATYPE(vital::WaterCheck)
Q_DECLARE_METATYPE(vital::Trend)

class VitalFiguresTest : public QObject {
    Q_OBJECT
private slots:
    // Both water limits in whole millilitres after rounding.
    void waterLimits_data()
    {
        // The day limit is 9000 ml and a single entry may hold at most 5 l, compared after
        // rounding to whole millilitres; the per-entry check comes first. 8600 + 500 = 9100 fails
        // the day and 8600 + 400 = 9000 passes. 7900 + 1100 passes only because 1.1 l rounds to
        // 1100 ml.
        QTest::addColumn<int>("dayTotal");
        QTest::addColumn<double>("litres");
        QTest::addColumn<WaterCheck>("check");
        QTest::newRow("8600 + 0.5") << 8600 << 0.5 << WaterCheck::PerDay;
        QTest::newRow("8600 + 0.4 reaches 9000") << 8600 << 0.4 << WaterCheck::Ok;
        QTest::newRow("7900 + 1.1 (1100.0000000000002 as a real)") << 7900 << 1.1 << WaterCheck::Ok;
        // A day already over 9000 ml refuses even 0 l.
        QTest::newRow("above 9000 refuses 0") << 9100 << 0.0 << WaterCheck::PerDay;
        QTest::newRow("5 l at once") << 4000 << 5.0 << WaterCheck::Ok;
        QTest::newRow("5.01 l at once") << 0 << 5.01 << WaterCheck::PerEntry;
        QTest::newRow("6 l on a full day: per entry first") << 9000 << 6.0 << WaterCheck::PerEntry;
    }
    void waterLimits()
    {
        QFETCH(int, dayTotal);
        QFETCH(double, litres);
        QFETCH(WaterCheck, check);
        QCOMPARE(checkWater(dayTotal, litres), check);
    }

    void waterTexts()
    {
        // Litres convert to millilitres by rounding, so any error in the product with 1000
        // disappears.
        QCOMPARE(litresToMl(0.29), 290);
        QCOMPARE(litresToMl(0.33), 330);
        QCOMPARE(litresToMl(1.1), 1100);
        QCOMPARE(litresText(290), QString("0.29"));
        QCOMPARE(litresText(0), QString("0.00"));
        QCOMPARE(litresText(9000), QString("9.00"));
        // Partial entries are allowed while typing, with up to two decimals, one dot and digits
        // only; a sign or a comma is refused.
        for (const char *ok : {"", ".", "0.50", "12", "3.", ".25"}) QVERIFY2(waterTextAllowed(ok), ok);
        for (const char *no : {"0.505", "1..2", "-1", "1,5", "a"}) QVERIFY2(!waterTextAllowed(no), no);
        // A text with no digit has no value.
        QVERIFY(!waterTextValue(".").has_value());
        QVERIFY(!waterTextValue("").has_value());
        QCOMPARE(*waterTextValue("3."), 3.0);
        QCOMPARE(clockTime(QDateTime(QDate(2026, 3, 1), QTime(7, 5))), QString("07:05"));
    }

    void goalText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("goal"); // 0: refused
        // Goals start at 1000 with no upper bound, and thousands commas are accepted. Every
        // accepted goal also survives grouping and parsing again.
        QTest::newRow("999") << "999" << 0;
        QTest::newRow("1000") << "1000" << 1000;
        QTest::newRow("preset 12,000") << "12,000" << 12000;
        QTest::newRow("prefilled 10,000") << "10,000" << 10000;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no upper bound") << "250000" << 250000;
    }
    void goalText()
    {
        QFETCH(QString, text);
        QFETCH(int, goal);
        QCOMPARE(parseGoal(text).value_or(0), goal);
        if (goal) QCOMPARE(parseGoal(groupSteps(goal)).value_or(0), goal);
    }

    void ring_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("goal");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("green");
        QTest::addColumn<bool>("achieved");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<bool>("problem");
        // The ring value is steps over goal, capped at 1. A ring is achieved from the goal on,
        // green only above it, and a problem when there are no steps. A goal of 0 or below is
        // taken as 10,000, so 5000 / 10,000 = 0.5.
        QTest::newRow("9,999 of 10,000") << 9999 << 10000 << 0.9999 << false << false << 1 << false;
        QTest::newRow("exactly the goal: full blue") << 10000 << 10000 << 1.0 << false << true << 0 << false;
        QTest::newRow("12,000: green") << 12000 << 10000 << 1.0 << true << true << 0 << false;
        QTest::newRow("0: problem") << 0 << 10000 << 0.0 << false << false << 10000 << true;
        QTest::newRow("stored goal 0 is 10,000") << 5000 << 0 << 0.5 << false << false << 5000 << false;
        QTest::newRow("stored goal below 0") << 0 << -5 << 0.0 << false << false << 10000 << true;
    }
    void ring()
    {
        QFETCH(int, steps);
        QFETCH(int, goal);
        const StepsRing r = stepsRing(steps, goal);
        QTEST(r.value, "value");
        QTEST(r.green, "green");
        QTEST(r.achieved, "achieved");
        QTEST(r.remaining, "remaining");
        QTEST(r.problem, "problem");
    }

    void grouping()
    {
        QCOMPARE(groupSteps(0), QString("0"));
        QCOMPARE(groupSteps(999), QString("999"));
        QCOMPARE(groupSteps(10000), QString("10,000"));
        QCOMPARE(groupSteps(1234567), QString("1,234,567"));
    }

    void trend_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("goal");
        QTest::addColumn<double>("current");
        QTest::addColumn<Trend>("trend");
        QTest::addColumn<bool>("badge");
        // Trend takes start, goal and change. Moving toward the goal is green, a small move away
        // grey and a larger one orange: from 80 toward 70, −2 is green, +0.3 grey and +1 orange.
        QTest::newRow("80 to 70 at 78") << 80.0 << 70.0 << 78.0 << Trend::Green << true;
        QTest::newRow("80 to 70 at 80.3") << 80.0 << 70.0 << 80.3 << Trend::Grey << true;
        QTest::newRow("80 to 70 at 81") << 80.0 << 70.0 << 81.0 << Trend::Orange << true;
        // +0.05 toward 90 is green but too small for the badge.
        QTest::newRow("80 to 90 at 80.05") << 80.0 << 90.0 << 80.05 << Trend::Green << false;
        QTest::newRow("no change") << 80.0 << 70.0 << 80.0 << Trend::Grey << false;
        // When start equals goal, 0.4 up is grey, while 0.5 down and 3 up are orange.
        QTest::newRow("start at goal, 0.4 up") << 80.0 << 80.0 << 80.4 << Trend::Grey << true;
        QTest::newRow("start at goal, 0.5 down") << 80.0 << 80.0 << 79.5 << Trend::Orange << true;
        QTest::newRow("start at goal, 3 up") << 80.0 << 80.0 << 83.0 << Trend::Orange << true;
    }
    void trend()
    {
        QFETCH(double, start);
        QFETCH(double, goal);
        QFETCH(double, current);
        QTEST(weightTrend(start, goal, current - start), "trend");
        QTEST(showWeightBadge(current - start), "badge");
    }

    void sparkline()
    {
        const QSizeF size(120, 60);
        // A single weight gives no line.
        QVERIFY(sparklinePoints({80}, size, false).isEmpty());
        // Equal weights: half height, no division by a range of 0.
        for (const QPointF &p : sparklinePoints({70, 70, 70}, size, false)) QCOMPARE(p.y(), 30.0);
        // The first weight (the newest) at the left, or at the right in Arabic.
        const QList<QPointF> ltr = sparklinePoints({80, 75, 70}, size, false);
        const QList<QPointF> rtl = sparklinePoints({80, 75, 70}, size, true);
        // Three points spread over a width of 120 put the ends at 0 and 120, mirrored for
        // right-to-left.
        QCOMPARE(ltr.first().x(), 0.0);
        QCOMPARE(ltr.last().x(), 120.0);
        QCOMPARE(rtl.first().x(), 120.0);
        QCOMPARE(rtl.last().x(), 0.0);
        // The padding keeps the extremes off the edges: 80 at 10/12 of the height.
        QCOMPARE(ltr.first().y(), 60 - 60 * (11.0 / 12.0));
        // Mirroring changes x only, so the middle point's height is the same both ways.
        QCOMPARE(ltr[1].y(), rtl[1].y());
    }

    void history_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<int>("goal");
        QTest::addColumn<int>("average");
        QTest::addColumn<int>("goalDays");
        QTest::addColumn<double>("ceiling");
        // The average rounds, so 50,006 / 7 = 7143.7 → 7144. Goal days count days at or above the
        // goal. The ceiling is 12,000 unless the best day is higher.
        QTest::newRow("50,006 over 7 days")
            << QList<int>{7000, 7000, 7000, 7000, 7000, 7000, 8006} << 10000 << 7144 << 0 << 12000.0;
        QTest::newRow("all 0") << QList<int>(7, 0) << 10000 << 0 << 0 << 12000.0;
        QTest::newRow("a best day above the goal") << QList<int>{15000, 0, 0} << 10000 << 5000 << 1 << 15000.0;
        QTest::newRow("a day at the goal counts") << QList<int>{10000, 0} << 10000 << 5000 << 1 << 12000.0;
        // A goal of 0 counts as 10,000, so the 10,000-step day counts toward it.
        QTest::newRow("goal 0 is 10,000") << QList<int>{10000, 9000} << 0 << 9500 << 1 << 12000.0;
    }
    void history()
    {
        QFETCH(QList<int>, steps);
        QFETCH(int, goal);
        const HistoryFigures f = historyFigures(steps, goal);
        QTEST(f.average, "average");
        QTEST(f.goalDays, "goalDays");
        QTEST(f.ceiling, "ceiling");
    }

    // 90 different consecutive calendar days ending today across a change of
    // daylight-saving time.
    void historyDaysAcrossDst()
    {
        const QDate today(2026, 4, 15); // Europe moved its clocks on 29 March
        // The test expects days by calendar date, newest first, so a clock change must neither
        // skip nor repeat a day.
        const QList<QDate> days = historyDays(today, 90);
        QCOMPARE(days.size(), 90);
        QCOMPARE(days.first(), today);
        QCOMPARE(QSet<QDate>(days.begin(), days.end()).size(), 90);
        for (int i = 1; i < days.size(); ++i) QCOMPARE(days[i].daysTo(days[i - 1]), 1);
        // Label step: every day for 7 days, every fifth for 30, every fifteenth for 90.
        QCOMPARE(historyLabelStep(7), 1);
        QCOMPARE(historyLabelStep(30), 5);
        QCOMPARE(historyLabelStep(90), 15);
    }
};

// No GUI objects are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(VitalFiguresTest)
#include "test_vital_figures.moc"
