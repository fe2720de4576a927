#include "MealRoads.h"

#include <QtTest>

#include <functional>

// Logging a recipe that fits what is left of the day: the plans tab, its
// nutrition half, the first card of "Fits you right now", two servings on
// the recipe's page, then Add with its servings, day and meal-type dialogs.
// Home shows the recipe with the figures of both servings.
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
};

QTEST_MAIN(RecipeRoad)
#include "test_road_recipe.moc"
