/*
 * Tests the recipe list screen states without a view: filtering, sorting, clearing and tag chips
 * of RecipesListScreenState over catalogues set by hand, the cover fallbacks of RecipeDisplay, the
 * back-to-top flag of RecipeListPage, a tag collection and My Recipes fed live from the local
 * cloud. Each test opens the fixture in init and closes it in cleanup. Tests that need the store
 * sign in first, put documents and wait with QTRY for the snapshot, while the others wire the list
 * and call setCatalogue. named and the two ids helpers build recipes with chosen macros and read
 * back the order shown.
 */
#include "RecipesFixture.h"

#include "screens/suggestions/CollectionsRecipeScreenState.h"
#include "screens/suggestions/RecipeDisplay.h"
#include "screens/suggestions/RecipesListScreenState.h"
#include "screens/suggestions/SavedRecipesScreenState.h"
#include "support/TestGround.h"

using List = RecipesListScreenState;

// All Recipes, a collection and My Recipes over small catalogues.
class RecipeListsTest : public QObject {
    Q_OBJECT
    RecipesFixture f;

    // Starts from recipeDoc and overrides the English name and the carbs and fat, which recipeDoc
    // otherwise fixes at 10 and 5.
    static RecipeModel named(const QString &id, const QString &nameEn, int calories, int protein, int carbs, int fat)
    {
        QVariantMap doc = RecipesFixture::recipeDoc(id, calories, protein);
        doc["name"] = nameEn;
        doc["carbs_g"] = qint64(carbs);
        doc["fat_g"] = qint64(fat);
        return RecipeModel::fromFirestore(id, doc);
    }
    static QStringList ids(const QList<const RecipeDisplay *> &list)
    {
        QStringList out;
        for (const RecipeDisplay *d : list) out.append(d->id);
        return out;
    }
    // Reads the id column of a row model in row order, so comparisons check the order of the cards
    // as well as which cards there are.
    static QStringList ids(const KeyedMapModel *model)
    {
        QStringList out;
        for (const QVariantMap &row : model->rows()) out.append(row.value("id").toString());
        return out;
    }

private slots:
    void init() { f.open(); }
    void cleanup() { f.close(); }

    // ---- All Recipes

    void filter_data()
    {
        QTest::addColumn<int>("calories");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("rangeEnd"); // 0: the start range
        QTest::addColumn<bool>("shown");
        const QStringList none;
        // These rows pin the default range at 100 to 800 kcal with both ends included: 80 and 850
        // drop out, 100 and 800 stay, and 1200 is still outside once the end is widened to 1000.
        QTest::newRow("80 kcal below the start range") << 80 << none << "" << none << "" << 0 << false;
        QTest::newRow("100 kcal at the start") << 100 << none << "" << none << "" << 0 << true;
        QTest::newRow("800 kcal at the end") << 800 << none << "" << none << "" << 0 << true;
        QTest::newRow("850 kcal above the end") << 850 << none << "" << none << "" << 0 << false;
        QTest::newRow("1200 kcal with the range at its widest") << 1200 << none << "" << none << "" << 1000 << false;
        // Selected tags match when any one of them is on the recipe, in any letter case; the query
        // matches the name in any case but not the description.
        const QStringList two = {"high-protein", "vegan"};
        QTest::newRow("either of two tags") << 300 << QStringList{"vegan"} << "" << two << "" << 0 << true;
        QTest::newRow("tag in another case") << 300 << QStringList{"High-Protein"} << "" << two << "" << 0 << true;
        QTest::newRow("neither tag") << 300 << QStringList{"keto"} << "" << two << "" << 0 << false;
        QTest::newRow("name in capitals") << 300 << none << "" << none << "CHICK" << 0 << true;
        QTest::newRow("description only") << 300 << none << "grilled pieces" << none << "pieces" << 0 << false;
    }
    void filter()
    {
        QFETCH(int, calories);
        QFETCH(QStringList, tags);
        QFETCH(QString, description);
        QFETCH(QStringList, selected);
        QFETCH(QString, query);
        QFETCH(int, rangeEnd);
        QFETCH(bool, shown);
        QVariantMap doc = RecipesFixture::recipeDoc("r", calories, 10, 0, {}, tags);
        doc["name"] = "chicken salad";
        doc["description"] = description;
        List list;
        RecipesFixture::wire(list);
        list.setCatalogue({RecipeModel::fromFirestore("r", doc)});
        for (const QString &tag : selected) list.toggleTag(tag);
        list.setQuery(query);
        if (rangeEnd) list.setRange(0, rangeEnd);
        // Both the filtered list and the card model are checked, so a filter that reaches only one
        // of them fails here.
        QCOMPARE(list.filteredRecipes().size(), shown ? 1 : 0);
        QCOMPARE(list.recipes()->count(), shown ? 1 : 0);
    }

