#pragma once

// The local cloud with a signed-in account, its profile, the seeded
// exercise catalogue and the workout controllers, in English, with toasts
// shown, for the workout tests.

#include "AppRuntime.h"
#include "support/LocalCloudFixture.h"

#include "cloud/Seed.h"
#include "controllers/ExerciseSessionController.h"
#include "controllers/UserController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Clock.h"
#include "facility/Registry.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QTimeZone>
#include <QtTest>

struct GymFixture : LocalCloudFixture {
    UserController *user = nullptr;
    AppRuntime::UserControllers users{}; // the profile and the logs that follow it
    WorkoutPlansController *plans = nullptr;
    ExerciseSessionController *sessions = nullptr;

    // A Tuesday morning in Riyadh.
    static QDateTime now() { return QDateTime(QDate(2026, 3, 3), QTime(9, 0), QTimeZone("Asia/Riyadh")); }

    void open(const QVariantMap &profile = {}, bool seed = true)
    {
        prepare(profile, seed);
        start(seed);
    }
    // The cloud with the signed-in account and its profile, before any controller.
    void prepare(const QVariantMap &profile = {}, bool seed = true)
    {
        openCloud();
        Clock::setZone(now().timeZone());
        Clock::setFixed(now());
        AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        AppToast::instance()->setHasOverlay(true);
        if (seed) QCoro::waitFor(cloud::seedIfEmpty(db.get(), QStringLiteral(":/seed")));
        signUp();
        writeProfile(uid, profile);
    }
    // The controllers, as a start makes them; `settle` waits for their first reads.
    void start(bool seed = true, bool settle = true)
    {
        users = AppRuntime::registerUserControllers();
        user = users.user;
        plans = Registry::put(new WorkoutPlansController(Registry::find<UserController>()));
        sessions = Registry::put(new ExerciseSessionController);
        QObject::connect(sessions, &ExerciseSessionController::activityLogged, user, &UserController::touchActivity);
        if (!settle) return;
        QTRY_VERIFY(user->hasProfile());
        QTRY_VERIFY(sessions->isLoaded());
        if (seed) QTRY_VERIFY(!plans->exerciseCatalog().isEmpty());
    }
    void close()
    {
        user = nullptr;
        plans = nullptr;
        sessions = nullptr;
        closeCloud();
    }

    // A dated plan of the fixture's user.
    void putPlan(const QString &planId, const QVariantMap &extra = {})
    {
        QVariantMap data{{"uid", uid}, {"schema_version", 2}, {"status", "active"}, {"title_en", "Strength"},
                         {"start_date", "2026-03-02"}, {"end_date", "2026-03-29"}};
        for (auto it = extra.cbegin(); it != extra.cend(); ++it) data.insert(it.key(), it.value());
        put("user_plans/" + planId, data);
    }
    // A plan day "<planId>_<day>" with the exercise maps given.
    void putDay(const QString &planId, const QString &day, const QVariantList &exercises, const QString &type = "workout")
    {
        put("plan_days/" + planId + "_" + day, {{"uid", uid}, {"plan_id", planId}, {"date", day}, {"type", type},
                                                 {"title_en", "Push day"}, {"title_ar", "يوم الدفع"},
                                                 {"exercises", exercises}});
    }
    static QVariantMap exercise(int order, const QString &id, int sets = 3, const QString &reps = "8-12",
                                const QVariant &weight = {}, const QVariant &rest = 90)
    {
        QVariantMap m{{"order", order}, {"exercise_id", id}, {"target_sets", sets}, {"target_reps", reps}};
        if (weight.isValid()) m.insert("target_weight_kg", weight);
        if (rest.isValid()) m.insert("rest_seconds", rest);
        return m;
    }
};
