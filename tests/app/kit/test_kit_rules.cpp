/*
 * Checks the kit's pure layout and formatting rules, and the icon path parser, as table-driven Qt
 * Test cases. Each `_data` slot declares columns and rows, and its paired slot runs once per row,
 * fetching the values and comparing the rule's result with the expected one. No application object
 * is created, so every check works on plain values only.
 */
#include "widgets/kit/KitRules.h"
#include "widgets/kit/VectorIcon.h"

#include <QtTest>

using namespace KitRules;

class KitRulesTest : public QObject {
    Q_OBJECT
private slots:
    // The rows expect the index of the first equal value, and -1 for no match or an empty list. A
    // double 1.0 matches the int 1, but the string "1" matches neither 0 nor 1, so numbers compare
    // across numeric types while text is not read as a number.
    void selectedIndex_data()
    {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QVariant>("selected");
        QTest::addColumn<int>("index");
        QTest::newRow("text") << QVariantList{"male", "female"} << QVariant("female") << 1;
        QTest::newRow("first of equals") << QVariantList{7, 30, 30} << QVariant(30) << 1;
        QTest::newRow("no match") << QVariantList{7, 30, 90} << QVariant(14) << -1;
        QTest::newRow("number from a view") << QVariantList{0, 1} << QVariant(1.0) << 1;
        QTest::newRow("text is not a number") << QVariantList{0, 1} << QVariant("1") << -1;
        QTest::newRow("empty") << QVariantList{} << QVariant("x") << -1;
    }
    void selectedIndex()
    {
        QFETCH(QVariantList, values);
        QFETCH(QVariant, selected);
        QFETCH(int, index);
        QCOMPARE(KitRules::selectedIndex(values, selected), index);
    }

