#pragma once

// The local cloud with Sara signed in, her profile and the user controller,
// in English with toasts shown, and the backend in-process with the friend
// services (a test may script their answers).

#include "AppRuntime.h"
#include "support/LocalCloudFixture.h"
#include "backend/BackendServer.h"
#include "backend/FriendRoutes.h"
#include "controllers/FriendsController.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Config.h"
#include "facility/Registry.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QtTest>

inline QString toastMessage() { return shownToast(AppToast::MessageRole).toString(); }
inline QString toastTitle() { return shownToast(AppToast::TitleRole).toString(); }

struct FriendsFixture : LocalCloudFixture {
    UserController *user = nullptr;
    AppRuntime::UserControllers users{}; // the profile and the logs that follow it
    std::unique_ptr<BackendServer> backend;

    void open(const QVariantMap &profile = {})
    {
        openCloud();
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(20, 30), QTimeZone("Asia/Riyadh")));
        AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        AppToast::instance()->setHasOverlay(true);
        backend = std::make_unique<BackendServer>(auth.get(), db.get());
        addFriendRoutes(*backend);
        QVERIFY(backend->listen(0));
        Config::reset();
        Config::setLocalBackendUrl(backend->baseUrl());
        signUp();
        writeProfile(uid, profile);
        users = AppRuntime::registerUserControllers();
        user = users.user;
        QTRY_VERIFY(user->hasProfile());
    }
    void close()
    {
        user = nullptr;
        backend.reset();
        Config::reset();
        AppTranslations::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        closeCloud();
    }
    // The next `times` calls of `path` get this answer.
    void script(const QString &path, int status, const QByteArray &body, int times = 1)
    {
        BackendScript s;
        s.replyStatus = status;
        s.replyBody = body;
        s.times = times;
        backend->setScript(path, s);
    }
    int hits(const QString &path) const { return backend->hits(path); }
};
