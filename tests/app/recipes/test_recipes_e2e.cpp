/*
 * Runs end-to-end Qt Test checks of the recipe screens' state objects against a locally seeded
 * cloud store. Before each test, init seeds the catalogue, signs a user up, writes that user's
 * profile and starts the controllers; cleanup closes the fixture. Each test wires screen states
 * through RecipesFixture::wire, answers any dialog they push with closeTop, and then checks both
 * the controllers' in-memory data and the raw documents that f.read returns. Coroutines are
 * awaited with QCoro::waitFor, and data that reaches the controllers later is polled with the QTRY
 * macros.
 */
#include "RecipesFixture.h"

#include "AppRuntime.h"

#include "cloud/Seed.h"
#include "cloud/Storage.h"
#include "facility/DataDir.h"
#include "screens/suggestions/CollectionsRecipeScreenState.h"
#include "screens/suggestions/MealSuggestionScreenState.h"
#include "screens/suggestions/NutriFeedbackScreenState.h"
#include "screens/suggestions/RecipeDetailsScreenState.h"
#include "screens/suggestions/RecipesListScreenState.h"
#include "screens/suggestions/SavedRecipesScreenState.h"
#include "support/TestGround.h"
#include "utils/DayKey.h"

#include <QFileInfo>

// The seeded catalogue against the local cloud: suggestions, logging a
// recipe on an earlier day, saving both kinds of recipe, and feedback.
class RecipesEndToEnd : public QObject {
    Q_OBJECT
    RecipesFixture f;

    // Returns the address of the loaded catalogue entry with this id, or nullptr while it has not
    // arrived yet. Callers poll it with QTRY_VERIFY before dereferencing it.
    const RecipeModel *catalogueRecipe(const QString &id)
    {
        for (const RecipeModel &r : f.recipes()->allRecipes())
            if (r.id == id) return &r;
        return nullptr;
    }

private slots:
    void init()
    {
        // The order matters. The catalogue is seeded before sign-up, and the profile is written
        // before the controllers start, so that hasProfile can become true. The seed must report
        // more than 40 documents.
        f.open();
        QVERIFY(QCoro::waitFor(cloud::seedIfEmpty(f.db.get(), NALVO_SEED_DIR)) > 40);
        f.signUp();
        f.writeProfile(f.uid);
        f.startControllers();
        // Each test starts only once the user controller has picked up the profile.
        QTRY_VERIFY(f.user()->hasProfile());
    }
    void cleanup() { f.close(); }

    void seededCatalogueArrivesAndIsSuggested()
    {
        // The seed holds 42 recipes, and every category must receive at least one of them.
        QTRY_COMPARE(f.recipes()->allRecipes().size(), 42);
        for (int c = 0; c < RecipesController::CategoryCount; ++c)
            QVERIFY(!f.recipes()->categoryRecipes(RecipesController::Category(c)).isEmpty());
        MealSuggestionScreenState screen;
        RecipesFixture::wire(screen);
        QCOMPARE(screen.fitsState(), QString("carousel"));
        QCOMPARE(screen.fitsNow()->count(), 12);
        QCOMPARE(screen.slotCarousels()->count(), 4);
        // The collections list is counted only after half 1 is selected.
        screen.setSelectedHalf(1);
        QCOMPARE(screen.collections()->count(), 12); // every collection tag is used

        // Every picture the catalogue names is seeded into the storage.
        cloud::Storage storage(DataDir::path());
        // The first storage seed copies more than 30 files. The second run, at the end of this
        // test, copies 0 because every file already exists.
        QVERIFY(QCoro::waitFor(cloud::seedStorageIfMissing(&storage, NALVO_STORAGE_SEED_DIR)) > 30);
        for (const RecipeModel &r : f.recipes()->allRecipes())
            for (const QString &path : r.imageUrls)
                QVERIFY2(QFileInfo::exists(storage.rootDir() + "/" + path), qPrintable(path));
        QCOMPARE(QCoro::waitFor(cloud::seedStorageIfMissing(&storage, NALVO_STORAGE_SEED_DIR)), 0);
    }

