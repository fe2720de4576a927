/*
 * Checks the geometry helpers both as free functions and through a LineChartState frame. The frame
 * is built the same way each time: plot size first, then value ranges, then an optional grid step
 * or compact mode. gridLines() is then read as a list of maps with label, y and value keys.
 * Data-driven slots supply rows whose columns are fetched by name, and QTEST compares a computed
 * value with the column of the same name. Expected labels run bottom line first, and the frame
 * maps the lowest value to the bottom pixel.
 */
#include "widgets/charts/ChartGeometry.h"
#include "widgets/charts/LineChartState.h"

#include <QtTest>

// The chart kit's geometry: curves that stay within their points, the trend,
// touches and the plot frame.
class ChartsTest : public QObject {
    Q_OBJECT
private slots:
    void curveStaysWithinEachPairOfPoints_data()
    {
        // Each row's y values are placed 40 units apart in x, so each segment joins two points of
        // strictly rising x.
        QTest::addColumn<QList<double>>("ys");
        QTest::newRow("rise then flat") << QList<double>{80, 82, 82, 81};
        // A lone peak: a plain cubic through 70, 90, 70 would bulge above 90, which this row rules
        // out.
        QTest::newRow("spike") << QList<double>{70, 90, 70};
        QTest::newRow("steep end") << QList<double>{1, 2, 3, 10};
        QTest::newRow("zigzag") << QList<double>{5, 1, 5, 1, 5};
    }
    void curveStaysWithinEachPairOfPoints()
    {
        QFETCH(QList<double>, ys);
        QList<QPointF> points;
        for (int i = 0; i < ys.size(); ++i) points.append({i * 40.0, ys[i]});
        const auto segments = charts::monotoneCubic(points);
        // One segment per neighbouring pair, so four values give three segments.
        QCOMPARE(segments.size(), ys.size() - 1);
        for (const auto &s : segments) {
            // The 1e-9 margin absorbs rounding at the ends, where a segment meets its points.
            const double lo = std::min(s.from.y(), s.to.y()) - 1e-9;
            const double hi = std::max(s.from.y(), s.to.y()) + 1e-9;
            // 21 samples per segment, t from 0 to 1 in steps of 0.05, both endpoints included.
            for (int k = 0; k <= 20; ++k) {
                const QPointF p = s.at(k / 20.0);
                QVERIFY2(p.y() >= lo && p.y() <= hi, qPrintable(QString("y %1 outside %2..%3").arg(p.y()).arg(lo).arg(hi)));
                QVERIFY(p.x() >= s.from.x() - 1e-9 && p.x() <= s.to.x() + 1e-9);
            }
        }
    }

    void trendIsTheLeastSquaresLine()
    {
        // A single value has no slope, so the result is no line at all rather than a flat one.
        QCOMPARE(charts::trendLine(QList<double>{80}), QList<double>{});
        // With x taken as the index 0, 1, 2, the mean x is 1 and the mean y is 81. The slope is
        // ((-1)(-1) + 0 + (1)(0)) / 2 = 0.5, so the line is 81 + 0.5(x - 1).
        const QList<double> t = charts::trendLine(QList<double>{80, 82, 81});
        QCOMPARE(t.size(), 3);
        QCOMPARE(t[0], 80.5);
        QCOMPARE(t[1], 81.0);
        QCOMPARE(t[2], 81.5);
    }

    // Points placed by date: the line follows their x, and points that all
    // share one x (one day's readings) have no slope, so no line.
    void trendOverUnevenX_data()
    {
        QTest::addColumn<QList<QPointF>>("points");
        QTest::addColumn<QList<double>>("trend");
        // The points are collinear at a slope of -1/7 per day, so the fitted line passes through
        // each of them.
        QTest::newRow("weeks apart") << QList<QPointF>{{0, 80}, {7, 79}, {21, 77}}
                                     << QList<double>{80, 79, 77};
        // Mean x is 10/3 and mean y is 248/3, so the slope is (300/9) / (600/9) = 0.5. That gives
        // 81 at x 0 and 86 at x 10, and both points on the first day share one trend value.
        QTest::newRow("two on the first day") << QList<QPointF>{{0, 80}, {0, 82}, {10, 86}}
                                              << QList<double>{81, 81, 86};
        // When every x is equal, the sum of squared x deviations is zero, so there is no slope and
        // the result is empty.
        QTest::newRow("all on one day") << QList<QPointF>{{3, 58.6}, {3, 58.9}} << QList<double>{};
        QTest::newRow("one point") << QList<QPointF>{{0, 70}} << QList<double>{};
    }
    void trendOverUnevenX()
    {
        QFETCH(QList<QPointF>, points);
        QFETCH(QList<double>, trend);
        // This overload takes points with their own x, unlike the index-based call above.
        const QList<double> t = charts::trendLine(points);
        QCOMPARE(t.size(), trend.size());
        // Compared with a tolerance because the fit divides non-integer sums.
        for (int i = 0; i < t.size(); ++i) QVERIFY2(qAbs(t[i] - trend[i]) < 1e-9, qPrintable(QString::number(t[i])));
    }

