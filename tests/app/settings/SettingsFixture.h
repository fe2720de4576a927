#pragma once

// The local cloud with one signed-in account, its profile and the user
// controller, in English, for the settings pages' tests.

#include "support/LocalCloudFixture.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Registry.h"
#include "translations/AppTranslations.h"
#include "widgets/AppToast.h"

#include <QTimeZone>
#include <QtTest>

struct SettingsFixture : LocalCloudFixture {
    UserController *user = nullptr;

    void open(const QDateTime &now, const QVariantMap &profile = {})
    {
        openCloud();
        Clock::setZone(now.timeZone());
        Clock::setFixed(now);
        AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        AppToast::instance()->setHasOverlay(true);
        signUp();
        writeProfile(uid, profile);
        user = Registry::put(new UserController);
        QTRY_VERIFY(user->hasProfile());
    }
    void close()
    {
        user = nullptr;
        closeCloud();
    }

    // {title, message} of the toast on screen, empty when none.
    static QVariantMap currentToast()
    {
        AppToast *t = AppToast::instance();
        for (int row = 0; row < t->rowCount(); ++row) {
            const QModelIndex i = t->index(row);
            if (t->data(i, AppToast::IdRole).toInt() != t->currentId()) continue;
            return {{"title", t->data(i, AppToast::TitleRole)}, {"message", t->data(i, AppToast::MessageRole)}};
        }
        return {};
    }
};

// QCoro::waitFor never returns from a task that throws: true when it threw.
inline QCoro::Task<bool> throwsTask(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &) {
        co_return true;
    }
    co_return false;
}
inline bool throws(QCoro::Task<void> task) { return QCoro::waitFor(throwsTask(std::move(task))); }