    void twoServingsAtLunchThreeDaysAgo()
    {
        QTRY_VERIFY(catalogueRecipe("grilled_chicken_salad"));
        const QString day = dayKey(Clock::today().addDays(-3));
        const double before = f.meals()->getTotalDailyCalories(day);
        RecipeDetailsScreenState details;
        RecipesFixture::wire(details);
        details.setRecipe(QVariant::fromValue(*catalogueRecipe("grilled_chicken_salad")));
        // The add flow is a chain of three dialogs: servings, then date, then meal type. Each
        // closeTop answers the top dialog so that the next one appears.
        details.startAdd();
        QVERIFY(f.topSource().endsWith("RecipeServingsDialog.qml"));
        f.closeTop(2);
        QTRY_VERIFY(f.topSource().endsWith("RecipeDateDialog.qml"));
        // The adjusted figures are read while the date dialog is open. Two servings give 840
        // calories, so one serving is 420.
        QCOMPARE(details.adjusted().value("calories").toInt(), 840);
        f.closeTop(day);
        QTRY_VERIFY(f.topSource().endsWith("RecipeMealTypeDialog.qml"));
        f.closeTop(QString("lunch"));
        QTRY_COMPARE(f.meals()->getMealsByDateAndType(day, "lunch").size(), 1);
        // The meal stores the quantity (2) and the per-serving calories (420). The day's total
        // therefore rises by 2 × 420 = 840.
        const MealModel meal = f.meals()->getMealsByDateAndType(day, "lunch").constFirst();
        QCOMPARE(meal.quantity.toDouble(), 2.0);
        QCOMPARE(meal.calories.toDouble(), 420.0);
        QCOMPARE(meal.imageUrlText(), QString("recipe_images/grilled_chicken_salad.jpg"));
        QCOMPARE(f.meals()->getTotalDailyCalories(day), before + 840);
        QCOMPARE(f.toastTitle(), QString("Success"));
    }

    void savingAndRemovingBothKindsOfRecipe()
    {
        QTRY_VERIFY(catalogueRecipe("shakshuka"));
        RecipeDetailsScreenState library;
        RecipesFixture::wire(library);
        library.setRecipe(QVariant::fromValue(*catalogueRecipe("shakshuka")));
        // Saving a catalogue recipe adds its id to saved_recipes in the user's document. isSaved
        // is polled because it follows the controller's update.
        QCoro::waitFor(library._toggleSave());
        QCOMPARE(f.read("users/" + f.uid).value("saved_recipes").toStringList(), QStringList({"shakshuka"}));
        QTRY_VERIFY(library.isSaved());
        QCoro::waitFor(library._toggleSave());
        QCOMPARE(f.toastTitle(), QString("Removed"));
        QVERIFY(f.read("users/" + f.uid).value("saved_recipes").toStringList().isEmpty());

        // A copy of a catalogue recipe with an ai_ id and source coach_ai is saved as its own
        // user_recipes document owned by the user. Unsaving it deletes that document, so f.read
        // returns an empty map.
        RecipeModel coach = *catalogueRecipe("lentil_soup");
        coach.id = "ai_0123456789abcdef";
        coach.source = QString("coach_ai");
        RecipeDetailsScreenState kept;
        RecipesFixture::wire(kept);
        kept.setRecipe(QVariant::fromValue(coach));
        QCoro::waitFor(kept._toggleSave());
        const QVariantMap doc = f.read("user_recipes/ai_0123456789abcdef");
        QCOMPARE(doc.value("user_id").toString(), f.uid);
        QCOMPARE(doc.value("source").toString(), QString("coach_ai"));
        QTRY_VERIFY(kept.isSaved());
        QCOMPARE(f.recipes()->userRecipes().constFirst().nameEn, coach.nameEn);
        QCoro::waitFor(kept._toggleSave());
        QVERIFY(f.read("user_recipes/ai_0123456789abcdef").isEmpty());
        QTRY_VERIFY(!kept.isSaved());
    }