    // A grid finer than its labels' precision writes each number once, at
    // the line nearest to it.
    void gridLabelsNeverRepeat_data()
    {
        QTest::addColumn<double>("yMin");
        QTest::addColumn<double>("yMax");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QStringList>("labels"); // bottom line first
        // Six lines over 57.6..59.9 sit 0.46 apart: 57.6, 58.06, 58.52, 58.98, 59.44 and 59.9
        // round to 58, 58, 59, 59, 59, 60. The label 58 goes to 58.06 (0.06 away) and 59 goes to
        // 58.98 (0.02 away).
        QTest::newRow("two readings near 59") << 57.6 << 59.9 << false
                                              << QStringList{"", "58", "", "59", "", "60"};
        // The lines fall at 73.2, 73.6, 74.0, 74.4, 74.8 and 75.2. The label 75 is 0.2 from both
        // 74.8 and 75.2, and the lower line wins.
        QTest::newRow("one reading: weight ± 1, ties to the lower") << 73.2 << 75.2 << false
                                                                    << QStringList{"73", "", "74", "", "75", ""};
        QTest::newRow("wide range untouched") << 70.0 << 80.0 << false
                                              << QStringList{"70", "72", "74", "76", "78", "80"};
        QTest::newRow("compact thousands") << 10000.0 << 10200.0 << true
                                           << QStringList{"10K", "", "10.1K", "", "", "10.2K"};
    }
    void gridLabelsNeverRepeat()
    {
        QFETCH(double, yMin);
        QFETCH(double, yMax);
        QFETCH(bool, compact);
        LineChartState chart;
        // Without an explicit step, the frame draws six evenly spaced lines from yMin to yMax.
        chart.setPlotWidth(200);
        chart.setPlotHeight(100);
        chart.setYMin(yMin);
        chart.setYMax(yMax);
        chart.setCompactValues(compact);
        QStringList labels;
        // Each grid line is a map; only its label text is collected here.
        for (const QVariant &line : chart.gridLines()) labels.append(line.toMap().value("label").toString());
        QTEST(labels, "labels");
    }

    // Lines at the multiples of a step of 1, 2 or 5 times a power of ten,
    // near a fifth of the range, label themselves in even steps; whole
    // kilograms at least, as the weight labels have no decimals.
    void gridStepsAreEven_data()
    {
        QTest::addColumn<double>("yMin");
        QTest::addColumn<double>("yMax");
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("step");
        QTest::addColumn<QStringList>("labels"); // bottom line first
        // 11.3 / 5 = 2.26, and the nearest of 1, 2 or 5 times a power of ten is 2. The lines sit
        // at the multiples of 2 inside the range, 68 to 78.
        QTest::newRow("a month and its target") << 67.0 << 78.3 << 1.0 << 2.0
                                                << QStringList{"68", "70", "72", "74", "76", "78"};
        // 2 / 5 = 0.4 would give a sub-kilogram step, so the floor of 1 lifts it. That leaves only
        // 74 and 75 inside 73.2..75.2.
        QTest::newRow("one reading ± 1") << 73.2 << 75.2 << 1.0 << 1.0 << QStringList{"74", "75"};
        // 30.5 / 5 = 6.1 gives a step of 5. The bottom value 60.5 gets no line, because the first
        // multiple inside the range is 65.
        QTest::newRow("a year") << 60.5 << 91.0 << 1.0 << 5.0
                                << QStringList{"65", "70", "75", "80", "85", "90"};
        QTest::newRow("3.4 kg: 1, not 0.5") << 70.0 << 73.4 << 1.0 << 1.0 << QStringList{"70", "71", "72", "73"};
        // A zero range has nothing to divide, so the step falls back to the least and only the
        // multiple 70 is drawn.
        QTest::newRow("a flat range keeps its least step") << 70.0 << 70.0 << 1.0 << 1.0 << QStringList{"70"};
        // 13500 / 5 = 2700, whose nearest nice step is 2000. A least of 0 puts no floor on it, and
        // seven lines fit.
        QTest::newRow("steps, no floor") << 0.0 << 13500.0 << 0.0 << 2000.0
                                         << QStringList{"0", "2000", "4000", "6000", "8000", "10000", "12000"};
    }
    void gridStepsAreEven()
    {
        QFETCH(double, yMin);
        QFETCH(double, yMax);
        QFETCH(double, least);
        // 5 is the wanted number of intervals; least is the smallest step allowed.
        const double step = charts::niceStep({yMin, yMax}, 5, least);
        QTEST(step, "step");
        LineChartState chart;
        chart.setPlotWidth(200);
        chart.setPlotHeight(100);
        chart.setYMin(yMin);
        chart.setYMax(yMax);
        // An explicit step replaces the six even lines, so the line count follows the range: two,
        // four, one or seven lines in these rows.
        chart.setGridStep(step);
        QStringList labels;
        for (const QVariant &line : chart.gridLines()) labels.append(line.toMap().value("label").toString());
        QTEST(labels, "labels");
    }

