/*
 * Sets up the saved meals tests around the local cloud. open() sets the toast overlay, an English
 * locale and a frozen clock. Tests then sign up and call start() to build the controllers in
 * start-up order. Results are read back through shownIds(), in the controller's shown order, or
 * storedIds(), the cloud's documents sorted. close() restores the locale and shuts the cloud.
 */
#pragma once

// The local cloud with one signed-in account, the profile, meal and saved
// meals controllers wired as at start-up, and a fixed clock, for the saved
// meals' tests.

#include "support/LocalCloudFixture.h"
#include "AppRuntime.h"
#include "cloud/Timestamp.h"
#include "controllers/MealsController.h"
#include "controllers/SavedMealsController.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "coordinators/MealInputHandler.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QCoroTask>
#include <QtTest>

struct SavedMealsFixture : LocalCloudFixture {
    UserController *user = nullptr;
    AppRuntime::UserControllers users{}; // the profile and the logs that follow it
    MealsController *meals = nullptr;
    SavedMealsController *saved = nullptr;

    void open()
    {
        openCloud();
        AppToast::instance()->setHasOverlay(true);
        AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        // The zone is set first because the fixed instant below is built from Clock::zone().
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Clock::zone()));
    }
    void close()
    {
        // Restores an Arabic locale after each test, so the English one set in open() does not
        // carry over.
        AppTranslations::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        closeCloud();
    }

    // The controllers in start-up order, for the signed-in account.
    void start()
    {
        users = AppRuntime::registerUserControllers();
        user = users.user;
        meals = Registry::put(new MealsController);
        saved = Registry::put(new SavedMealsController);
        AppRuntime::connectSavedMeals(user, saved);
        // Waits up to five seconds for the items listener and the profile; a failing QVERIFY here
        // records the failure and returns from start() only, not from the calling test.
        QVERIFY(QTest::qWaitFor([this] { return saved->hasItemsSubscription() && user->hasProfile(); }, 5000));
    }

    // Wraps milliseconds in the cloud's timestamp type, which legacy() puts in each older entry.
    static QVariant ts(qint64 ms) { return QVariant::fromValue(cloud::Timestamp::fromMillis(ms)); }

    // An entry of the profile's older list.
    static QVariantMap legacy(const QString &id, qint64 ms, double calories, const QString &name = QStringLiteral("Soup"))
    {
        return {{"id", id}, {"timestamp", ts(ms)}, {"name", name}, {"calories", calories}, {"mealType", "lunch"}};
    }

    static MealModel meal(const QString &id, const QString &name, double calories, qint64 ms = 1'700'000'000'000)
    {
        MealModel m;
        m.id = id;
        m.name = name;
        m.date = QStringLiteral("2026-02-20");
        m.timestamp = QDateTime::fromMSecsSinceEpoch(ms);
        m.calories = records::Num::real(calories);
        // Nutrients follow from calories: protein a twentieth, carbs a tenth, fat a fortieth, so
        // 150.4 kcal gives 7.52 g of protein.
        m.protein = records::Num::real(calories / 20);
        m.carbs = records::Num::real(calories / 10);
        m.fat = records::Num::real(calories / 40);
        m.mealType = QStringLiteral("lunch");
        return m;
    }

    QStringList shownIds() const
    {
        QStringList out;
        // Ids as docIdFor derives them, so a meal without its own id shows as its legacy_ id.
        for (const MealModel &m : saved->items()) out.append(SavedMealsController::docIdFor(m));
        return out;
    }
    QStringList storedIds(const QString &collection = QStringLiteral("saved_meals"))
    {
        QStringList out;
        // Blocks on the query, then sorts, so comparisons do not depend on the order the cloud
        // returns documents.
        const cloud::QuerySnapshot snap = QCoro::waitFor(db->collection(collection).get());
        for (const auto &d : snap.docs()) out.append(d.id());
        out.sort();
        return out;
    }
};
