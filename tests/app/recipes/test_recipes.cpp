/*
 * Tests the nutrition half of the suggestions screen and the recipe store: the score and ranking
 * of RecipeFit, category matching and catalogue lists, the fits-now card, carousels and
 * collections of MealSuggestionScreenState, recipe details (servings, tags, ingredient labels, the
 * add-to-meals dialog chain and saving), meal plans and the feedback form. Pure functions are
 * called with hand-made RecipeModel lists. The other tests sign in through the fixture, put
 * documents into the local cloud and wait with QTRY for the controllers' snapshots. Dialogs opened
 * through the navigator are answered with the fixture's closeTop, in the order the screen state
 * opens them.
 */
#include "AppRuntime.h"
#include "RecipesFixture.h"

#include "screens/suggestions/MealSuggestionScreenState.h"
#include "screens/suggestions/NutriFeedbackScreenState.h"
#include "screens/suggestions/RecipeDetailsScreenState.h"
#include "services/RecipeFit.h"
#include "support/TestGround.h"
#include "utils/DayKey.h"

#include <QAbstractItemModelTester>

#include <cmath>

using Screen = MealSuggestionScreenState;
using Details = RecipeDetailsScreenState;

class RecipesTest : public QObject {
    Q_OBJECT
    RecipesFixture f;

    // Reads ids in order from a list of pointers or of values, for comparing rankings.
    static QStringList ids(const QList<const RecipeModel *> &recipes)
    {
        QStringList out;
        for (const RecipeModel *r : recipes) out.append(r->id);
        return out;
    }
    static QStringList ids(const QList<RecipeModel> &recipes)
    {
        QStringList out;
        for (const RecipeModel &r : recipes) out.append(r.id);
        return out;
    }

private slots:
    void init() { f.open(); }
    void cleanup() { f.close(); }

    // ---- fit ranking

    void fitScore_data()
    {
        QTest::addColumn<int>("calories");
        QTest::addColumn<int>("protein");
        QTest::addColumn<double>("rating");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("maxCalories"); // NaN: no ceiling
        QTest::addColumn<double>("hunger");
        QTest::addColumn<double>("score");
        const double none = std::nan("");
        // A recipe without positive energy scores -1 in both rows, whatever its other terms.
        QTest::newRow("no energy") << 0 << 30 << 5.0 << 500.0 << none << 1.0 << -1.0;
        QTest::newRow("negative energy") << -10 << 30 << 5.0 << 500.0 << none << 1.0 << -1.0;
        QTest::newRow("on target, dense, rated 5") << 500 << 100 << 5.0 << 500.0 << none << 1.0 << 3.6;
        // The rows measure each term against a base: an on-target recipe with hunger 0 and no
        // rating scores 2.0, and twice the target with nothing else scores 0.
        QTest::newRow("twice the target") << 1000 << 0 << 0.0 << 500.0 << none << 0.0 << 0.0;
        QTest::newRow("target 0") << 400 << 40 << 0.0 << 0.0 << none << 1.0 << 0.8;
        // With a 500 kcal ceiling, 550 kcal on target still scores the full 2.0 and 551 drops to
        // 0.5, so the tolerance is inclusive.
        QTest::newRow("at the ceiling tolerance") << 550 << 0 << 0.0 << 550.0 << 500.0 << 0.0 << 2.0;
        QTest::newRow("one kcal above it") << 551 << 0 << 0.0 << 551.0 << 500.0 << 0.0 << 0.5;
        // A rating of 9 adds 0.4 over the 2.0 base, and a negative rating adds nothing.
        QTest::newRow("rating above 5") << 500 << 0 << 9.0 << 500.0 << none << 0.0 << 2.4;
        QTest::newRow("negative rating") << 500 << 0 << -3.0 << 500.0 << none << 0.0 << 2.0;
        // With hunger 1, negative protein adds nothing; with hunger 0 protein is dropped even at
        // 100 g.
        QTest::newRow("negative protein") << 500 << -50 << 0.0 << 500.0 << none << 1.0 << 2.0;
        QTest::newRow("hunger 0 ignores protein") << 500 << 100 << 0.0 << 500.0 << none << 0.0 << 2.0;
    }
    void fitScore()
    {
        QFETCH(int, calories);
        QFETCH(int, protein);
        QFETCH(double, rating);
        QFETCH(double, target);
        QFETCH(double, maxCalories);
        QFETCH(double, hunger);
        QFETCH(double, score);
        RecipeModel r = RecipesFixture::recipe("r", calories, protein, rating);
        r.nutrition.protein = protein; // the document reader keeps what it is given
        // A NaN in the data means no ceiling, passed as an empty optional.
        const auto ceiling = std::isnan(maxCalories) ? std::nullopt : std::optional<double>(maxCalories);
        QVERIFY(qAbs(RecipeFit::_score(r, ceiling, target, hunger) - score) < 1e-9);
    }

