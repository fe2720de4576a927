/*
 * Drives the app through RoadKit in English and Arabic and checks texts and controls by their
 * scene geometry. Each test starts the app from a scenario file, waits for items by name, then
 * compares rectangles mapped to scene coordinates by sceneRect. collect and named walk the item
 * tree by objectName, and nextFrame waits for a swapped frame so that layout has settled before
 * anything is measured. cleanup stops the kit after every test, so each test starts the app
 * afresh.
 */
#include "support/RoadKit.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

// Texts that must show whole on a phone's width, in both languages: the tab
// bar's labels beside the add button, the home date strip's day names.
class LayoutRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    // Waits for the next frame, whose polish lays out what the last change
    // of the model asked for.
    bool nextFrame()
    {
        // The spy is created before update() so the frameSwapped signal caused by this update
        // cannot be missed; wait() returns false if no frame comes before its timeout.
        QSignalSpy frame(kit.window(), &QQuickWindow::frameSwapped);
        kit.window()->update();
        return frame.wait();
    }
    // Depth first, this appends every descendant (never `item` itself) whose name starts with
    // `prefix`, and it keeps descending into matches, so nested matches are listed too.
    static void collect(QQuickItem *item, const QString &prefix, QList<QQuickItem *> &out)
    {
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName().startsWith(prefix)) out.append(child);
            collect(child, prefix, out);
        }
    }
    // Putting items with different parents into scene coordinates lets their edges be compared
    // directly.
    static QRectF sceneRect(QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    // The descendant of `item` named `name`.
    static QQuickItem *named(QQuickItem *item, const QString &name)
    {
        // A null item gives null, so a missing navItem makes `label` null and fails ROAD_VERIFY
        // instead of crashing; otherwise the first match in depth-first preorder wins.
        if (!item) return nullptr;
        for (QQuickItem *child : item->childItems()) {
            if (child->objectName() == name) return child;
            if (QQuickItem *t = named(child, name)) return t;
        }
        return nullptr;
    }

private slots:
    void cleanup() { kit.stop(); }

    void languages_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ar") << QStringLiteral("ar");
    }

    // Whichever tab is current (its label turns bold), every label shows
    // whole and clear of the add button.
    void tabLabelsShowWhole_data() { languages_data(); }
    void tabLabelsShowWhole()
    {
        QFETCH(QString, lang);
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("home-day.json")), lang));
        QQuickItem *add = kit.waitFor(QStringLiteral("addButton"));
        ROAD_VERIFY(kit, add);
        // Every tab in turn is made current and all five labels are checked each time, because the
        // bold current label changes its own width.
        for (int current = 0; current < 5; ++current) {
            QVERIFY(kit.tap(QStringLiteral("navItem%1").arg(current)));
            for (int i = 0; i < 5; ++i) {
                QQuickItem *item = kit.find(QStringLiteral("navItem%1").arg(i));
                QQuickItem *label = named(item, QStringLiteral("navLabel"));
                ROAD_VERIFY(kit, label);
                // This waits because the label is laid out again after the tap.
                ROAD_VERIFY(kit, kit.waitUntil([label] { return !label->property("truncated").toBool(); }));
                // The label's rect is narrowed by half its slack on each side, so only the centred
                // text must clear the button: width 80 with contentWidth 60 moves each edge in by
                // 10.
                const QRectF text = sceneRect(label).adjusted(
                    (label->width() - label->property("contentWidth").toReal()) / 2, 0,
                    -(label->width() - label->property("contentWidth").toReal()) / 2, 0);
                ROAD_VERIFY(kit, !text.intersects(sceneRect(add)));
            }
        }
        kit.capture(QStringLiteral("layout-nav-") + lang);
    }

    // Dragged part of a day's width towards the past, the strip comes to rest
    // on whole days: every day it shows has its name whole.
    void dateStripRestsOnWholeDays_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<qreal>("towardsPast");
        // The sign of the drag follows the data rows: positive in English and negative in Arabic,
        // both heading towards past days.
        QTest::newRow("en") << QStringLiteral("en") << 1.0;
        QTest::newRow("ar") << QStringLiteral("ar") << -1.0;
    }
    void dateStripRestsOnWholeDays()
    {
        QFETCH(QString, lang);
        QFETCH(qreal, towardsPast);
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("home-day.json")), lang));
        QQuickItem *strip = kit.waitFor(QStringLiteral("dateStrip"));
        ROAD_VERIFY(kit, strip);
        // The drags add up: the second one starts from wherever the strip came to rest after the
        // first.
        for (const qreal dx : {70.0, 130.0}) {
            kit.drag(strip, QPointF(dx * towardsPast, 0));
            // Measuring starts only once both moving and flicking are false, which means any snap
            // has finished.
            ROAD_VERIFY(kit, kit.waitUntil([strip] {
                return !strip->property("moving").toBool() && !strip->property("flicking").toBool();
            }));
            const QRectF view = sceneRect(strip);
            QList<QQuickItem *> days;
            collect(strip, QStringLiteral("day_"), days);
            int shown = 0;
            for (QQuickItem *day : days) {
                const QRectF r = sceneRect(day);
                // Hidden days, and days overlapping the view by less than half a pixel, are not
                // counted; every other day must fit inside the view with half a pixel of slack on
                // each side.
                if (!day->isVisible() || r.intersected(view).width() < 0.5) continue;
                ++shown;
                QVERIFY2(view.adjusted(-0.5, 0, 0.5, 0).contains(r),
                         qPrintable(QStringLiteral("%1 cut: %2..%3 in %4..%5").arg(day->objectName()).arg(r.left())
                                        .arg(r.right()).arg(view.left()).arg(view.right())));
            }
            QCOMPARE(shown, 7);
        }
        kit.capture(QStringLiteral("layout-strip-") + lang);
    }

    // At the daily limit the composer's hint wraps and shows whole.
    void lockedComposerHintShowsWhole_data() { languages_data(); }
    void lockedComposerHintShowsWhole()
    {
        QFETCH(QString, lang);
        QVERIFY(kit.start(RoadKit::scenario(QStringLiteral("chat-capped.json")), lang));
        QQuickItem *hint = kit.waitFor(RoadKit::tr("chat.quota.composer_locked"));
        ROAD_VERIFY(kit, hint);
        QQuickItem *field = kit.find(QStringLiteral("composerField"));
        ROAD_VERIFY(kit, field);
        // truncated and lineCount are read only after a frame, so they describe the wrapped
        // layout.
        QVERIFY(nextFrame());
        QVERIFY(!hint->property("truncated").toBool());
        QVERIFY(hint->property("lineCount").toInt() >= 2);
        // contentHeight is used instead of height so the rect covers only the text's real lines.
        const QRectF text = hint->mapRectToScene(
            QRectF(0, 0, hint->width(), hint->property("contentHeight").toReal()));
        QVERIFY2(sceneRect(field).adjusted(-0.5, -0.5, 0.5, 0.5).contains(text),
                 qPrintable(QStringLiteral("hint %1..%2 outside the field")
                                .arg(text.top()).arg(text.bottom())));
        kit.capture(QStringLiteral("layout-composer-") + lang);
    }

    // The plan header's progress fills from the reading side: the left in
    // English, the right in Arabic.
    void planProgressFillsFromTheStart_data() { languages_data(); }
    void planProgressFillsFromTheStart()
    {
        QFETCH(QString, lang);
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("plans-week.json")), lang));
        QVERIFY(kit.tap(QStringLiteral("navItem2")));
        QQuickItem *fill = kit.waitFor(QStringLiteral("planProgressFill"));
        ROAD_VERIFY(kit, fill);
        QQuickItem *track = kit.find(QStringLiteral("planProgressTrack"));
        QVERIFY(track);
        QVERIFY(nextFrame());
        const QRectF f = sceneRect(fill), t = sceneRect(track);
        QVERIFY(f.width() > 0 && f.width() < t.width());
        // QCOMPARE compares qreal values fuzzily, so a fill touching the track's edge passes
        // despite rounding.
        if (lang == QLatin1String("ar"))
            QCOMPARE(f.right(), t.right());
        else
            QCOMPARE(f.left(), t.left());
    }

    // Scrolled to the end, the last weighing's row stands clear of the round
    // add button.
    void lastWeightRowClearOfAddButton_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("scenario");
        // Four rows: each language with each scenario, named for example "en
        // settings-weight-records.json".
        for (const char *lang : {"en", "ar"})
            for (const char *scenario : {"settings-weight-records.json", "settings-weight-one-day.json"})
                QTest::addRow("%s %s", lang, scenario) << QString::fromLatin1(lang) << QString::fromLatin1(scenario);
    }
    void lastWeightRowClearOfAddButton()
    {
        QFETCH(QString, lang);
        QFETCH(QString, scenario);
        QVERIFY(kit.start(RoadKit::scenario(scenario), lang));
        QQuickItem *add = kit.waitFor(QStringLiteral("recordsAddButton"));
        ROAD_VERIFY(kit, add);
        QQuickItem *first = kit.waitFor(QStringLiteral("weightLogRow"));
        ROAD_VERIFY(kit, first);
        QQuickItem *page = first;
        while (page && !page->property("atYEnd").isValid()) page = page->parentItem();
        QVERIFY(page);
        // The rows' first frame lays out the tiles above them.
        QVERIFY(nextFrame());
        const qreal height = kit.window()->height();
        // At most 20 upward drags of half the window height, pressed at x 8 and 70% of the height;
        // in an 800-high window that is a press at y 560 moved up by 400.
        for (int i = 0; i < 20 && !page->property("atYEnd").toBool(); ++i) {
            kit.drag(QPointF(8, height * 0.7), QPointF(0, -height / 2));
            // The result of this wait is not checked; the atYEnd check after the loop decides the
            // outcome.
            kit.waitUntil([page] { return !page->property("moving").toBool(); });
        }
        ROAD_VERIFY(kit, page->property("atYEnd").toBool());
        QList<QQuickItem *> rows;
        collect(page, QStringLiteral("weightLogRow"), rows);
        QVERIFY(!rows.isEmpty());
        // The last row is the one with the greatest scene bottom, because tree order need not
        // match on-screen order.
        QQuickItem *last = rows.first();
        for (QQuickItem *r : rows)
            if (sceneRect(r).bottom() > sceneRect(last).bottom()) last = r;
        // There is no tolerance here: the row's bottom must be at or above the button's top.
        QVERIFY2(sceneRect(last).bottom() <= sceneRect(add).top(),
                 qPrintable(QStringLiteral("last row ends at %1, the button starts at %2")
                                .arg(sceneRect(last).bottom()).arg(sceneRect(add).top())));
        kit.capture(QStringLiteral("layout-weights-") + lang + QLatin1Char('-') + scenario);
    }
};

QTEST_MAIN(LayoutRoad)
#include "test_road_layout.moc"