    void clearFiltersFollowsTagsAndQueryAndResetsAll()
    {
        List list;
        RecipesFixture::wire(list);
        list.setCatalogue({named("a", "Apple Oats", 300, 10, 40, 5)});
        // A changed range and sort alone do not make Clear Filters available; only a selected tag
        // or a query does, and toggling the same tag twice turns it off again.
        list.setRange(0, 500);
        list.setSortOption(List::caloriesHigh);
        QVERIFY(!list.canClearFilters());
        list.toggleTag("vegan");
        QVERIFY(list.canClearFilters());
        // With vegan selected the one recipe, which has no tags, is filtered out.
        QCOMPARE(list.recipes()->count(), 0);
        list.toggleTag("vegan");
        QVERIFY(!list.canClearFilters());
        list.setQuery("oat");
        QVERIFY(list.canClearFilters());
        // A tag and a query are both active here, so clearFilters must drop both; it also puts the
        // range back to 100–800 and the sort to none.
        list.toggleTag("gulf");

        list.clearFilters();
        QCOMPARE(list.query(), QString());
        QVERIFY(list.selectedTags().isEmpty());
        QCOMPARE(list.sortOption(), int(List::none));
        QCOMPARE(list.rangeStart(), 100.0);
        QCOMPARE(list.rangeEnd(), 800.0);
        QVERIFY(!list.canClearFilters());
        QCOMPARE(list.recipes()->count(), 1);
        // The chips follow the selection.
        for (const QVariantMap &chip : list.tagChips()->rows()) QVERIFY(!chip.value("selected").toBool());
    }