    // Where a thumb or the tab bar's pill sits: index 0 at the start edge,
    // which is the right one in right-to-left layouts.
    void slotPosition_data()
    {
        // Alignment runs from -1 at the first slot to 1 at the last and is 0 in the middle. Here
        // it follows 2i/(count-1) - 1, so with three slots index 1 gives 0. An index of -1 counts
        // as the first slot, 7 clamps to the last, and a single option gets 0.
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<double>("alignment");
        QTest::addColumn<double>("x");
        // A 300-wide track with 100-wide slots (room 200).
        QTest::newRow("first ltr") << 0 << 3 << false << -1.0 << 0.0;
        QTest::newRow("middle ltr") << 1 << 3 << false << 0.0 << 100.0;
        QTest::newRow("last ltr") << 2 << 3 << false << 1.0 << 200.0;
        QTest::newRow("first rtl") << 0 << 3 << true << -1.0 << 200.0;
        QTest::newRow("last rtl") << 2 << 3 << true << 1.0 << 0.0;
        QTest::newRow("no match rests on the first") << -1 << 3 << false << -1.0 << 0.0;
        QTest::newRow("no match rtl rests on the first") << -1 << 3 << true << -1.0 << 200.0;
        QTest::newRow("past the end clamps") << 7 << 3 << false << 1.0 << 200.0;
        QTest::newRow("one option is centred") << 0 << 1 << false << 0.0 << 100.0;
    }
    void slotPosition()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(bool, rtl);
        QFETCH(double, alignment);
        QFETCH(double, x);
        // The alignment is turned into an x within the room left beside the slot. For a 300 track
        // and a 100 slot the room is 200, so a = 0 gives 100. In right-to-left layouts the
        // position is mirrored, so a = -1 gives 200.
        const double a = slotAlignment(index, count);
        QCOMPARE(a, alignment);
        QCOMPARE(alignedX(a, 300, 100, rtl), x);
    }
    // With five items, 2i/4 - 1 gives -1, -0.5, 0, 0.5 and 1.
    void navBarPillFiveItems()
    {
        // Item i of 5 at 2i/4 - 1.
        QCOMPARE(slotAlignment(0, 5), -1.0);
        QCOMPARE(slotAlignment(1, 5), -0.5);
        QCOMPARE(slotAlignment(4, 5), 1.0);
        // In right-to-left layouts the first item sits at the right edge: 306 - 61.2 = 244.8.
        QCOMPARE(alignedX(slotAlignment(0, 5), 306, 61.2, true), 306 - 61.2);
    }

    // The rows expect the value clamped to [min, max] and then snapped to the nearest of
    // `divisions` equal steps. With 0.1..1.5 and 14 divisions each step is 0.1, so 0.54 is 4.4
    // steps and rounds to 4, giving 0.5, while 0.79 is 6.9 steps and rounds to 7, giving 0.8. With
    // no divisions the value is kept as it is, and NaN shows the minimum.
    void sliderValue_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("divisions");
        QTest::addColumn<double>("shown");
        QTest::newRow("below the minimum") << 0.0 << 0.1 << 1.5 << 14 << 0.1;
        QTest::newRow("above the maximum") << 3.0 << 0.1 << 0.8 << 7 << 0.8;
        QTest::newRow("snaps to the nearest step") << 0.54 << 0.1 << 1.5 << 14 << 0.5;
        QTest::newRow("steps stay exact") << 0.8 << 0.1 << 0.8 << 7 << 0.8;
        QTest::newRow("seventh step") << 0.79 << 0.1 << 1.5 << 14 << 0.8;
        QTest::newRow("no divisions") << 0.537 << 0.0 << 1.0 << 0 << 0.537;
        QTest::newRow("nan shows the minimum") << qQNaN() << 0.1 << 1.5 << 14 << 0.1;
    }
    void sliderValue()
    {
        QFETCH(double, value);
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(int, divisions);
        QFETCH(double, shown);
        const double got = KitRules::sliderValue(value, min, max, divisions);
        QCOMPARE(got, shown); // exact: 0.1 + 7 steps of 0.1 must read 0.8
    }

    // Each row moves by direction × step and clamps the result to 120..240. For example, 235 + 10
    // = 245 clamps to 240, and 300 - 1 = 299 also comes back to 240.
    void stepper_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("next");
        // minimum 120, maximum 240
        QTest::newRow("up") << 170 << 1 << 1 << 171;
        QTest::newRow("down to the minimum") << 121 << -1 << 1 << 120;
        QTest::newRow("at the maximum stays") << 240 << 1 << 1 << 240;
        QTest::newRow("at the minimum stays") << 120 << -1 << 1 << 120;
        QTest::newRow("big step clamps") << 235 << 1 << 10 << 240;
        QTest::newRow("outside the range comes back") << 300 << -1 << 1 << 240;
    }
    void stepper()
    {
        QFETCH(int, value);
        QFETCH(int, direction);
        QFETCH(int, step);
        QFETCH(int, next);
        // The range bounds are fixed here, so each row gives only its start value, its direction
        // and its step.
        QCOMPARE(stepperNext(value, direction, 120, 240, step), next);
    }
    void stepperButtons()
    {
        // stepperCanIncrease takes the value and the maximum, while stepperCanDecrease takes the
        // value and the minimum. Each button is disabled only once the value has reached its
        // bound.
        QVERIFY(!stepperCanIncrease(240, 240));
        QVERIFY(stepperCanDecrease(240, 120));
        QVERIFY(!stepperCanDecrease(120, 120));
        QVERIFY(stepperCanDecrease(121, 120));
        // Overflow must not wrap round.
        QCOMPARE(stepperNext(INT_MAX, 1, 0, INT_MAX, 5), INT_MAX);
    }

    // Each share is its count divided by the sum of the three, with negative counts treated as
    // zero first. For example, 100, 200 and 100 sum to 400, giving 0.25, 0.5 and 0.25. When all
    // counts are zero the shares are zeros, so there is no division by zero.
    void macroShares_data()
    {
        QTest::addColumn<qint64>("p");
        QTest::addColumn<qint64>("c");
        QTest::addColumn<qint64>("f");
        QTest::addColumn<QList<double>>("shares");
        QTest::newRow("split") << qint64(100) << qint64(200) << qint64(100) << QList<double>{0.25, 0.5, 0.25};
        QTest::newRow("zero takes no room") << qint64(0) << qint64(30) << qint64(10) << QList<double>{0.0, 0.75, 0.25};
        QTest::newRow("all zero") << qint64(0) << qint64(0) << qint64(0) << QList<double>{0.0, 0.0, 0.0};
        QTest::newRow("negative counts as zero") << qint64(-50) << qint64(50) << qint64(0) << QList<double>{0.0, 1.0, 0.0};
    }
    void macroShares()
    {
        QFETCH(qint64, p);
        QFETCH(qint64, c);
        QFETCH(qint64, f);
        QFETCH(QList<double>, shares);
        QCOMPARE(KitRules::macroShares(p, c, f), shares);
    }

    // Indices are laid out row by row, `columns` per row. A short last row is padded with -1, so
    // three items in two columns give {2, -1}, and a count of zero gives no rows.
    void gridRows_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<QList<int>>>("rows");
        QTest::newRow("three in two columns") << 3 << 2 << QList<QList<int>>{{0, 1}, {2, -1}};
        QTest::newRow("full rows") << 4 << 2 << QList<QList<int>>{{0, 1}, {2, 3}};
        QTest::newRow("none") << 0 << 2 << QList<QList<int>>{};
        QTest::newRow("one column") << 2 << 1 << QList<QList<int>>{{0}, {1}};
    }
    void gridRows()
    {
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(QList<QList<int>>, rows);
        QCOMPARE(KitRules::gridRows(count, columns), rows);
    }

    // Titles are upper-cased. Arabic has no letter case, so it passes through unchanged, and in
    // mixed text only the Latin part changes.
    void sectionTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("latin") << "Your goals" << "YOUR GOALS";
        QTest::newRow("arabic unchanged") << "أهدافك" << "أهدافك";
        QTest::newRow("mixed") << "خطة Pro" << "خطة PRO";
    }
    void sectionTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        QCOMPARE(KitRules::sectionTitle(title), shown);
    }

    // The text to draw drops the emoji and text variation selectors (U+FE0F, U+FE0E). It keeps the
    // zero-width joiner of a sequence and the combining keycap mark, so 1️⃣ becomes 1 followed by
    // U+20E3.
    void emojiText_data()
    {
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("plate with selector") << QString::fromUtf8("🍽️") << QString::fromUtf8("\U0001F37D");
        QTest::newRow("joined sequence") << QString::fromUtf8("🏋️‍♀️")
                                         << QString::fromUtf8("\U0001F3CB\u200D\u2640");
        QTest::newRow("keycap") << QString::fromUtf8("1️⃣") << QString::fromUtf8("1\u20E3");
        QTest::newRow("text selector") << QString::fromUtf8("⚠\uFE0E") << QString::fromUtf8("⚠");
        QTest::newRow("already plain") << QString::fromUtf8("🔥") << QString::fromUtf8("🔥");
    }
    void emojiText()
    {
        QFETCH(QString, emoji);
        QFETCH(QString, drawn);
        QCOMPARE(KitRules::emojiText(emoji), drawn);
    }

    // Icon path data: where each path ends and what it covers.
    void iconPath_data()
    {
        // Each row gives path data, the pen position after the last command, and the box the path
        // covers.
        QTest::addColumn<QString>("data");
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<QRectF>("bounds");
        QTest::newRow("lines") << "M 3 5.5 L 21 5.5 L 21 18.5" << QPointF(21, 18.5) << QRectF(3, 5.5, 18, 13);
        QTest::newRow("pairs after a move are lines") << "M 6 6 18 18" << QPointF(18, 18) << QRectF(6, 6, 12, 12);
        QTest::newRow("commas") << "M6,6L18,18" << QPointF(18, 18) << QRectF(6, 6, 12, 12);
        QTest::newRow("closed returns to the start") << "M 3 5 L 21 5 L 21 18 Z" << QPointF(3, 5) << QRectF(3, 5, 18, 13);
        // Two half circles of radius 9 around (12, 12).
        QTest::newRow("circle of two arcs") << "M 3 12 A 9 9 0 1 0 21 12 A 9 9 0 1 0 3 12 Z" << QPointF(3, 12)
                                            << QRectF(3, 3, 18, 18);
        // The small clockwise arc from the top of a circle to its right.
        QTest::newRow("quarter arc") << "M 12 3 A 9 9 0 0 1 21 12" << QPointF(21, 12) << QRectF(12, 3, 9, 9);
        // A radius of 1 cannot span endpoints 10 apart. It is scaled up to 5, half the chord, so
        // the arc becomes a half circle, and its box reaches y = -5.
        QTest::newRow("radius too small grows") << "M 0 0 A 1 1 0 0 1 10 0" << QPointF(10, 0) << QRectF(0, -5, 10, 5);
        // For control points (0,10) and (10,10) the curve's y is 30·t·(1-t), which peaks at t =
        // 0.5 with 7.5, the bottom of the box.
        QTest::newRow("curve") << "M 0 0 C 0 10 10 10 10 0" << QPointF(10, 0) << QRectF(0, 0, 10, 7.5);
    }
    void iconPath()
    {
        QFETCH(QString, data);
        QFETCH(QPointF, end);
        QFETCH(QRectF, bounds);
        const QPainterPath path = VectorIcon::parsePath(data);
        QVERIFY(!path.isEmpty());
        // currentPosition is the end point, and after Z it is the subpath's start, as in the
        // "closed" row.
        const QPointF last = path.currentPosition();
        QVERIFY2(std::abs(last.x() - end.x()) < 1e-6 && std::abs(last.y() - end.y()) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2").arg(last.x()).arg(last.y())));
        const QRectF box = path.boundingRect();
        // Box edges get a looser tolerance than the end point, since QPainterPath builds arcs from
        // Bézier curves and its bounds can drift slightly from the exact circle.
        for (auto [got, want] : {std::pair{box.left(), bounds.left()}, {box.top(), bounds.top()},
                                 {box.right(), bounds.right()}, {box.bottom(), bounds.bottom()}})
            QVERIFY2(std::abs(got - want) < 0.01, qPrintable(QStringLiteral("%1 vs %2").arg(got).arg(want)));
    }
    void iconPathRefusesWhatItCannotRead()
    {
        // A truncated coordinate pair, an unsupported command, a word in place of a number, and a
        // NaN each yield an empty path rather than a partial one.
        for (const char *bad : {"M 3", "Q 1 2 3 4", "M 1 2 L x 4", "M 1 2 L 3 nan"})
            QVERIFY2(VectorIcon::parsePath(QString::fromLatin1(bad)).isEmpty(), bad);
    }
};

QTEST_APPLESS_MAIN(KitRulesTest)
#include "test_kit_rules.moc"
