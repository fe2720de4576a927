#include "MealRoads.h"

#include <QAbstractItemModel>
#include <QtTest>

// Searching the recipe catalogue as it is seeded: the plans tab, its
// nutrition half, Search Recipes, then a word typed key by key into the
// field. Every key lands in the field, which keeps the focus while the list
// narrows under it, and the list holds the recipes whose name has the word.
// The road goes back, through another tab, and searches again.
class RecipeSearchRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    // The shown recipes' names, by their ids, in the list's order.
    static QMap<QString, QString> listed(QQuickItem *cards)
    {
        QMap<QString, QString> names;
        auto *model = qobject_cast<QAbstractItemModel *>(cards->property("model").value<QObject *>());
        if (!model) return names;
        const int rowRole = model->roleNames().key("row", -1);
        for (int i = 0; i < model->rowCount(); ++i) {
            const QVariantMap row = model->data(model->index(i, 0), rowRole).toMap();
            names.insert(row.value(QStringLiteral("id")).toString(), row.value(QStringLiteral("name")).toString());
        }
        return names;
    }

    bool openSearch()
    {
        QQuickItem *card = nullptr;
        if (!kit.waitUntil([&] { return (card = kit.findAnywhere(QStringLiteral("searchCard"))) != nullptr; }))
            return false;
        return kit.tap(card) && kit.waitFor(QStringLiteral("recipesListScreen"));
    }

    // Taps the field and types `word` into the window, a key at a time.
    void search(const QString &word, const QStringList &ids)
    {
        QQuickItem *field = kit.waitFor(QStringLiteral("recipeSearchField"));
        ROAD_VERIFY(kit, field);
        QQuickItem *cards = kit.findAnywhere(QStringLiteral("recipeCards"));
        ROAD_VERIFY(kit, cards);
        // The whole catalogue first: the first letter then narrows it.
        ROAD_VERIFY(kit, kit.waitUntil([&] { return listed(cards).size() > ids.size(); }));
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(kit.tap(field));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return field->hasActiveFocus(); }));

        // As a hand types: the list narrows under the first key before the
        // next comes, and the field keeps the focus after every key.
        const int all = cards->property("count").toInt();
        for (const QChar c : word) {
            if (c.unicode() < 128) QTest::keyClick(kit.window(), c.toLatin1());
            else kit.type(QString(c)); // a key that carries its Arabic letter
            if (c == word.front()) ROAD_VERIFY(kit, kit.waitUntil([&] { return cards->property("count").toInt() < all; }));
            QVERIFY2(field->hasActiveFocus(), qPrintable(QStringLiteral("after ") + c));
        }

        QTRY_COMPARE(field->property("text").toString(), word);
        QCOMPARE(kit.focused(), field);
        const QMap<QString, QString> shown = listed(cards);
        QCOMPARE(shown.keys(), ids);
        for (const QString &name : shown) QVERIFY2(name.contains(word, Qt::CaseInsensitive), qPrintable(name));
        QCOMPARE(cards->property("count").toInt(), ids.size());
    }

private slots:
    void cleanup() { kit.stop(); }

    void typedWordLands_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("word");
        // The catalogue's first recipe (egg muffins) has neither word in its
        // name: the first key takes it off the list.
        const QStringList chicken{"chicken_freekeh", "chicken_kabsa", "chicken_shawarma_wrap",
                                  "chicken_tikka_air_fryer", "grilled_chicken_salad", "kale_chicken_soup"};
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("English") << "en" << "chicken" << chicken;
        QTest::newRow("Arabic") << "ar" << QStringLiteral("دجاج") << chicken;
    }
    void typedWordLands()
    {
        QFETCH(QString, lang);
        QFETCH(QString, word);
        QFETCH(QStringList, ids);
        QVERIFY(roads::openHome(kit, lang));
        QVERIFY(kit.tap(QStringLiteral("navItem2")));
        QVERIFY(kit.tap(roads::tr(QStringLiteral("suggestions.nutrition"))));
        QVERIFY(openSearch());
        search(word, ids);
        if (QTest::currentTestFailed()) return;

        // Back, another tab and back: the page opens anew, its field empty.
        QVERIFY(kit.tap(QStringLiteral("backButton")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("recipesListScreen")));
        QVERIFY(kit.tap(QStringLiteral("navItem0")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("homeScreen")));
        QVERIFY(kit.tap(QStringLiteral("navItem2")));
        QVERIFY(kit.tap(roads::tr(QStringLiteral("suggestions.nutrition"))));
        QVERIFY(openSearch());
        search(word, ids);
    }
};

QTEST_MAIN(RecipeSearchRoad)
#include "test_road_recipe_search.moc"
