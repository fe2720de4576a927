#include "widgets/charts/BarChartState.h"
#include "widgets/charts/ChartGeometry.h"
#include "widgets/charts/LineChartState.h"
#include "widgets/charts/PieChartState.h"

#include <QAbstractItemModelTester>
#include <QtTest>

// The chart kit's bars and ring: scales that always have a step, bars that
// widen when touched and take touches only on themselves, ring sections that
// cover their share and answer touches by angle and radius.
class AnalyticsChartsTest : public QObject {
    Q_OBJECT

    static QVariantMap bar(const BarChartState &chart, int i) { return chart.bars().at(i).toMap(); }

    // The rows of a model as plain maps, without the key that places them.
    static QVariantList rowsOf(const QAbstractItemModel *model)
    {
        QVariantList out;
        for (int i = 0; i < model->rowCount(); ++i) {
            QVariantMap row = model->data(model->index(i, 0), model->roleNames().key("row")).toMap();
            row.remove("key");
            out.append(row);
        }
        return out;
    }
    // Inserted and removed rows, and resets, while the model follows a change.
    struct Churn {
        int inserted = 0, removed = 0, resets = 0;
        explicit Churn(QAbstractItemModel *m)
        {
            QObject::connect(m, &QAbstractItemModel::rowsInserted, m, [this](auto, int a, int b) { inserted += b - a + 1; });
            QObject::connect(m, &QAbstractItemModel::rowsRemoved, m, [this](auto, int a, int b) { removed += b - a + 1; });
            QObject::connect(m, &QAbstractItemModel::modelReset, m, [this] { ++resets; });
        }
    };
    static QVariantList dayLabels(int days, int every, const char *key)
    {
        QVariantList out;
        for (int i = 0; i < days; i += every) out.append(QVariantMap{{key, i}, {"text", QString("%1/3").arg(i + 1)}});
        return out;
    }

private slots:
    void gridStandsAtMultiplesOfTheStep_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("step");
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("calories") << 0.0 << 1850.0 << 500.0 << QList<double>{0, 500, 1000, 1500};
        QTest::newRow("weight, lone point") << 71.0 << 73.0 << 1.0 << QList<double>{71, 72, 73};
        QTest::newRow("weight, step 5") << 80.5 << 91.0 << 5.0 << QList<double>{85, 90};
        QTest::newRow("zero step: none, not endless") << 0.0 << 0.0 << 0.0 << QList<double>{};
        QTest::newRow("negative step") << 0.0 << 10.0 << -1.0 << QList<double>{};
    }
    void gridStandsAtMultiplesOfTheStep()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(double, step);
        QTEST(charts::stepValues({min, max}, step), "values");
    }

    void touchedBarIsWiderAndTouchesBesideBarsClear()
    {
        BarChartState chart;
        chart.setPlotWidth(280);
        chart.setPlotHeight(200);
        chart.setValues({0, 500, 1000, 250, 0, 0, 800});
        chart.setTop(1000);
        chart.setBackgroundTop(1000);
        // Seven slots of 40: bar k is centred at 20 + 40 k.
        QCOMPARE(chart.centreX(2), 100.0);
        QCOMPARE(bar(chart, 2).value("width").toDouble(), 14.0);
        QCOMPARE(chart.barAt(100 + 7 + 4), 2);  // the bar's side and the slack
        QCOMPARE(chart.barAt(100 + 7 + 5), -1); // the gap between bars
        QCOMPARE(chart.barAt(20), 0);           // a day of 0 is still a bar to touch
        chart.setTouchedIndex(2);
        QCOMPARE(bar(chart, 2).value("width").toDouble(), 18.0);
        QVERIFY(bar(chart, 2).value("touched").toBool());
        QCOMPARE(chart.barAt(100 + 9 + 4), 2);
        // The tallest day reaches the top; a day of 0 draws no bar, only the background.
        QVERIFY(bar(chart, 2).value("path").toString().contains("0.00"));
        QVERIFY(bar(chart, 0).value("path").toString().isEmpty());
        QVERIFY(!bar(chart, 0).value("backgroundPath").toString().isEmpty());
    }

    void barGridHasNoLineForAZeroScale()
    {
        BarChartState chart;
        chart.setPlotWidth(100);
        chart.setPlotHeight(100);
        chart.setValues({0, 0, 0});
        chart.setTop(0);
        chart.setGridStep(200);
        QCOMPARE(chart.gridLines().size(), 1); // 0 only, at the bottom
        QCOMPARE(chart.pixelY(0), 100.0);
    }

    // The rows the views repeat are what the lists say, through every count
    // a period switch gives (3, 7, 14 days and back), grown and shrunk at the
    // end with the rows that stay changed in place, never reset; each model
    // is a sound model throughout.
    void chartRowsFollowEveryPeriod_data()
    {
        QTest::addColumn<QList<int>>("periods");
        QTest::newRow("up and back") << QList<int>{3, 7, 14, 7, 3};
        QTest::newRow("widest first") << QList<int>{14, 3, 14};
        QTest::newRow("to nothing and back") << QList<int>{7, 0, 7};
    }
    void chartRowsFollowEveryPeriod()
    {
        QFETCH(QList<int>, periods);
        using Tester = QAbstractItemModelTester;
        const auto mode = Tester::FailureReportingMode::QtTest;

        BarChartState bars;
        bars.setPlotWidth(280);
        bars.setPlotHeight(200);
        Tester barGrid(bars.gridRows(), mode), barLabels(bars.labelRows(), mode);

        LineChartState line;
        line.setPlotWidth(300);
        line.setPlotHeight(150);
        line.setXMin(0);
        line.setGridStep(1);
        Tester lineGrid(line.gridRows(), mode), lineLabels(line.labelRows(), mode), lineShapes(line.shapeRows(), mode);

        Churn barLabelChurn(bars.labelRows()), dotChurn(line.dotRows(1));
        int previous = 0;
        for (int days : periods) {
            QList<double> values;
            QVariantList points, trend;
            for (int i = 0; i < days; ++i) {
                values.append(400 + 150 * (i % 4));
                points.append(QVariantMap{{"x", i}, {"y", 70 + 0.4 * (i % 5)}});
                trend.append(QVariantMap{{"x", i}, {"y", 70 + 0.05 * i}});
            }
            bars.setValues(values);
            bars.setTop(850);
            bars.setGridStep(days ? 250 : 0);
            bars.setXLabels(dayLabels(days, 2, "index"));
            line.setXMax(std::max(1, days - 1));
            line.setYMin(days ? 69 : -1);
            line.setYMax(days ? 72 : 1);
            line.setSeries({QVariantMap{{"points", trend}, {"smooth", false}},
                            QVariantMap{{"points", points}, {"dots", true}, {"area", true}}});
            line.setXLabels(dayLabels(days, 2, "x"));
            bars.flushRows();
            line.flushRows();

            QCOMPARE(rowsOf(bars.gridRows()), bars.gridLines());
            QVariantList barLabelsWanted;
            for (const QVariant &l : dayLabels(days, 2, "index")) {
                const int i = l.toMap().value("index").toInt();
                barLabelsWanted.append(QVariantMap{{"x", bar(bars, i).value("centre")}, {"text", l.toMap().value("text")}});
            }
            QCOMPARE(rowsOf(bars.labelRows()), barLabelsWanted);

            QCOMPARE(rowsOf(line.gridRows()), line.gridLines());
            QVariantList lineLabelsWanted;
            for (const QVariant &l : dayLabels(days, 2, "x"))
                lineLabelsWanted.append(QVariantMap{{"x", line.pixelX(l.toMap().value("x").toDouble())},
                                                    {"text", l.toMap().value("text")}});
            QCOMPARE(rowsOf(line.labelRows()), lineLabelsWanted);
            const QVariantList shapes = line.shapes();
            QCOMPARE(line.shapeRows()->rowCount(), shapes.size());
            for (int k = 0; k < shapes.size(); ++k) {
                QVariantMap shape = shapes.at(k).toMap();
                QCOMPARE(rowsOf(line.dotRows(k)), shape.take("dotPoints").toList());
                QCOMPARE(rowsOf(line.shapeRows()).at(k).toMap(), shape);
            }

            // Labels every other day and a dot a day: only the difference
            // between the counts is added or dropped.
            const int labels = (days + 1) / 2, before = (previous + 1) / 2;
            QCOMPARE(barLabelChurn.inserted, std::max(0, labels - before));
            QCOMPARE(barLabelChurn.removed, std::max(0, before - labels));
            QCOMPARE(dotChurn.inserted, std::max(0, days - previous));
            QCOMPARE(dotChurn.removed, std::max(0, previous - days));
            barLabelChurn.inserted = barLabelChurn.removed = dotChurn.inserted = dotChurn.removed = 0;
            previous = days;
        }
        QCOMPARE(barLabelChurn.resets, 0);
        QCOMPARE(dotChurn.resets, 0);
    }

    void roundedTopsNeverExceedTheBar()
    {
        QCOMPARE(charts::roundedTopBarPath(0, 14, 100, 100, 6), QString());
        // 2 px high: the corners shrink to the height.
        QCOMPARE(charts::roundedTopBarPath(0, 14, 98, 100, 6),
                 QString("M 0.00 100.00 L 0.00 100.00 A 2.00 2.00 0 0 1 2.00 98.00 L 12.00 98.00 A 2.00 2.00 0 0 1 "
                         "14.00 100.00 L 14.00 100.00 Z"));
    }

    void ringSectionsFollowTheirShares()
    {
        PieChartState pie;
        pie.setPlotWidth(240);
        pie.setPlotHeight(240);
        pie.setValues({50, 25, 25});
        QCOMPARE(pie.sections().size(), 3);
        // From 12 o'clock clockwise: protein on the right half, carbohydrates
        // at the bottom left, fat at the top left.
        QCOMPARE(pie.sectionAt(120 + 60, 120), 0);
        QCOMPARE(pie.sectionAt(120 - 30, 120 + 50), 1);
        QCOMPARE(pie.sectionAt(120 - 30, 120 - 50), 2);
        QCOMPARE(pie.sectionAt(120, 120), -1);          // the hole
        QCOMPARE(pie.sectionAt(120 + 95, 120), -1);     // beyond 40 + 50
        pie.setTouchedIndex(0);
        QCOMPARE(pie.sectionAt(120 + 95, 120), 0);      // the touched one reaches 40 + 60
        const QVariantMap first = pie.sections().first().toMap();
        QVERIFY(first.value("touched").toBool());
        // Its title halfway across the ring, at 3 o'clock.
        QCOMPARE(first.value("labelX").toDouble(), 120 + 40 + 30.0);
        QVERIFY(std::abs(first.value("labelY").toDouble() - 120) < 1e-9);
    }

    void ringShrinksToFitAndSkipsEmptyShares()
    {
        PieChartState pie;
        pie.setPlotWidth(150);
        pie.setPlotHeight(240);
        pie.setValues({100, 0, 0});
        const QVariantList sections = pie.sections();
        QCOMPARE(sections.size(), 1);
        QCOMPARE(sections.first().toMap().value("index").toInt(), 0);
        // A whole ring: 75 px of room for 40 + 60, so everything scales by 0.75.
        QCOMPARE(pie.sectionAt(75 + 29, 120), -1);
        QCOMPARE(pie.sectionAt(75 + 31, 120), 0);
        PieChartState none;
        none.setValues({0, 0, 0});
        QVERIFY(none.sections().isEmpty());
        QCOMPARE(none.sectionAt(1, 1), -1);
    }
};

QTEST_GUILESS_MAIN(AnalyticsChartsTest)
#include "test_analytics_charts.moc"
