/*
 * Drives the weight-records page by touch through RoadKit, once per language and twice per run. It
 * opens the page from the profile avatar through the settings and drags until the row shows. It
 * then reads the chart's grid labels with a recursive walk over visible items and checks that
 * their values and heights step evenly. It scrolls the enclosing Flickable to its end, swipes the
 * last log row open and cancels. Each round ends with zero routes, so the next round starts from
 * the same place; cleanup stops the kit after each data row.
 */
#include "support/RoadKit.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <algorithm>

namespace {
// Uses width and height rather than boundingRect, so the box is the item's own laid-out size in
// scene coordinates.
QRectF sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Depth-first: an invisible item hides its whole subtree, so labels or buttons of hidden pages are
// never collected.
void collect(QQuickItem *root, const QString &name, QList<QQuickItem *> &out)
{
    if (!root || !root->isVisible()) return;
    if (root->objectName() == name) out << root;
    for (QQuickItem *child : root->childItems()) collect(child, name, out);
}
} // namespace

// The weight history by touch, opened from the settings: the chart's
// evenly spaced lines carry labels that step evenly, and the log's last
// row, scrolled to the end of the page, lies clear of the add button and
// opens its deletion by a swipe; so again when the page is opened again.
class WeightRecordsRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    bool openWeightRecords()
    {
        if (!kit.tap(QStringLiteral("profileAvatar")) || !kit.waitFor(RoadKit::tr("settings.title"))) return false;
        const QString row = RoadKit::tr("settings.weight_records");
        // At most 12 upward drags of a third of the window height, starting at 60% of its height;
        // if the row never appears, the tap fails and the method returns false.
        for (int i = 0; i < 12 && !kit.find(row); ++i)
            kit.drag(QPointF(kit.window()->width() / 2.0, kit.window()->height() * 0.6), QPointF(0, -kit.window()->height() / 3.0));
        return kit.tap(row) && kit.waitFor(QStringLiteral("weightChart"));
    }

    // The grid's labelled lines, bottom first: {y in the scene, value}.
    QList<QPair<double, double>> labelledLines()
    {
        QList<QQuickItem *> labels;
        collect(kit.find(QStringLiteral("weightChart")), QStringLiteral("gridLabel"), labels);
        QList<QPair<double, double>> out;
        for (QQuickItem *label : labels) {
            const QString text = label->property("text").toString();
            // Labels with empty text mark unlabelled lines; without this skip they would enter as
            // value 0 and break the even step.
            if (!text.isEmpty()) out.append({sceneRect(label).center().y(), text.toDouble()});
        }
        // A larger scene y is lower on screen, so this sorts bottom first: labels at y 400, 300,
        // 200 reading 60, 65, 70 give step 5 and gap 100.
        std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        return out;
    }

    // The back button of the page that holds `item`.
    static QQuickItem *backButtonOf(QQuickItem *item)
    {
        while (item && !item->property("routeId").isValid()) item = item->parentItem();
        QList<QQuickItem *> found;
        collect(item, QStringLiteral("backButton"), found);
        // Returns nullptr when no page ancestor or no back button is found.
        return found.value(0);
    }

private slots:
    void cleanup() { kit.stop(); }

    void chartAndLastRow_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ar") << QStringLiteral("ar");
    }
    void chartAndLastRow()
    {
        QFETCH(QString, lang);
        QJsonObject scenario = RoadKit::scenario(QStringLiteral("settings-weight-records.json"));
        scenario.remove(QStringLiteral("route"));
        QVERIFY(kit.startHome(scenario, lang));
        for (int round = 0; round < 2; ++round) {
            ROAD_VERIFY(kit, openWeightRecords());

            QList<QPair<double, double>> lines;
            // Three lines are the fewest that give two steps to compare.
            ROAD_VERIFY(kit, kit.waitUntil([&] { return (lines = labelledLines()).size() >= 3; }));
            // The first pair sets the expected step and gap; each later pair must match the values
            // fuzzily and the spacing within one pixel.
            const double step = lines[1].second - lines[0].second, gap = lines[0].first - lines[1].first;
            QVERIFY(step > 0 && gap > 0);
            for (int i = 1; i < lines.size(); ++i) {
                QVERIFY2(qFuzzyCompare(lines[i].second - lines[i - 1].second, step),
                         qPrintable(QStringLiteral("%1 after %2").arg(lines[i].second).arg(lines[i - 1].second)));
                QVERIFY(qAbs(lines[i - 1].first - lines[i].first - gap) < 1);
            }

            // To the end of the page, by finger.
            QQuickItem *page = kit.find(QStringLiteral("weightChart"));
            QQuickItem *flick = page;
            while (flick && !flick->inherits("QQuickFlickable")) flick = flick->parentItem();
            QVERIFY(flick);
            // At most 20 drags of half the window height, starting at 85% of its height, until the
            // Flickable reports its end.
            for (int i = 0; i < 20 && !flick->property("atYEnd").toBool(); ++i)
                kit.drag(QPointF(kit.window()->width() / 2.0, kit.window()->height() * 0.85), QPointF(0, -kit.window()->height() / 2.0));
            // Also waits for motion to stop, so the rectangles measured below are final.
            ROAD_VERIFY(kit, kit.waitUntil([&] { return flick->property("atYEnd").toBool() && !flick->property("moving").toBool(); }));
            const QList<QQuickItem *> rows = kit.findAll(QStringLiteral("weightLogRow"));
            QVERIFY(!rows.isEmpty());
            QQuickItem *last = rows.last();
            QQuickItem *add = kit.find(QStringLiteral("recordsAddButton"));
            QVERIFY(add);
            QVERIFY2(!sceneRect(last).intersects(sceneRect(add)),
                     qPrintable(QStringLiteral("row bottom %1, button top %2").arg(sceneRect(last).bottom()).arg(sceneRect(add).top())));
            QVERIFY(sceneRect(kit.window()->contentItem()).contains(sceneRect(last)));

            // The row opens its deletion; Cancel keeps it and closes it again.
            kit.swipe(last, lang == QLatin1String("ar") ? 200 : -200);
            ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("confirmNo")));
            QVERIFY(kit.tap(QStringLiteral("confirmNo")));
            ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("confirmNo")));
            QList<QQuickItem *> content;
            collect(last, QStringLiteral("weightLogContent"), content);
            QCOMPARE(content.size(), 1);
            // After Cancel the row's content slides back to x 0; half a pixel allows for animation
            // rounding.
            ROAD_VERIFY(kit, kit.waitUntil([&] { return qAbs(content.first()->x()) < 0.5; }));

            // The back button is taken from the page that holds the row rather than found by name
            // alone.
            QVERIFY(kit.tap(backButtonOf(last)));
            ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("weightChart")));
            QVERIFY(kit.tap(QStringLiteral("backButton"))); // the settings
            // Zero routes means home is shown again, which is where the next round's
            // openWeightRecords starts.
            ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));
        }
    }
};

QTEST_MAIN(WeightRecordsRoad)
#include "test_road_weight_records.moc"
