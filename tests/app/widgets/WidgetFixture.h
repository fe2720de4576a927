#pragma once

// The local cloud with Sara signed in (her profile, the user and meal stores),
// a fixed clock, the widget feed's folder, and a record of the console lines.

#include "support/LocalCloudFixture.h"
#include "AppRuntime.h"
#include "controllers/FriendsController.h"
#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Clock.h"
#include "facility/Registry.h"
#include "services/HealthService.h"
#include "coordinators/FriendFoodWidget.h"
#include "coordinators/WidgetSync.h"
#include "store/AppGroupStore.h"
#include "store/WaterQueue.h"
#include "store/WidgetReload.h"
#include "translations/AppTranslations.h"
#include "utils/DayKey.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

inline QStringList &consoleLines()
{
    static QStringList lines;
    return lines;
}

inline void recordConsole(QtMsgType, const QMessageLogContext &, const QString &line) { consoleLines().append(line); }

struct WidgetFixture : LocalCloudFixture {
    UserController *user = nullptr;
    AppRuntime::UserControllers users{}; // the profile and the logs that follow it
    MealsController *meals = nullptr;
    QtMessageHandler previousHandler = nullptr;

    static QDate today() { return QDate(2026, 3, 1); }
    static QString todayKey() { return dayKey(today()); }

    // A new cloud at 20:30 of today in Riyadh, the console recorded.
    void openAtEvening()
    {
        openCloud();
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        Clock::setFixed(QDateTime(today(), QTime(20, 30), QTimeZone("Asia/Riyadh")));
        consoleLines().clear();
        previousHandler = qInstallMessageHandler(recordConsole);
    }

    // `before` runs on the new cloud before the stores start.
    void open(const QVariantMap &profile = {}, const std::function<void()> &before = {})
    {
        openAtEvening();
        QCoro::waitFor(WidgetSync::init());
        signUp();
        writeProfile(uid, profile);
        if (before) before();
        users = AppRuntime::registerUserControllers();
        user = users.user;
        meals = Registry::put(new MealsController);
        AppRuntime::connectControllers(users, meals);
        WidgetSync::use(feedSources());
        QTRY_VERIFY(user->hasProfile());
        QTRY_VERIFY(meals->hasWaterSubscription());
    }
    void close()
    {
        qInstallMessageHandler(previousHandler);
        user = nullptr;
        meals = nullptr;
        closeCloud();
    }

    // What the day's feed reads: what this test has registered so far.
    static WidgetSync::Sources feedSources()
    {
        return {Registry::find<MealsController>(), Registry::find<UserController>(),
                Registry::find<WorkoutPlansController>(), Registry::find<LanguageController>(),
                Registry::find<HealthService>()};
    }
    void bindFeed() { WidgetSync::bind(feedSources()); }
    void bindFriendFeed() { FriendFoodWidget::bind(meals, users.friends); }

    AppGroupStore store() const { return AppGroupStore(WidgetSync::storeFolder()); }
    QString folder() const { return WidgetSync::storeFolder(); }

    // The kinds reloaded since the lines were last cleared, in order.
    static QStringList reloads()
    {
        QStringList kinds;
        for (const QString &line : consoleLines())
            if (line.startsWith(QLatin1String("Widget reload: "))) kinds.append(line.section(' ', 2, 2));
        return kinds;
    }
    static QStringList linesStartingWith(const QString &prefix)
    {
        QStringList out;
        for (const QString &line : consoleLines())
            if (line.startsWith(prefix)) out.append(line);
        return out;
    }

    // "amount@day" of every water document, sorted.
    QStringList waterDocuments()
    {
        const auto snap = QCoro::waitFor(db->collection("water").get());
        QStringList out;
        for (const auto &doc : snap.docs())
            out.append(QString::number(doc.data().value("amount").toLongLong()) + "@" + doc.data().value("date").toString());
        out.sort();
        return out;
    }

    void queue(const QString &json)
    {
        QVERIFY(store().set({{QString::fromLatin1(WaterQueue::key), json}}));
    }
    QString queued() const { return store().text(QString::fromLatin1(WaterQueue::key)).value_or("<none>"); }
};
