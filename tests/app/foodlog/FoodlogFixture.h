#pragma once

// A temporary data folder with the local cloud, one signed-in account and the
// meal store, for the food log's tests.

#include "support/LocalCloudFixture.h"
#include "backend/BackendServer.h"
#include "facility/Config.h"
#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "controllers/MealsController.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "facility/Registry.h"
#include "models/MealModel.h"
#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"
#include "utils/DayKey.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct FoodlogFixture : LocalCloudFixture {
    void open() { openCloud(); }
    void close() { closeCloud(); }

    // Signs up without making the account "the" user of the fixture.
    QString signUp(const QString &email)
    {
        return QCoro::waitFor(auth->createUserWithEmailAndPassword(email, "secret12")).uid;
    }

    // Sara signed in, English texts, toasts recorded, her log live, and the
    // backend in-process with the routes `addRoutes` adds.
    MealsController *openWithBackend(const std::function<void(BackendServer &)> &addRoutes)
    {
        open();
        AppToast::instance()->setHasOverlay(true);
        AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        uid = signUp("sara@example.com");
        MealsController *meals = startMeals();
        if (!QTest::qWaitFor([meals] { return meals->hasMealsSubscription(); }, 5000))
            qFatal("The meal log does not follow the user");
        backend = std::make_unique<BackendServer>(auth.get(), db.get());
        addRoutes(*backend);
        if (!backend->listen(0)) qFatal("The backend does not listen");
        Config::reset();
        Config::setLocalBackendUrl(backend->baseUrl());
        return meals;
    }
    void closeWithBackend()
    {
        backend.reset();
        Config::reset();
        AppTranslations::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        close();
    }
    std::unique_ptr<BackendServer> backend;

    MealsController *startMeals()
    {
        auto *meals = Registry::put(new MealsController);
        return meals;
    }

    // A meal document as the services write it.
    static QVariantMap meal(const QString &userId, const QString &date, const QString &type, double calories,
                            const QDateTime &at, double quantity = 1.0)
    {
        MealModel m;
        m.userId = userId;
        m.date = date;
        m.mealType = type;
        m.name = type + " " + date;
        m.calories = records::Num::real(calories);
        m.protein = records::Num::real(calories / 20);
        m.carbs = records::Num::real(calories / 10);
        m.fat = records::Num::real(calories / 40);
        m.quantity = records::Num::real(quantity);
        m.timestamp = at;
        return m.toFirestore();
    }

};