    void touchFindsTheNearestPointWithinTheRadius()
    {
        const QList<QPointF> points{{0, 0}, {30, 0}, {36, 0}};
        // The touch is exactly 10 from the first point, so the radius is inclusive.
        QCOMPARE(charts::nearestPoint(points, {0, 10}, 10), 0);
        QCOMPARE(charts::nearestPoint(points, {0, 10.5}, 10), -1);
        // Both 30 and 36 lie within 10 of the touch. The result is the nearer point, 36 at about
        // 2.83 against 4.47, not the first one found.
        QCOMPARE(charts::nearestPoint(points, {34, 2}, 10), 2);
    }

    void compactAxisValues()
    {
        QCOMPARE(LineChartState::compactValue(0), QString("0"));
        // 999.6 rounds to a whole 1000 without switching to the K form.
        QCOMPARE(LineChartState::compactValue(999.6), QString("1000"));
        QCOMPARE(LineChartState::compactValue(2700), QString("2.7K"));
        // A whole thousand drops its decimal: 10K, not 10.0K.
        QCOMPARE(LineChartState::compactValue(10000), QString("10K"));
        QCOMPARE(LineChartState::compactValue(13500), QString("13.5K"));
        // One decimal at most, so 16.249K rounds to 16.2K.
        QCOMPARE(LineChartState::compactValue(16249), QString("16.2K"));
    }

    void frameMapsValuesToThePlot()
    {
        LineChartState chart;
        chart.setPlotWidth(200);
        chart.setPlotHeight(100);
        chart.setXMin(-1); // a single point sits in the middle
        chart.setXMax(1);
        chart.setYMin(70);
        chart.setYMax(80);
        // x runs from -1 to 1 over 200 pixels, so 0 lands at (0 + 1) / 2 × 200 = 100.
        QCOMPARE(chart.pixelX(0), 100.0);
        const QVariantList grid = chart.gridLines();
        QCOMPARE(grid.size(), 6);
        // The y axis is flipped: the lowest value, 70, sits at the bottom pixel 100, and 80 at the
        // top pixel 0.
        QCOMPARE(grid.first().toMap().value("y").toDouble(), 100.0);
        QCOMPARE(grid.first().toMap().value("value").toDouble(), 70.0);
        QCOMPARE(grid.last().toMap().value("y").toDouble(), 0.0);
        // One series with one point and dots turned on; shapes() then carries the dots already
        // converted to pixels.
        chart.setSeries({QVariantMap{{"points", QVariantList{QVariantMap{{"x", 0}, {"y", 75}}}}, {"dots", true}}});
        const QVariantMap shape = chart.shapes().first().toMap();
        // 75 is halfway up 70..80, so it maps to pixel y 50 on a plot 100 pixels high.
        QCOMPARE(shape.value("dotPoints").toList().first().toMap(), (QVariantMap{{"x", 100.0}, {"y", 50.0}}));
        // This touch is 5 pixels from the dot (a 3-4-5 triangle), inside the radius of 10. The
        // next touch is 20 pixels away and misses.
        QCOMPARE(chart.hitTest(0, 104, 53, 10).value("index").toInt(), 0);
        QCOMPARE(chart.hitTest(0, 120, 50, 10).value("index").toInt(), -1);
    }
};

QTEST_GUILESS_MAIN(ChartsTest)
#include "test_charts.moc"
