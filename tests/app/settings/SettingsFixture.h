#pragma once

// The local cloud with one signed-in account, its profile and the user
// controller, in English, with toasts shown, for the settings pages' tests.

#include "AppRuntime.h"
#include "support/LocalCloudFixture.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Registry.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QTimeZone>
#include <QtTest>

// The message (or title) of the toast on screen; empty when none shows.
inline QString toastMessage() { return shownToast(AppToast::MessageRole).toString(); }
inline QString toastTitle() { return shownToast(AppToast::TitleRole).toString(); }

struct SettingsFixture : LocalCloudFixture {
    UserController *user = nullptr;
    AppRuntime::UserControllers users{}; // the profile and the logs that follow it

    void open(const QDateTime &now, const QVariantMap &profile = {})
    {
        openCloud();
        Clock::setZone(now.timeZone());
        Clock::setFixed(now);
        AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        AppToast::instance()->setHasOverlay(true);
        signUp();
        writeProfile(uid, profile);
        users = AppRuntime::registerUserControllers();
        user = users.user;
        QTRY_VERIFY(user->hasProfile());
    }
    void close()
    {
        user = nullptr;
        closeCloud();
    }
};