    void searchFilterAndOpenFromTheSuggestionsTab()
    {
        QTRY_COMPARE(f.recipes()->allRecipes().size(), 42);
        // The routes must be registered for the open calls to push the QML screens checked below.
        AppRuntime::registerRoutes();
        MealSuggestionScreenState tab;
        RecipesFixture::wire(tab);
        tab.openRecipeList();
        QVERIFY(f.topSource().endsWith("RecipesListScreen.qml"));
        RecipesListScreenState list;
        RecipesFixture::wire(list);
        // The full count is taken before filtering, so the test can check that the query and the
        // tag narrow the list.
        const int everything = list.recipes()->count();
        list.setQuery("CHICK");
        list.toggleTag("high-protein");
        list.setSortOption(RecipesListScreenState::caloriesHigh);
        const QList<QVariantMap> cards = list.recipes()->rows();
        QVERIFY(!cards.isEmpty() && cards.size() < everything);
        // Each card must match "chick" in any case, and calories must never rise from one card to
        // the next, because calories-high sorts in descending order.
        for (int i = 0; i < cards.size(); ++i) {
            QVERIFY(cards[i].value("name").toString().contains("chick", Qt::CaseInsensitive));
            if (i > 0) QVERIFY(cards[i - 1].value("calories").toInt() >= cards[i].value("calories").toInt());
        }
        list.openRecipe(cards.constFirst().value("id").toString());
        QVERIFY(f.topSource().endsWith("RecipeDetailsScreen.qml"));
        QCOMPARE(f.topProps().value("recipe").value<RecipeModel>().id, cards.constFirst().value("id").toString());

        tab.setSelectedHalf(1);
        // Collection 0 must open with the tag of the first row of the collections list.
        tab.openCollection(0);
        QVERIFY(f.topSource().endsWith("CollectionsRecipeScreen.qml"));
        QCOMPARE(f.topProps().value("collection").value<CollectionData>().tag, tab.collections()->rows().constFirst().value("tag").toString());
        tab.openSavedRecipes();
        QVERIFY(f.topSource().endsWith("SavedRecipesScreen.qml"));
    }

    void removingFromMyRecipes()
    {
        QTRY_VERIFY(catalogueRecipe("shakshuka"));
        QVERIFY(QCoro::waitFor(f.user()->saveRecipe("shakshuka")));
        RecipeModel coach = *catalogueRecipe("lentil_soup");
        coach.id = "ai_0123456789abcdef";
        coach.source = QString("coach_ai");
        QCoro::waitFor(f.recipes()->saveUserRecipe(coach));
        SavedRecipesScreenState page;
        RecipesFixture::wire(page);
        QTRY_COMPARE(page.ownRecipes()->count(), 1);
        QTRY_COMPARE(page.savedRecipes()->count(), 1);

        // The second argument is true for the user's own recipe and false for a saved catalogue
        // recipe. Each kind is removed from its own document.
        QVERIFY(QCoro::waitFor(page._remove("ai_0123456789abcdef", true)));
        QVERIFY(f.read("user_recipes/ai_0123456789abcdef").isEmpty());
        QVERIFY(QCoro::waitFor(page._remove("shakshuka", false)));
        QVERIFY(!f.read("users/" + f.uid).value("saved_recipes").toStringList().contains("shakshuka"));
        QTRY_COMPARE(page.ownRecipes()->count(), 0);
        QTRY_COMPARE(page.savedRecipes()->count(), 0);
        QCOMPARE(f.toastTitle(), QString("Removed"));
    }

    void feedbackTurnsTheBannerToThanks()
    {
        MealSuggestionScreenState screen;
        RecipesFixture::wire(screen);
        // Feedback is checked asynchronously, so the banner starts in the not-submitted state.
        QTRY_VERIFY(screen.feedbackChecked());
        QVERIFY(!screen.feedbackSubmitted());
        NutriFeedbackScreenState form;
        RecipesFixture::wire(form);
        form.toggleArea("plans");
        form.setText("Weekly plans please");
        QCoro::waitFor(form._submit());
        const QVariantMap doc = f.read("nutri_feedback/" + f.uid);
        QCOMPARE(doc.value("areas").toStringList(), QStringList({"plans"}));
        QVERIFY(doc.value("createdAt").isValid());
        // The screen's flag is read right after the awaited submit, with no polling.
        QVERIFY(screen.feedbackSubmitted());
        QCOMPARE(shownToast(AppToast::MessageRole).toString(), QString("Thank you! We got your feedback ✅"));
    }
};

// QTEST_MAIN runs the private slots in order. Because the class is declared in this .cpp file, the
// moc output must be included here.
QTEST_MAIN(RecipesEndToEnd)
#include "test_recipes_e2e.moc"
