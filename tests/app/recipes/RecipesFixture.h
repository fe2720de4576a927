/*
 * Builds the shared setup for the recipe tests on top of LocalCloudFixture. open starts the local
 * cloud, sets the zone and then a clock fixed at noon in that zone, and picks the translation
 * locale. signInWithProfile signs up, writes the profile, only then starts the controllers, and
 * waits until the user controller reports the profile. Controllers live in Registry and are found
 * by type, and each wire overload hands a screen state the ones it uses. recipeDoc and recipe make
 * small public recipe documents, and the navigator and toast helpers read the route on top and the
 * toast shown.
 */
#pragma once

// The local cloud with a fixed clock, the recipe store and its neighbours in
// start-up order, and small recipe documents.

#include "AppRuntime.h"
#include "controllers/MealPlansController.h"
#include "controllers/MealsController.h"
#include "controllers/NutriFeedbackController.h"
#include "controllers/RecipesController.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "screens/suggestions/MealSuggestionScreenState.h"
#include "screens/suggestions/NutriFeedbackScreenState.h"
#include "screens/suggestions/RecipeDetailsScreenState.h"
#include "screens/suggestions/RecipeListPage.h"
#include "screens/suggestions/SavedRecipesScreenState.h"
#include "support/LocalCloudFixture.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QtTest>

struct RecipesFixture : LocalCloudFixture {
    void open(const QString &lang = QStringLiteral("en_US"))
    {
        openCloud();
        AppToast::instance()->setHasOverlay(true);
        // The zone is set first because the fixed time on the next line is built in Clock::zone().
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(12, 0), Clock::zone()));
        AppTranslations::setCurrentLocale(QLocale(lang));
    }
    void close() { closeCloud(); }

    // The controllers of these screens, in start-up order.
    void startControllers()
    {
        AppRuntime::registerUserControllers();
        Registry::put(new MealsController);
        Registry::put(new RecipesController);
        Registry::put(new MealPlansController);
        Registry::put(new NutriFeedbackController);
    }
    void signInWithProfile(const QVariantMap &extra = {})
    {
        signUp();
        // The profile is written before the controllers start, so they come up over a stored
        // profile; QTRY_VERIFY then waits for the user controller's snapshot to carry it.
        writeProfile(uid, extra);
        startControllers();
        QTRY_VERIFY(user()->hasProfile());
    }
    static RecipesController *recipes() { return Registry::find<RecipesController>(); }
    static UserController *user() { return Registry::find<UserController>(); }
    static MealsController *meals() { return Registry::find<MealsController>(); }
    static NutriFeedbackController *feedback() { return Registry::find<NutriFeedbackController>(); }

    // Hands a screen state the controllers its page hands it.
    static void wire(MealSuggestionScreenState &s)
    {
        s.setUser(user());
        s.setMeals(meals());
        s.setRecipes(recipes());
        s.setFeedback(feedback());
    }
    static void wire(RecipeDetailsScreenState &s)
    {
        s.setUser(user());
        s.setProperty("meals", QVariant::fromValue(meals()));
        s.setRecipes(recipes());
    }
    static void wire(NutriFeedbackScreenState &s) { s.setProperty("feedback", QVariant::fromValue(feedback())); }
    static void wire(RecipeListPage &s) { s.setStore(recipes()); }
    static void wire(SavedRecipesScreenState &s)
    {
        s.setStore(recipes());
        s.setUser(user());
    }

    // name and name_ar both hold the id, so a recipe shows its id in either language until a test
    // overwrites name; carbs 10 g, fat 5 g, the creation time and is_public are the same for every
    // recipe, so tests that order by these set them by hand.
    static QVariantMap recipeDoc(const QString &id, int calories, int protein = 10, double rating = 0,
                                 const QString &category = {}, const QStringList &tags = {})
    {
        QVariantList tagList;
        for (const QString &tag : tags) tagList.append(tag);
        return {{"id", id}, {"name", id}, {"name_ar", id}, {"category", category}, {"calories", qint64(calories)},
                {"protein_g", qint64(protein)}, {"carbs_g", qint64(10)}, {"fat_g", qint64(5)}, {"rating", rating}, {"tags", tagList},
                {"created_at", "2026-01-01T09:00:00Z"}, {"is_public", true}};
    }
    static RecipeModel recipe(const QString &id, int calories, int protein = 10, double rating = 0,
                              const QString &category = {}, const QStringList &tags = {})
    {
        return RecipeModel::fromFirestore(id, recipeDoc(id, calories, protein, rating, category, tags));
    }

    static Navigator *nav() { return Navigator::instance(); }
    // The last row of the navigator model is the route on top; topSource and topProps read its
    // page and the properties it was opened with.
    static QVariant topRole(int role) { return nav()->data(nav()->index(nav()->rowCount() - 1), role); }
    static QString topSource() { return topRole(Navigator::SourceRole).toUrl().toString(); }
    static QVariantMap topProps() { return topRole(Navigator::PropsRole).toMap(); }
    // Closes the top route with result as its answer, which is how the tests answer a dialog that
    // a screen state opened.
    static void closeTop(const QVariant &result = {}) { nav()->close(nav()->topRouteId(), result); }
    static QString toastTitle() { return shownToast(AppToast::TitleRole).toString(); }
    static QColor toastColor() { return shownToast(AppToast::BackgroundRole).value<QColor>(); }
};
