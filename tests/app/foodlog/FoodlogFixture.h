#pragma once

// A temporary data folder with the local cloud, one signed-in account and the
// meal store, for the food log's tests.

#include "support/LocalCloudFixture.h"
#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "controllers/MealsController.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "facility/Registry.h"
#include "models/MealModel.h"
#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"
#include "widgets/AppToast.h"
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