    void sort_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("order");
        // With a (400 kcal, 10 g protein, 60 g carbs, 5 g fat), b (700, 20, 10, 30) and c (200,
        // 40, 30, 10): lowest calories gives c, a, b; highest protein c, b, a; lowest carbs b, c,
        // a; lowest fat a, c, b.
        QTest::newRow("none keeps the store's order") << int(List::none) << QStringList{"a", "b", "c"};
        QTest::newRow("lowest calories") << int(List::caloriesLow) << QStringList{"c", "a", "b"};
        QTest::newRow("highest calories") << int(List::caloriesHigh) << QStringList{"b", "a", "c"};
        QTest::newRow("highest protein") << int(List::proteinHigh) << QStringList{"c", "b", "a"};
        QTest::newRow("lowest carbs") << int(List::carbsLow) << QStringList{"b", "c", "a"};
        QTest::newRow("lowest fat") << int(List::fatLow) << QStringList{"a", "c", "b"};
    }
    void sort()
    {
        QFETCH(int, option);
        QFETCH(QStringList, order);
        List list;
        RecipesFixture::wire(list);
        list.setCatalogue({named("a", "A", 400, 10, 60, 5), named("b", "B", 700, 20, 10, 30),
                           named("c", "C", 200, 40, 30, 10)});
        list.setSortOption(option);
        QCOMPARE(ids(list.filteredRecipes()), order);
        // The cards show the same list, in the same order.
        QCOMPARE(ids(list.recipes()), order);
    }

    void emptyUntilTheFirstSnapshotThenLive()
    {
        // No catalogue is set here: the list reads the signed-in store, shows nothing before a
        // recipe arrives and follows the put without being told.
        f.signInWithProfile();
        List list;
        RecipesFixture::wire(list);
        QCOMPARE(list.recipes()->count(), 0);
        f.put("recipes/a", RecipesFixture::recipeDoc("a", 300));
        QTRY_COMPARE(list.recipes()->count(), 1);
    }

    void tagChips()
    {
        List list;
        RecipesFixture::wire(list);
        const QList<QVariantMap> chips = list.tagChips()->rows();
        // The chip row has 14 tags with air_fryer last, each labelled with its tags.* translation.
        QCOMPARE(chips.size(), 14);
        QCOMPARE(chips.last().value("key").toString(), QString("air_fryer"));
        QCOMPARE(chips.last().value("label").toString(), AppTranslations::tr("tags.airFryer"));
        // No swapping of "-" and "_" here, unlike the recipe page.
        QCOMPARE(List::translateTag("AIR_FRYER"), AppTranslations::tr("tags.airFryer"));
        // List::translateTag ignores letter case but matches only the underscore spelling, so the
        // hyphenated one comes back unchanged.
        QCOMPARE(List::translateTag("air-fryer"), QString("air-fryer"));
    }

    void coverFallbacks_data()
    {
        QTest::addColumn<QVariant>("cover"); // invalid: no cover field
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<QString>("listShows");
        QTest::addColumn<QString>("savedShows");
        QTest::newRow("cover") << QVariant("c.jpg") << QStringList{"p.jpg"} << "c.jpg" << "c.jpg";
        QTest::newRow("no cover, pictures") << QVariant() << QStringList{"p.jpg", "q.jpg"} << "p.jpg" << "p.jpg";
        // An empty cover string is where the two modes part: FirstPicture treats it like a missing
        // cover and shows the first picture, while StaysEmpty falls back only when the field is
        // absent.
        QTest::newRow("empty cover, pictures") << QVariant("") << QStringList{"p.jpg"} << "p.jpg" << "";
        QTest::newRow("nothing") << QVariant() << QStringList{} << "" << "";
    }
    void coverFallbacks()
    {
        QFETCH(QVariant, cover);
        QFETCH(QStringList, pictures);
        QFETCH(QString, listShows);
        QFETCH(QString, savedShows);
        QVariantMap doc = RecipesFixture::recipeDoc("r", 300);
        // An invalid cover leaves the field out of the document, unlike the empty string of the
        // third row.
        if (cover.isValid()) doc["cover_image_url"] = cover;
        QVariantList list;
        for (const QString &p : pictures) list.append(p);
        doc["image_urls"] = list;
        const RecipeModel r = RecipeModel::fromFirestore("r", doc);
        QCOMPARE(RecipeDisplay::coverOf(r, RecipeDisplay::EmptyCover::FirstPicture), listShows);
        QCOMPARE(RecipeDisplay::coverOf(r, RecipeDisplay::EmptyCover::StaysEmpty), savedShows);
    }

    void backToTopAfter300()
    {
        CollectionsRecipeScreenState page;
        RecipesFixture::wire(page);
        // The flag turns on only above 300; the spy counts 2 changes, on at 301 and off at 300,
        // since moving from 301 to 450 keeps it on and emits nothing.
        QSignalSpy changed(&page, &RecipeListPage::showBackToTopChanged);
        page.setScrollOffset(300);
        QVERIFY(!page.showBackToTop());
        page.setScrollOffset(301);
        QVERIFY(page.showBackToTop());
        page.setScrollOffset(450);
        page.setScrollOffset(300);
        QVERIFY(!page.showBackToTop());
        QCOMPARE(changed.size(), 2);
    }

    // ---- collection

    void collectionMatchesItsTagInAnyCaseAndSorts()
    {
        f.signInWithProfile();
        // Only a and c carry air_fryer in some letter case; the hyphenated tag of b does not match
        // the collection's tag.
        QVariantMap a = RecipesFixture::recipeDoc("a", 300, 5, 0, {}, {"Air_Fryer"});
        QVariantMap b = RecipesFixture::recipeDoc("b", 300, 5, 0, {}, {"air-fryer"});
        QVariantMap c = RecipesFixture::recipeDoc("c", 300, 30, 0, {}, {"air_fryer", "gulf"});
        // a and c get different creation times so the catalogue order is not a tie; the test then
        // reads that order back rather than assuming it.
        a["created_at"] = "2026-01-03T09:00:00Z";
        c["created_at"] = "2026-01-02T09:00:00Z";
        f.put("recipes/a", a);
        f.put("recipes/b", b);
        f.put("recipes/c", c);
        CollectionsRecipeScreenState page;
        RecipesFixture::wire(page);
        page.setTag("air_fryer");
        // The collection is read only once the store holds all three recipes, so catalogueOrder is
        // the full one.
        QTRY_COMPARE(f.recipes()->allRecipes().size(), 3);
        const QStringList catalogueOrder = ids(page.collectionRecipes());
        QCOMPARE(QSet<QString>(catalogueOrder.cbegin(), catalogueOrder.cend()), QSet<QString>({"a", "c"}));
        // Highest protein puts c (30 g) before a (5 g); none must return to the catalogue order
        // read above.
        page.setSortOption(CollectionsRecipeScreenState::proteinHigh);
        QCOMPARE(ids(page.recipes()), QStringList({"c", "a"}));
        page.setSortOption(CollectionsRecipeScreenState::none);
        QCOMPARE(ids(page.recipes()), catalogueOrder);
        // Live: a recipe leaving the catalogue leaves the collection.
        QCoro::waitFor(f.db->doc("recipes/c").remove());
        QTRY_COMPARE(ids(page.recipes()), QStringList({"a"}));
    }

    // ---- My Recipes

    void savedListsBookmarksTheCatalogueHolds()
    {
        AppTranslations::setCurrentLocale(QLocale("en_US"));
        // The profile bookmarks b and an id that no recipe has; c is in the catalogue but not
        // bookmarked, so only b may appear.
        f.signInWithProfile({{"saved_recipes", QVariantList{"gone", "b"}}});
        QVariantMap b = RecipesFixture::recipeDoc("b", 300);
        b["name"] = "grilled chicken bowl";
        // A blank emoji and zero prep and cook times test the fallbacks: the row must carry a
        // fallback emoji and a total of 0 minutes.
        b["emoji"] = "   ";
        b["prep_time_min"] = qint64(0);
        b["cook_time_min"] = qint64(0);
        f.put("recipes/b", b);
        f.put("recipes/c", RecipesFixture::recipeDoc("c", 300));
        SavedRecipesScreenState page;
        RecipesFixture::wire(page);
        QTRY_COMPARE(ids(page.savedRecipes()), QStringList({"b"}));
        QCOMPARE(page.ownRecipes()->count(), 0);
        const QVariantMap row = page.savedRecipes()->rows().constFirst();
        // In English the name is shown in title case.
        QCOMPARE(row.value("name").toString(), QString("Grilled Chicken Bowl"));
        QCOMPARE(row.value("emoji").toString(), QString("🍽️"));
        QCOMPARE(row.value("total_minutes").toInt(), 0);
        QCOMPARE(row.value("is_ai").toBool(), false);

        // A page built after the switch to Arabic shows name_ar, which recipeDoc set to the id, as
        // it stands, without title case.
        AppTranslations::setCurrentLocale(QLocale("ar"));
        SavedRecipesScreenState arabic;
        RecipesFixture::wire(arabic);
        QCOMPARE(arabic.savedRecipes()->rows().constFirst().value("name").toString(), QString("b"));
    }

    // A removal says whether it worked; a failed one leaves the card.
    void removal_data()
    {
        QTest::addColumn<bool>("coach");
        QTest::addColumn<bool>("fails");
        QTest::newRow("bookmark") << false << false;
        QTest::newRow("bookmark, failed write") << false << true;
        QTest::newRow("coach recipe") << true << false;
        QTest::newRow("coach recipe, failed delete") << true << true;
    }
    void removal()
    {
        QFETCH(bool, coach);
        QFETCH(bool, fails);
        // The user has both a bookmark to r and a coach recipe of their own, so both lists start
        // with one card each.
        f.signInWithProfile({{"saved_recipes", QVariantList{"r"}}});
        f.put("recipes/r", RecipesFixture::recipeDoc("r", 300));
        QVariantMap own = RecipesFixture::recipeDoc("ai_1", 400);
        own["user_id"] = f.uid;
        // user_id and source coach_ai make ai_1 one of the user's own coach recipes.
        own["source"] = "coach_ai";
        f.put("user_recipes/ai_1", own);
        SavedRecipesScreenState page;
        RecipesFixture::wire(page);
        QTRY_COMPARE(page.savedRecipes()->count(), 1);
        QTRY_COMPARE(page.ownRecipes()->count(), 1);
        KeyedMapModel *cards = coach ? page.ownRecipes() : page.savedRecipes();
        const QString id = coach ? "ai_1" : "r";

        // failNextCommit makes the next write fail, so _remove must report false, show Error and
        // keep the card.
        if (fails) f.db->failNextCommit();
        QCOMPARE(QCoro::waitFor(page._remove(id, coach)), !fails);
        QCOMPARE(f.toastTitle(), QString(fails ? "Error" : "Removed"));
        QCOMPARE(f.toastColor().rgb(), QColor::fromRgb(AppToast::kErrorColor).rgb());
        // A failed removal keeps the card at once; a successful one removes it when the store's
        // snapshot arrives, hence QTRY.
        if (fails)
            QCOMPARE(cards->count(), 1);
        else
            QTRY_COMPARE(cards->count(), 0);
        // The own recipe's document is deleted only for a coach removal that worked, and the
        // bookmark list is emptied only for a bookmark removal that worked.
        QCOMPARE(f.read("user_recipes/ai_1").isEmpty(), coach && !fails);
        QCOMPARE(f.read("users/" + f.uid).value("saved_recipes").toStringList().isEmpty(), !coach && !fails);
    }
};

QTEST_MAIN(RecipeListsTest)
#include "test_recipe_lists.moc"
