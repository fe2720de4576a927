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
        QTest::addColumn<QList<double>>("ys");
        QTest::newRow("rise then flat") << QList<double>{80, 82, 82, 81};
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
        QCOMPARE(segments.size(), ys.size() - 1);
        for (const auto &s : segments) {
            const double lo = std::min(s.from.y(), s.to.y()) - 1e-9;
            const double hi = std::max(s.from.y(), s.to.y()) + 1e-9;
            for (int k = 0; k <= 20; ++k) {
                const QPointF p = s.at(k / 20.0);
                QVERIFY2(p.y() >= lo && p.y() <= hi, qPrintable(QString("y %1 outside %2..%3").arg(p.y()).arg(lo).arg(hi)));
                QVERIFY(p.x() >= s.from.x() - 1e-9 && p.x() <= s.to.x() + 1e-9);
            }
        }
    }

    void trendIsTheLeastSquaresLine()
    {
        QCOMPARE(charts::trendLine({80}), QList<double>{});
        const QList<double> t = charts::trendLine({80, 82, 81});
        QCOMPARE(t.size(), 3);
        QCOMPARE(t[0], 80.5);
        QCOMPARE(t[1], 81.0);
        QCOMPARE(t[2], 81.5);
    }

    void touchFindsTheNearestPointWithinTheRadius()
    {
        const QList<QPointF> points{{0, 0}, {30, 0}, {36, 0}};
        QCOMPARE(charts::nearestPoint(points, {0, 10}, 10), 0);
        QCOMPARE(charts::nearestPoint(points, {0, 10.5}, 10), -1);
        QCOMPARE(charts::nearestPoint(points, {34, 2}, 10), 2);
    }

    void compactAxisValues()
    {
        QCOMPARE(LineChartState::compactValue(0), QString("0"));
        QCOMPARE(LineChartState::compactValue(999.6), QString("1000"));
        QCOMPARE(LineChartState::compactValue(2700), QString("2.7K"));
        QCOMPARE(LineChartState::compactValue(10000), QString("10K"));
        QCOMPARE(LineChartState::compactValue(13500), QString("13.5K"));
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
        QCOMPARE(chart.pixelX(0), 100.0);
        const QVariantList grid = chart.gridLines();
        QCOMPARE(grid.size(), 6);
        QCOMPARE(grid.first().toMap().value("y").toDouble(), 100.0);
        QCOMPARE(grid.first().toMap().value("value").toDouble(), 70.0);
        QCOMPARE(grid.last().toMap().value("y").toDouble(), 0.0);
        chart.setSeries({QVariantMap{{"points", QVariantList{QVariantMap{{"x", 0}, {"y", 75}}}}, {"dots", true}}});
        const QVariantMap shape = chart.shapes().first().toMap();
        QCOMPARE(shape.value("dotPoints").toList().first().toMap(), (QVariantMap{{"x", 100.0}, {"y", 50.0}}));
        QCOMPARE(chart.hitTest(0, 104, 53, 10).value("index").toInt(), 0);
        QCOMPARE(chart.hitTest(0, 120, 50, 10).value("index").toInt(), -1);
    }
};

QTEST_GUILESS_MAIN(ChartsTest)
#include "test_charts.moc"
