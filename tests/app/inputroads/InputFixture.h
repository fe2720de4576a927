#pragma once

// A temporary data folder with the local cloud, a fixed clock, and helpers to
// look at the navigator's routes, for the meal input roads' tests.

#include "AppRuntime.h"
#include "support/Registered.h"
#include "support/LocalCloudFixture.h"
#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Config.h"
#include "facility/DataDir.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "models/UserModel.h"
#include "coordinators/MealInputHandler.h"
#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct InputFixture : LocalCloudFixture {
    void open(const QString &lang = QStringLiteral("en_US"))
    {
        openCloud();
        AppToast::instance()->setHasOverlay(true); // as the root view does
        Config::reset();
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Clock::zone()));
        AppTranslations::setCurrentLocale(QLocale(lang));
    }

    void close()
    {
        closeCloud();
        Config::reset();
    }

    // The controllers the roads need, in start-up order.
    MealInputHandler *startHandler()
    {
        AppRuntime::registerUserControllers();
        Registry::put(new MealsController);
        Registry::put(new SettingsController);
        return registered::mealInput();
    }

    QList<cloud::DocumentSnapshot> docs(const QString &collection)
    {
        return QCoro::waitFor(db->collection(collection).get()).docs();
    }

    // The navigator's routes.
    static Navigator *nav() { return Navigator::instance(); }
    static int depth() { return nav()->rowCount(); }
    static QVariant topRole(int role) { return nav()->data(nav()->index(nav()->rowCount() - 1), role); }
    static QString topSource() { return topRole(Navigator::SourceRole).toUrl().toString(); }
    static QVariantMap topProps() { return topRole(Navigator::PropsRole).toMap(); }
    static int topKind() { return topRole(Navigator::KindRole).toInt(); }
    template <class T> static T *topState() { return qobject_cast<T *>(topProps().value("state").value<QObject *>()); }
    static void closeTop(const QVariant &result = {}) { nav()->close(nav()->topRouteId(), result); }

    // The current toast's message, empty when none.
    static QString toastMessage() { return shownToast(AppToast::MessageRole).toString(); }
};