    void sortByFitOrdersByScoreAndKeepsItsInput()
    {
        // The target is 500 kcal with a 600 ceiling: close (480) ranks first, empty (0 kcal)
        // scores -1, and over (900) and far (1400) are penalised, far the most.
        const QList<RecipeModel> in = {RecipesFixture::recipe("empty", 0), RecipesFixture::recipe("far", 1400),
                                       RecipesFixture::recipe("close", 480), RecipesFixture::recipe("over", 900, 0, 0)};
        // Penalised recipes sink below the one without energy unless their
        // other terms reach 0.5.
        QCOMPARE(ids(RecipeFit::sortByFit(in, 500, 600.0)), QStringList({"close", "empty", "over", "far"}));
        // sortByFit returns a new list; the input keeps its order.
        QCOMPARE(ids(in), QStringList({"empty", "far", "close", "over"}));
        QVERIFY(RecipeFit::sortByFit(QList<RecipeModel>{}, 500).isEmpty());
    }

    // ---- the store

    void categoryMatching_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("list"); // -1: none
        // Matching ignores letter case but not a surrounding space, an Arabic category name maps
        // onto the same lists, and an unknown name maps to no list.
        QTest::newRow("english") << "breakfast" << int(RecipesController::Breakfast);
        QTest::newRow("any letter case") << "BreakFAST" << int(RecipesController::Breakfast);
        QTest::newRow("leading space") << " breakfast" << -1;
        QTest::newRow("arabic") << "حلويات" << int(RecipesController::Dessert);
        QTest::newRow("other") << "brunch" << -1;
    }
    void categoryMatching()
    {
        QFETCH(QString, category);
        QFETCH(int, list);
        const auto c = RecipesController::categoryOf(category);
        QCOMPARE(c ? int(*c) : -1, list);
    }

    void catalogueFillsListsAndFeatured()
    {
        // Three lunch documents in two English spellings and an Arabic one, plus d, whose leading
        // space keeps it out of Lunch; the document with text calories is dropped, leaving 4.
        f.put("recipes/a", RecipesFixture::recipeDoc("a", 300, 10, 4.0, "Lunch"));
        f.put("recipes/b", RecipesFixture::recipeDoc("b", 300, 10, 4.1, "lunch"));
        f.put("recipes/c", RecipesFixture::recipeDoc("c", 300, 10, 2.0, "غداء"));
        QVariantMap featured = RecipesFixture::recipeDoc("d", 300, 10, 1.0, " lunch");
        featured.insert("isFeatured", true);
        f.put("recipes/d", featured);
        f.put("recipes/broken", {{"calories", "many"}});
        // Documents are put before sign-in, so the first snapshot already carries them.
        f.signInWithProfile();
        QTRY_COMPARE(f.recipes()->allRecipes().size(), 4);
        // The expected order b, a, c follows the ratings 4.1, 4.0 and 2.0.
        QCOMPARE(ids(f.recipes()->lunchRecipes()), QStringList({"b", "a", "c"}));
        // Rated exactly 4 is not featured; 4.1 is; a featured flag is.
        QTRY_COMPARE(ids(f.recipes()->featuredRecipes()), QStringList({"b", "d"}));
        QTRY_COMPARE(f.recipes()->recentRecipes().size(), 4);

        // Signing out empties the catalogue and the lists built from it.
        f.signOut();
        QTRY_VERIFY(f.recipes()->allRecipes().isEmpty());
        QVERIFY(f.recipes()->featuredRecipes().isEmpty() && f.recipes()->lunchRecipes().isEmpty());
    }

    // One damaged own recipe is skipped; the rest stay, newest first.
    void unreadableOwnRecipeIsSkipped()
    {
        f.signInWithProfile();
        QVariantMap older = RecipesFixture::recipeDoc("older", 300);
        older.insert("user_id", f.uid);
        QVariantMap newer = RecipesFixture::recipeDoc("newer", 300);
        newer.insert("user_id", f.uid);
        newer.insert("created_at", "2026-02-01T09:00:00Z");
        f.put("user_recipes/older", older);
        // bad has a creation time that is not a date and no other fields; the list must skip it
        // and keep the others.
        f.put("user_recipes/bad", {{"user_id", f.uid}, {"created_at", "yesterday"}});
        f.put("user_recipes/newer", newer);
        // newer has the later creation time and comes first.
        QTRY_COMPARE(ids(f.recipes()->userRecipes()), QStringList({"newer", "older"}));
    }

    // ---- the nutrition half

    void fitsNowAtGoal2000_data()
    {
        QTest::addColumn<double>("eaten");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("kcal");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("cap");
        QTest::addColumn<QStringList>("proposed");
        // With nothing eaten the target is 700 and the cap 1120; only r1200 is over the cap, and
        // the other four are ranked with r700 first.
        QTest::newRow("nothing eaten") << 0.0 << "carousel" << 2000 << 700.0 << 1120.0 << QStringList({"r700", "r320", "r300", "r1100"});
        // Once some is eaten, target is the goal of 2000 less what was eaten (2000 - 1700 = 300,
        // 2000 - 1700.4 = 299.6) and cap is 1.05 times it (315, 314.58), so r300 fits and r320
        // does not.
        QTest::newRow("1700 eaten") << 1700.0 << "carousel" << 300 << 300.0 << 315.0 << QStringList({"r300"});
        // Without r300 nothing is under 314.58, so the card turns to almostThere with no recipes.
        QTest::newRow("1700.4 eaten, nothing small") << 1700.4 << "almostThere" << 300 << 299.6 << 314.58 << QStringList();
        // The header says 2000 - 1884 = 116 left; the line says the same.
        QTest::newRow("1883.5 eaten, a half") << 1883.5 << "almostThere" << 116 << 116.5 << 116.5 * 1.05 << QStringList();
        // At or over the goal the card says goalReached with the kcal over, 100 for 2100 eaten;
        // over is set only above 2000.
        QTest::newRow("2100 eaten") << 2100.0 << "goalReached" << 100 << 0.0 << 0.0 << QStringList();
        QTest::newRow("exactly 2000") << 2000.0 << "goalReached" << 0 << 0.0 << 0.0 << QStringList();
    }
    void fitsNowAtGoal2000()
    {
        QFETCH(double, eaten);
        QFETCH(QString, kind);
        QFETCH(int, kcal);
        QFETCH(double, target);
        QFETCH(double, cap);
        QFETCH(QStringList, proposed);
        QList<RecipeModel> catalogue = {RecipesFixture::recipe("r1200", 1200), RecipesFixture::recipe("r700", 700),
                                        RecipesFixture::recipe("r1100", 1100), RecipesFixture::recipe("r320", 320)};
        // The row is picked by its data tag, so renaming the nothing small row would put r300 back
        // in.
        if (!QByteArray(QTest::currentDataTag()).contains("nothing small"))
            catalogue.append(RecipesFixture::recipe("r300", 300));
        Screen::Eaten e;
        e.calories = eaten;
        const Screen::FitsNow fits = Screen::_fitsNow(catalogue, Screen::Goals(), e);
        // The list must follow the order of FitsKind, so that the index of fits.kind names it.
        const QStringList kinds = {"hidden", "goalReached", "almostThere", "carousel"};
        QCOMPARE(kinds.at(int(fits.kind)), kind);
        QCOMPARE(fits.kcal, kcal);
        QCOMPARE(fits.over, eaten > 2000);
        QVERIFY(qAbs(fits.target - target) < 1e-9);
        QVERIFY(qAbs(fits.cap - cap) < 1e-9);
        QCOMPARE(ids(fits.recipes), proposed);
    }

    void fitsNowIsHiddenWithoutCatalogueAndKeepsTwelve()
    {
        // No catalogue hides the card; 20 recipes of 400 to 419 kcal still give 12 recipes.
        QCOMPARE(Screen::_fitsNow({}, Screen::Goals(), Screen::Eaten()).kind, Screen::FitsKind::Hidden);
        QList<RecipeModel> many;
        for (int i = 0; i < 20; ++i) many.append(RecipesFixture::recipe(QString::number(i), 400 + i));
        QCOMPARE(Screen::_fitsNow(many, Screen::Goals(), Screen::Eaten()).recipes.size(), 12);
    }

    void proteinHunger()
    {
        const QList<RecipeModel> catalogue = {RecipesFixture::recipe("r", 500)};
        Screen::Goals goals;
        Screen::Eaten eaten;
        eaten.protein = 50;
        // Default goals have 150 g protein, so 50 eaten leaves 100 and hunger is 100/150; a
        // protein goal of 0 gives 0.
        QCOMPARE(Screen::_fitsNow(catalogue, goals, eaten).proteinHunger, 100.0 / 150.0);
        goals.protein = 0;
        QCOMPARE(Screen::_fitsNow(catalogue, goals, eaten).proteinHunger, 0.0);
    }

    void goalsWithoutProfile()
    {
        // Without a profile the goals fall back to 2000 kcal, 150 g protein, 200 g carbs and 65 g
        // fat.
        AppRuntime::registerUserControllers();
        const Screen::Goals g = Screen::goalsOf(f.user());
        QCOMPARE(QList<double>({g.calories, g.protein, g.carbs, g.fat}), QList<double>({2000, 150, 200, 65}));
    }

    // Snacks come before desserts in the one snack carousel, then ranking
    // (a stable sort keeps them so on equal scores).
    void snackCarouselTakesSnacksThenDesserts()
    {
        const QList<RecipeModel> snacks = {RecipesFixture::recipe("snack", 200)};
        const QList<RecipeModel> desserts = {RecipesFixture::recipe("dessert", 200)};
        // Only the snack and dessert lists are set, and the result is a single carousel keyed
        // snack.
        Screen::Catalogue c;
        c.snack = &snacks;
        c.dessert = &desserts;
        const QList<Screen::Slot> carousels = Screen::_slots(c, 2000);
        QCOMPARE(carousels.size(), 1);
        QCOMPARE(carousels[0].key, QString("snack"));
        QCOMPARE(ids(carousels[0].recipes), QStringList({"snack", "dessert"}));
    }

    void collectionsCountTagsInAnyCase()
    {
        // Tags count once per recipe whatever their case: the two spellings on b count once, so
        // high-protein counts 2, and keys come back in lower case.
        const QList<RecipeModel> catalogue = {
            RecipesFixture::recipe("a", 300, 10, 0, {}, {"HIGH-PROTEIN", "gulf"}),
            RecipesFixture::recipe("b", 300, 10, 0, {}, {"high-protein", "High-Protein"}),
            RecipesFixture::recipe("c", 300, 10, 0, {}, {"Air_Fryer", "keto"}),
        };
        const QList<Screen::Collection> got = Screen::_collections(catalogue);
        QStringList seen;
        for (const auto &c : got) seen.append(c.tag + "=" + QString::number(c.count));
        QCOMPARE(seen, QStringList({"high-protein=2", "gulf=1", "air_fryer=1"}));
    }

    // The grid is made when the half is built, not when the catalogue changes.
    void collectionGridWaitsForTheHalfToBeBuiltAgain()
    {
        f.signInWithProfile();
        Screen screen;
        RecipesFixture::wire(screen);
        // The tester checks that each change to the grid model keeps Qt's model rules.
        QAbstractItemModelTester tester(screen.collections(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        screen.setSelectedHalf(1);
        // The grid is built when the half is selected, and the catalogue is still empty then.
        QCOMPARE(screen.collections()->count(), 0);
        f.put("recipes/a", RecipesFixture::recipeDoc("a", 300, 10, 0, "lunch", {"vegan"}));
        QTRY_COMPARE(screen.fitsState(), QString("carousel"));
        // A recipe arriving fills the fits card but leaves the grid as it was until the half is
        // selected again.
        QCOMPARE(screen.collections()->count(), 0);
        // Switching away and back rebuilds the grid.
        screen.setSelectedHalf(0);
        screen.setSelectedHalf(1);
        QCOMPARE(screen.collections()->count(), 1);

        // Built again, the grid changes in place: the vegan card stays and counts two.
        const QPersistentModelIndex vegan = screen.collections()->index(0);
        // b adds a second vegan recipe and a gulf tag; after the rebuild the persistent index to
        // the vegan card must still be valid at row 0, so the grid updated that row in place.
        f.put("recipes/b", RecipesFixture::recipeDoc("b", 320, 10, 0, "lunch", {"vegan", "gulf"}));
        QTRY_COMPARE(RecipesFixture::recipes()->allRecipes().size(), 2);
        screen.setSelectedHalf(0);
        screen.setSelectedHalf(1);
        QStringList cards;
        for (const QVariantMap &row : screen.collections()->rows())
            cards << row.value("tag").toString() + "=" + row.value("count").toString();
        QCOMPARE(cards, (QStringList{"vegan=2", "gulf=1"}));
        QVERIFY(vegan.isValid());
        QCOMPARE(vegan.row(), 0);
    }

    // ---- recipe details

    void twoServings()
    {
        // 420 kcal, 28 g protein, 15 g carbs and 22 g fat doubled for 2 servings give 840, 56, 30
        // and 44, while the meal keeps the per-serving values with quantity 2.
        RecipeModel r = RecipesFixture::recipe("r", 420, 28);
        r.nutrition.carbs = 15;
        r.nutrition.fat = 22;
        QCOMPARE(Details::_getAdjustedNutrition(r.nutrition, 2), (Details::Nutrition{840, 56, 30, 44}));
        const MealModel meal = Details::mealFor(r, "u1", "2026-03-07", "lunch", 2, true);
        QCOMPARE(meal.calories.toVariant(), QVariant(qint64(420)));
        QCOMPARE(meal.fat.toVariant(), QVariant(qint64(22)));
        QCOMPARE(meal.quantity.toDouble(), 2.0);
        QCOMPARE(meal.toFirestore().value("source").toString(), QString("recipe"));
        QCOMPARE(meal.notesText(), QString("From Nelvo Recipes"));
    }

    void translateTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("text");
        // The details variant matches in any case and reads a hyphen as an underscore; an unknown
        // tag is shown as given.
        QTest::newRow("underscore in capitals") << "High_Protein" << "High Protein";
        QTest::newRow("hyphen for underscore") << "Air-Fryer" << "Air Fryer";
        QTest::newRow("unknown") << "keto" << "keto";
        QTest::newRow("exact") << "vegan" << "Vegan";
    }
    void translateTag()
    {
        QFETCH(QString, tag);
        QFETCH(QString, text);
        QCOMPARE(Details::translateTag(tag), text);
    }

    void ingredientLabel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("label");
        // A name with amount and unit gives amount, unit, a dot and the name; an amount without a
        // unit is taken as the whole line; spaces are trimmed, and an all-blank ingredient gives
        // an empty label.
        QTest::newRow("structured") << "chicken" << "200" << "g" << "200 g · chicken";
        QTest::newRow("a whole line") << "chicken" << "200 g chicken" << "" << "200 g chicken";
        QTest::newRow("name only") << " chicken " << "" << "" << "chicken";
        QTest::newRow("nothing") << "" << " " << "" << "";
    }
    void ingredientLabel()
    {
        QFETCH(QString, name);
        QFETCH(QString, amount);
        QFETCH(QString, unit);
        QFETCH(QString, label);
        RecipeIngredient ing;
        ing.name = name;
        ing.amount = amount;
        ing.unit = unit;
        QCOMPARE(Details::_ingredientLabel(ing), label);
    }

    void tipsCardRules_data()
    {
        QTest::addColumn<QStringList>("tips");
        QTest::addColumn<QStringList>("benefits");
        QTest::addColumn<bool>("shown");
        // The tips card shows when either tips or benefits are present.
        QTest::newRow("neither") << QStringList() << QStringList() << false;
        QTest::newRow("tips only") << QStringList({"Rest it"}) << QStringList() << true;
        QTest::newRow("benefits only") << QStringList() << QStringList({"Iron"}) << true;
    }
    void tipsCardRules()
    {
        QFETCH(QStringList, tips);
        QFETCH(QStringList, benefits);
        QFETCH(bool, shown);
        RecipeModel r = RecipesFixture::recipe("r", 300);
        r.tips = tips;
        r.nutritionBenefits = benefits;
        Details details;
        RecipesFixture::wire(details);
        details.setRecipe(QVariant::fromValue(r));
        QCOMPARE(details.display().value("showTipsCard").toBool(), shown);
    }

    // A day with 23 hours lies inside the strip: every day shows once.
    void dateStripStepsCalendarDaysAcrossDaylightSaving()
    {
        // The zone is set before the clock so the fixed time is just after midnight in Berlin,
        // after the spring change to summer time.
        Clock::setZone(QTimeZone("Europe/Berlin"));
        Clock::setFixed(QDateTime(QDate(2026, 4, 10), QTime(0, 30), Clock::zone()));
        f.signInWithProfile();
        Details details;
        RecipesFixture::wire(details);
        details.setRecipe(QVariant::fromValue(RecipesFixture::recipe("r", 300)));
        // startAdd opens the servings dialog; answering it with 1 moves on to the date dialog,
        // whose props carry the days.
        details.startAdd();
        f.closeTop(1);
        QTRY_VERIFY(f.topSource().endsWith("RecipeDateDialog.qml"));
        QStringList keys;
        for (const QVariant &day : f.topProps().value("days").toList()) keys.append(day.toMap().value("key").toString());
        // 34 keys run from 30 days before the fixed day to 3 days after it, each one calendar day
        // on; at 00:30, stepping back a fixed 24 hours across the 23-hour day would land in the
        // evening before and skip the day of the change.
        QCOMPARE(keys.size(), 34);
        QCOMPARE(keys.first(), QString("2026-03-11"));
        QCOMPARE(keys.last(), QString("2026-04-13"));
        for (int i = 1; i < keys.size(); ++i)
            QCOMPARE(dayOfKey(keys[i - 1]).daysTo(dayOfKey(keys[i])), 1);
        // The preselected day is the fixed day itself.
        QCOMPARE(f.topProps().value("selected").toString(), QString("2026-04-10"));
        f.closeTop();
    }

    void servingsStepperAndDialog()
    {
        f.signInWithProfile();
        Details details;
        RecipesFixture::wire(details);
        details.setRecipe(QVariant::fromValue(RecipesFixture::recipe("r", 300)));
        // Servings stop at 1, so -1 from 1 leaves 1, and +2 then gives 3, which the dialog opens
        // with.
        details.changeServings(-1);
        QCOMPARE(details.servings(), 1);
        details.changeServings(2);
        details.startAdd();
        QCOMPARE(f.topProps().value("servings").toInt(), 3);
        f.closeTop(); // left without Next
        // Leaving the dialog keeps the chosen servings and leaves no route open.
        QCOMPARE(details.servings(), 3);
        QCOMPARE(f.nav()->rowCount(), 0);
    }

    // A second meal-type answer while the first meal is written logs nothing.
    void secondMealTypeTapIsIgnored()
    {
        f.signInWithProfile();
        Details details;
        RecipesFixture::wire(details);
        details.setRecipe(QVariant::fromValue(RecipesFixture::recipe("r", 300)));
        details.startAdd();
        f.closeTop(1);
        QTRY_VERIFY(f.topSource().endsWith("RecipeDateDialog.qml"));
        // The date dialog is answered with a day key, which opens the meal-type dialog.
        f.closeTop(QString("2026-03-10"));
        QTRY_VERIFY(f.topSource().endsWith("RecipeMealTypeDialog.qml"));
        const int dialog = f.nav()->topRouteId();
        QSignalSpy adding(&details, &Details::addingChanged);
        // The same dialog id is closed twice; the second answer must not start another write.
        f.nav()->close(dialog, QString("lunch"));
        f.nav()->close(dialog, QString("lunch"));
        QTRY_COMPARE(adding.size(), 2); // the one write began and ended
        QVERIFY(!details.adding());
        // One meal in the controller and one document in the collection.
        QCOMPARE(f.meals()->getMealsByDate("2026-03-10").size(), 1);
        QCOMPARE(QCoro::waitFor(f.db->collection("meals").get()).size(), 1);
    }

    void addingWithoutProfileFails()
    {
        // Controllers start without a sign-up or profile, so adding must fail with the Error toast
        // and write nothing.
        f.startControllers();
        Details details;
        RecipesFixture::wire(details);
        details.setRecipe(QVariant::fromValue(RecipesFixture::recipe("r", 300)));
        QCoro::waitFor(details._addRecipeToMeals("2026-03-10", "lunch"));
        QCOMPARE(f.toastTitle(), QString("Error"));
        QCOMPARE(QCoro::waitFor(f.db->collection("meals").get()).size(), 0);
    }

    // A save that could not be written says so in red; the button follows the store.
    void failedSavesShowTheErrorToast_data()
    {
        QTest::addColumn<bool>("coach");
        QTest::newRow("catalogue recipe") << false;
        QTest::newRow("coach recipe") << true;
    }
    void failedSavesShowTheErrorToast()
    {
        QFETCH(bool, coach);
        f.signInWithProfile();
        RecipeModel r = RecipesFixture::recipe("r", 300);
        // A coach recipe takes the same failure path as a catalogue one.
        if (coach) r.source = QString("coach_ai");
        Details details;
        RecipesFixture::wire(details);
        details.setRecipe(QVariant::fromValue(r));
        // The first toggle's write fails: Error in the error colour, and the recipe stays unsaved;
        // the second toggle succeeds, and isSaved follows once the store updates.
        f.db->failNextCommit();
        QCoro::waitFor(details._toggleSave());
        QCOMPARE(f.toastTitle(), QString("Error"));
        QCOMPARE(f.toastColor(), QColor::fromRgb(AppToast::kErrorColor));
        QVERIFY(!details.isSaved());

        QCoro::waitFor(details._toggleSave());
        QCOMPARE(f.toastTitle(), QString("Success"));
        QTRY_VERIFY(details.isSaved());
    }

    void recipeWithoutIdCannotBeSaved()
    {
        f.signInWithProfile();
        RecipeModel r = RecipesFixture::recipe("r", 300);
        // An empty id must stop the save before any write: the message toast says so and no empty
        // id enters the bookmarks.
        r.id.clear();
        Details details;
        RecipesFixture::wire(details);
        details.setRecipe(QVariant::fromValue(r));
        QCoro::waitFor(details._toggleSave());
        QCOMPARE(shownToast(AppToast::MessageRole).toString(), QString("Cannot save this recipe"));
        QVERIFY(!f.user()->userModel()->savedRecipes.contains(QString()));
    }

    // ---- meal plans and feedback

    void mealPlansShareADate()
    {
        f.signInWithProfile();
        // a and b share a date, c has none and d belongs to another user, so the days map has the
        // one key.
        f.put("meal_plans/a", {{"userId", f.uid}, {"date", "2026-03-10"}, {"meals", QVariantList{QVariantMap{{"name", "first"}}}}});
        f.put("meal_plans/b", {{"userId", f.uid}, {"date", "2026-03-10"}, {"meals", QVariantList{}}});
        f.put("meal_plans/c", {{"userId", f.uid}, {"meals", QVariantList{}}});
        f.put("meal_plans/d", {{"userId", "someone"}, {"date", "2026-03-11"}});
        auto *plans = Registry::find<MealPlansController>();
        QTRY_COMPARE(plans->days().keys(), QStringList({"2026-03-10"}));
    }

    void feedbackForm()
    {
        f.signInWithProfile();
        NutriFeedbackScreenState form;
        RecipesFixture::wire(form);
        // Whitespace alone cannot be submitted, and calling _submit anyway writes no document.
        form.setText("   \n ");
        QVERIFY(!form.canSubmit());
        QCoro::waitFor(form._submit());
        QVERIFY(!QCoro::waitFor(f.db->doc("nutri_feedback/" + f.uid).get()).exists());

        // recipes is toggled three times and meals once, so both end selected.
        for (const char *id : {"recipes", "meals", "recipes", "recipes"}) form.toggleArea(id);
        // The text is trimmed at its ends, keeping the inner line break.
        form.setText("\n  More Gulf dishes,\n please  \n");
        QSignalSpy closed(&form, &NutriFeedbackScreenState::closeRequested);
        QCoro::waitFor(form._submit());
        QCOMPARE(closed.size(), 1);
        const QVariantMap doc = f.read("nutri_feedback/" + f.uid);
        QCOMPARE(doc.value("text").toString(), QString("More Gulf dishes,\n please"));
        QCOMPARE(doc.value("areas").toStringList(), QStringList({"meals", "recipes"}));
        // The locale is stored as the language only, en for en_US.
        QCOMPARE(doc.value("locale").toString(), QString("en"));
        QCOMPARE(doc.value("userId").toString(), f.uid);
        QVERIFY(Registry::find<NutriFeedbackController>()->hasSubmitted());

        // Sent again: the document is replaced whole.
        NutriFeedbackScreenState again;
        // A second submit from a new form with no areas replaces the document, so the earlier
        // areas are gone.
        RecipesFixture::wire(again);
        again.setText("Later idea");
        QCoro::waitFor(again._submit());
        QCOMPARE(f.read("nutri_feedback/" + f.uid).value("areas").toList().size(), 0);
        QCOMPARE(f.read("nutri_feedback/" + f.uid).value("text").toString(), QString("Later idea"));
    }

    void failedFeedbackKeepsTheForm()
    {
        f.signInWithProfile();
        NutriFeedbackScreenState form;
        RecipesFixture::wire(form);
        form.setText("idea");
        QSignalSpy closed(&form, &NutriFeedbackScreenState::closeRequested);
        // A failed write keeps the form open with its text, clears submitting and shows the retry
        // message.
        f.db->failNextCommit();
        QCoro::waitFor(form._submit());
        QCOMPARE(closed.size(), 0);
        QVERIFY(!form.submitting());
        QCOMPARE(form.text(), QString("idea"));
        QCOMPARE(shownToast(AppToast::MessageRole).toString(), QString("Couldn't submit. Try again."));
    }
};

QTEST_MAIN(RecipesTest)
#include "test_recipes.moc"
