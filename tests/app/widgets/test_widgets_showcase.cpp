/*
 * Drives the widgets showcase sheet through KitTestEnv, which is set up and torn down around each
 * test. Each test pushes a sheet route on the Navigator, loads the sheet from inline QML that
 * carries that route id, and reaches its parts by object name. The card test measures the row in
 * both reading directions. The closing tests watch Haptics::played to tell a pressed Done button
 * from a drag, and check that the route has left the Navigator.
 */
#include "app/kit/KitTestEnv.h"

#include "device/Haptics.h"
#include "screens/settings/SettingsScreenState.h"

#include <QSignalSpy>

// The widgets showcase sheet: the card row in both directions, long texts,
// and the ways it closes.
class TestWidgetsShowcase : public QObject {
    Q_OBJECT
    KitTestEnv env;
    // Route id of the sheet shown last; the closing tests check that the Navigator no longer
    // contains it.
    int routeId = 0;

    QQuickItem *showSheet(bool rightToLeft, const QString &longName = {})
    {
        // The route is registered before the sheet is built because its id goes into the QML text
        // below.
        routeId = Navigator::instance()->showSheet("widgets-showcase");
        // The fixed width of 390 lets card sizes be compared against constants. longName is
        // spliced between quotes as it is, so it must not contain a quote or a backslash.
        QQuickItem *root = env.show(QByteArray("WidgetsShowcaseSheet { objectName: \"sheet\"; width: 390; routeId: ")
                                        + QByteArray::number(routeId) + "; previewLongName: \"" + longName.toUtf8()
                                        + "\" }",
                                    rightToLeft);
        return KitTestEnv::find(root, "sheet");
    }
    static QList<QQuickItem *> cards(QQuickItem *sheet)
    {
        auto *list = KitTestEnv::find(sheet, "widgetCards");
        QList<QQuickItem *> out;
        // Only children of the list's contentItem that contain a widgetCardName item are kept as
        // cards.
        const QList<QQuickItem *> children = list->property("contentItem").value<QQuickItem *>()->childItems();
        for (QQuickItem *c : children)
            if (KitTestEnv::find(c, "widgetCardName")) out.append(c);
        // Sorting by x gives the cards in left-to-right screen order whatever the layout
        // direction, so the first card in reading order is last when the layout is right to left.
        std::sort(out.begin(), out.end(), [](QQuickItem *a, QQuickItem *b) { return a->x() < b->x(); });
        return out;
    }

private slots:
    void init() { env.setUp(); }
    void cleanup() { env.tearDown(); }

    void cardsKeepTheirOrderAndSize_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }
    void cardsKeepTheirOrderAndSize()
    {
        QFETCH(bool, rightToLeft);
        // Sixty 'W' characters are meant to be wide enough to truncate the name at the fixed card
        // width.
        QQuickItem *sheet = showSheet(rightToLeft, QString(60, 'W'));
        QVERIFY(sheet);
        QList<QQuickItem *> row = cards(sheet);
        QVERIFY(row.size() >= 2);
        // The calories card (with the long name) leads along the reading direction.
        QQuickItem *first = rightToLeft ? row.last() : row.first();
        auto *name = KitTestEnv::find(first, "widgetCardName");
        auto *description = KitTestEnv::find(first, "widgetCardDescription");
        QVERIFY(name->property("truncated").toBool());
        QVERIFY(description->property("truncated").toBool());
        // The description stops at two lines and is still truncated.
        QCOMPARE(description->property("lineCount").toInt(), 2);
        for (QQuickItem *card : row) {
            // Every card keeps the same 132 by 208 size however long its text is.
            QCOMPARE(card->width(), 132.0);
            QCOMPARE(card->height(), 208.0);
        }
    }

    void theSettingsRowOpensIt()
    {
        // Opening through the settings state alone, with no QML shown, must leave the showcase on
        // top of the Navigator as a dismissible sheet.
        SettingsScreenState settings;
        settings.openWidgetsShowcase();
        Navigator *nav = Navigator::instance();
        // The newest route is the last row of the model.
        const QModelIndex top = nav->index(nav->rowCount() - 1);
        QCOMPARE(nav->data(top, Navigator::NameRole).toString(), "widgets-showcase");
        QCOMPARE(nav->data(top, Navigator::KindRole).toInt(), int(Navigator::Sheet));
        QVERIFY(nav->data(top, Navigator::DismissibleRole).toBool());
    }

    void doneClicksAndCloses()
    {
        QQuickItem *sheet = showSheet(false);
        QSignalSpy haptics(Haptics::instance(), &Haptics::played);
        QQuickItem *done = KitTestEnv::find(sheet, "widgetsShowcaseDone");
        // The press action is called directly as a JS function, so the check covers the action
        // itself and not pointer handling.
        QJSValue action = done->property("pressAction").value<QJSValue>();
        action.call();
        QCOMPARE(haptics.count(), 1);
        // The first emission's first argument is the haptic kind.
        QCOMPARE(haptics.first().first().value<Haptics::Kind>(), Haptics::SelectionClick);
        QVERIFY(!Navigator::instance()->contains(routeId));
    }

    void draggingDownClosesWithoutAClick()
    {
        QQuickItem *sheet = showSheet(false);
        QSignalSpy haptics(Haptics::instance(), &Haptics::played);
        QQuickWindow *w = env.window.get();
        // The press lands 8 px below the sheet's top edge, at its horizontal centre (half of 390).
        const QPoint start = sheet->mapToScene(QPointF(195, 8)).toPoint();
        QTest::mousePress(w, Qt::LeftButton, {}, start);
        // Twenty 10 px steps move the pointer 200 px down, so the input is a drag and not a click.
        for (int dy = 10; dy <= 200; dy += 10) QTest::mouseMove(w, start + QPoint(0, dy));
        QTest::mouseRelease(w, Qt::LeftButton, {}, start + QPoint(0, 200));
        // QTRY_VERIFY polls the event loop because the close may finish after the release returns.
        QTRY_VERIFY(!Navigator::instance()->contains(routeId));
        // No haptic fires, which tells this path apart from the Done button's selection click.
        QCOMPARE(haptics.count(), 0);
    }
};

QTEST_MAIN(TestWidgetsShowcase)
#include "test_widgets_showcase.moc"
