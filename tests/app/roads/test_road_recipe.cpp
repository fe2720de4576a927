#include "MealRoads.h"

#include <QtTest>

#include <algorithm>
#include <functional>

// Logging a recipe that fits what is left of the day: the plans tab, its
// nutrition half, the first card of "Fits you right now", two servings on
// the recipe's page, then Add with its servings, day and meal-type dialogs.
// Home shows the recipe with the figures of both servings. A collection
// card of the same half opens the page of its recipes.
class RecipeRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    // The item named `name` inside the one named `dialog`, once it shows.
    QQuickItem *inside(const QString &dialog, const QString &name)
    {
        QQuickItem *found = nullptr;
        kit.waitUntil([&] {
            for (QQuickItem *i : kit.findAll(name))
                if (roads::ancestorNamed(i, dialog)) found = i;
            return found != nullptr;
        });
        return found;
    }

    // The shown item named `name` under `root`, also below the fold.
    static QQuickItem *onPage(QQuickItem *root, const QString &name)
    {
        if (!root || !root->isVisible()) return nullptr;
        if (root->objectName() == name) return root;
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = onPage(child, name)) return found;
        return nullptr;
    }

    // The carousel's card at its leading edge.
    static QQuickItem *leadingCard(QQuickItem *block)
    {
        QQuickItem *leading = nullptr;
        std::function<void(QQuickItem *)> visit = [&](QQuickItem *i) {
            if (!i->isVisible()) return;
            if (i->property("recipe").isValid()) {
                if (!leading || i->mapToScene({0, 0}).x() < leading->mapToScene({0, 0}).x()) leading = i;
                return;
            }
            for (QQuickItem *child : i->childItems()) visit(child);
        };
        if (block) visit(block);
        return leading;
    }

private slots:
    void cleanup() { kit.stop(); }

    void fittingRecipeLandsOnHome()
    {
        QVERIFY(roads::openHome(kit));
        QVERIFY(kit.tap(QStringLiteral("navItem2")));
        QVERIFY(kit.tap(roads::tr(QStringLiteral("suggestions.nutrition"))));
        // 1200 of 2000 kcal eaten today: 800 left.
        ROAD_VERIFY(kit, kit.waitFor(roads::tr(QStringLiteral("diet.fits_now_sub")).replace("@kcal", "800")));

        // Closest to a 700 kcal meal, within what is left, and rich in the
        // protein still missing: first in the carousel.
        QQuickItem *card = leadingCard(kit.waitFor(QStringLiteral("fitsNowBlock")));
        ROAD_VERIFY(kit, card);
        QVERIFY2(roads::textsIn(card).contains(QStringLiteral("Beef Kofta With Rice")),
                 qPrintable(roads::textsIn(card).join(" | ")));
        QVERIFY(kit.tap(card));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("recipeDetailsScreen")));
        QVERIFY(kit.tap(QStringLiteral("servingsPlus")));
        QTRY_COMPARE(kit.find(QStringLiteral("servingsValue"))->property("text").toString(), QStringLiteral("2"));

        QVERIFY(kit.tap(QStringLiteral("addButton")));
        QVERIFY(kit.tap(inside(QStringLiteral("recipeServingsDialog"), QStringLiteral("dialogNext"))));
        QVERIFY(kit.tap(inside(QStringLiteral("recipeDateDialog"), QStringLiteral("dialogNext"))));
        QVERIFY(kit.tap(inside(QStringLiteral("recipeMealTypeDialog"), QStringLiteral("mealType_dinner"))));
        ROAD_VERIFY(kit, kit.waitFor(roads::tr(QStringLiteral("common.success"))));

        QVERIFY(kit.tap(QStringLiteral("detailsBack")));
        QVERIFY(kit.tap(QStringLiteral("navItem0")));
        // 690 kcal, 40 g protein, 58 g carbs and 31 g fat a serving.
        QQuickItem *row = roads::mealRow(kit, QStringLiteral("Beef Kofta With Rice"));
        ROAD_VERIFY(kit, row);
        QCOMPARE(roads::sectionOf(row), QStringLiteral("dinner"));
        QVERIFY2(roads::rowShows(row, 1380, {80, 116, 62}), qPrintable(roads::textsIn(row).join(" | ")));
    }

    void collectionOpensItsRecipes()
    {
        QVERIFY(roads::openHome(kit));
        QVERIFY(kit.tap(QStringLiteral("navItem2")));
        QVERIFY(kit.tap(roads::tr(QStringLiteral("suggestions.nutrition"))));
        QQuickItem *grid = nullptr;
        ROAD_VERIFY(kit, kit.waitUntil([&] {
            return (grid = onPage(kit.window()->contentItem(), QStringLiteral("collectionsGrid"))) != nullptr;
        }));
        QQuickItem *first = nullptr;
        ROAD_VERIFY(kit, kit.waitUntil([&] {
            for (QQuickItem *card : grid->childItems())
                if (card->isVisible() && card->height() > 0) return (first = card) != nullptr;
            return false;
        }));
        const QStringList shown = roads::textsIn(first);
        ROAD_VERIFY(kit, kit.scrollIntoView(first));
        QVERIFY(kit.tap(first));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("collectionsRecipeScreen")));
        QQuickItem *header = kit.waitFor(QStringLiteral("collectionHeader"));
        ROAD_VERIFY(kit, header);
        const QStringList title = roads::textsIn(header);
        QVERIFY2(std::any_of(shown.cbegin(), shown.cend(), [&](const QString &t) { return title.contains(t); }),
                 qPrintable(shown.join(" | ") + " / " + title.join(" | ")));
        QQuickItem *cards = kit.waitFor(QStringLiteral("recipeCards"));
        ROAD_VERIFY(kit, cards && kit.waitUntil([&] { return cards->height() > 0; }));
        QVERIFY(!kit.find(QStringLiteral("emptyCollection")));
    }
};

QTEST_MAIN(RecipeRoad)
#include "test_road_recipe.moc"
