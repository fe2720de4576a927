#pragma once

// A local cloud with a signed-in user and a profile, the backend on
// loopback, a fixed clock, and the coach's controllers in start-up order.

#include "services/LocationService.h"
#include "controllers/AssistantController.h"
#include "AppRuntime.h"
#include "support/LocalCloudFixture.h"

#include "backend/BackendServer.h"
#include "controllers/AssistantController.h"
#include "controllers/ChatController.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Config.h"
#include "facility/Registry.h"
#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QtTest>

struct ChatFixture : LocalCloudFixture {
    std::unique_ptr<BackendServer> server;
    ChatController *chat = nullptr;
    UserController *user = nullptr;
    AppRuntime::UserControllers users{}; // the profile and the logs that follow it

    void open()
    {
        openCloud();
        AppToast::instance()->setHasOverlay(true);
        Config::reset();
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Clock::zone()));
        AppTranslations::setCurrentLocale(QLocale("en_US"));
        server = std::make_unique<BackendServer>(auth.get(), db.get());
        QVERIFY(server->listen());
        Config::setLocalBackendUrl(server->baseUrl());
    }

    // Signs up, writes the profile and starts the controllers.
    void start(const QVariantMap &profile = {})
    {
        signUp();
        startSignedIn(profile);
    }
    // The same for the user signed up already.
    void startSignedIn(const QVariantMap &profile = {})
    {
        writeProfile(uid, profile);
        users = AppRuntime::registerUserControllers();
        user = users.user;
        Registry::put(new AssistantController(Registry::find<UserController>()));
        chat = Registry::put(new ChatController(Registry::find<UserController>(), Registry::find<AssistantController>(), Registry::find<LocationService>()));
        QTRY_VERIFY(user->userModel().has_value());
    }

    void close()
    {
        server.reset();
        closeCloud();
        Config::reset();
    }

    // A message document as the backend writes it.
    void storeMessage(const QString &id, const QString &threadId, const QString &role, const QString &text, qint64 at)
    {
        put("messages/" + id, {{"threadId", threadId},
                               {"uid", uid},
                               {"role", role},
                               {"text", text},
                               {"createdAt", QVariant::fromValue(cloud::Timestamp::fromMillis(at))},
                               {"is_deleted", false}});
    }

    static QString toastMessage() { return shownToast(AppToast::MessageRole).toString(); }
};
