#include "support/RoadKit.h"

#include <QQuickItem>
#include <QtTest>

// The saved meals sheet's search, reached from home by touch: a word typed
// narrows the meals or the groups, and the ✕ at the field's end empties the
// field and the search, the whole list shows again and the keyboard goes.
class SavedSearchRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    bool openSheet()
    {
        return kit.tap(QStringLiteral("addButton")) && kit.tap(RoadKit::tr(QStringLiteral("meals.savedFoods")))
               && kit.waitFor(QStringLiteral("savedMealsSheet"));
    }

    int shown(QQuickItem *list) const { return list ? list->property("count").toInt() : -1; }

private slots:
    void cleanup() { kit.stop(); }

    void clearEmptiesTheSearch_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("groups");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("all");
        QTest::newRow("en items") << QStringLiteral("en") << false << QStringLiteral("oats") << 6;
        QTest::newRow("en groups") << QStringLiteral("en") << true << QStringLiteral("lunch") << 2;
        QTest::newRow("ar items") << QStringLiteral("ar") << false << QStringLiteral("مندي") << 6;
        QTest::newRow("ar groups") << QStringLiteral("ar") << true << QStringLiteral("فطور") << 2;
    }
    void clearEmptiesTheSearch()
    {
        QFETCH(QString, lang);
        QFETCH(bool, groups);
        QFETCH(QString, word);
        QFETCH(int, all);
        const bool rtl = lang == QLatin1String("ar");
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("saved-meals.json")), lang));
        // Twice: the sheet opened again after a search was cleared and the sheet closed.
        for (int round = 0; round < 2; ++round) {
            ROAD_VERIFY(kit, openSheet());
            if (groups) QVERIFY(kit.tap(RoadKit::tr(QStringLiteral("widget.tabGroups"))));
            QQuickItem *list = kit.waitFor(groups ? QStringLiteral("savedGroups") : QStringLiteral("savedItems"));
            ROAD_VERIFY(kit, kit.waitUntil([&] { return shown(list) == all; }));
            QQuickItem *field = kit.find(QStringLiteral("savedSearch"));
            QVERIFY(field && kit.tap(field));
            ROAD_VERIFY(kit, field->hasActiveFocus());
            kit.type(word);
            ROAD_VERIFY(kit, kit.waitUntil([&] { return shown(list) == 1; }));

            // The ✕ sits at the field's end: the right in English, the left in Arabic.
            const QPointF end(rtl ? 20 : field->width() - 20, field->height() / 2);
            QVERIFY(kit.tap(field, end));
            ROAD_VERIFY(kit, kit.waitUntil([&] { return shown(list) == all; }));
            QCOMPARE(field->property("text").toString(), QString());
            QVERIFY(!field->hasActiveFocus());
            QVERIFY(!kit.find(QStringLiteral("savedSearchClear")));

            QQuickItem *barrier = kit.waitFor(QStringLiteral("barrier")); // above the sheet
            ROAD_VERIFY(kit, barrier && kit.tap(barrier, QPointF(barrier->width() / 2, 80)));
            ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));
        }
    }
};

QTEST_MAIN(SavedSearchRoad)
#include "test_road_saved_search.moc"
