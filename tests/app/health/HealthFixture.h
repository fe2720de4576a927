#pragma once

// The local cloud with a signed-in account, a health file in the data folder
// and the health service over it, with a fixed clock.

#include "AppRuntime.h"
#include "support/Registered.h"
#include "support/LocalCloudFixture.h"

#include "controllers/FitnessController.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "facility/Registry.h"
#include "facility/SyncWait.h"
#include "health/FileHealthSource.h"
#include "services/HealthService.h"
#include "store/KeyValueStore.h"
#include "utils/DayKey.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QtTest>

#include <algorithm>

// Counts the reads and remembers their windows.
struct CountingSource : FileHealthSource {
    using FileHealthSource::FileHealthSource;
    QList<QPair<QDateTime, QDateTime>> stepWindows;
    int workoutImports = 0; // reads of the last seven days' workouts
    int importsRunning = 0;    // of those, in flight now
    int mostImportsAtOnce = 0; // and the most ever in flight together
    QCoro::Task<std::optional<int>> totalSteps(QDateTime start, QDateTime end) override
    {
        stepWindows.append({start, end});
        return FileHealthSource::totalSteps(start, end);
    }
    QCoro::Task<QList<health::Sample>> samples(health::DataType type, QDateTime start, QDateTime end) override
    {
        if (type != health::DataType::Workouts || start.secsTo(end) != 7 * 86400)
            return FileHealthSource::samples(type, start, end);
        ++workoutImports;
        return importRead(FileHealthSource::samples(type, start, end));
    }
    QCoro::Task<QList<health::Sample>> importRead(QCoro::Task<QList<health::Sample>> read)
    {
        mostImportsAtOnce = std::max(mostImportsAtOnce, ++importsRunning);
        struct Done {
            int &running;
            ~Done() { --running; }
        } done{importsRunning};
        co_return co_await read;
    }
    // Reads of whole local days (not the 24-hour access probe).
    int dayReads() const
    {
        int n = 0;
        for (const auto &w : stepWindows)
            if (w.first == w.first.toTimeZone(Clock::zone()).date().startOfDay(Clock::zone())) ++n;
        return n;
    }
};

// What the service prints, kept: the lines mark where its background work ends.
inline QStringList &printedLines()
{
    static QStringList lines;
    return lines;
}

inline QtMessageHandler &consoleHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

struct HealthFixture : LocalCloudFixture {
    std::shared_ptr<CountingSource> source;
    HealthService *health = nullptr;
    UserController *user = nullptr;
    AppRuntime::UserControllers users{}; // the profile and the logs that follow it
    FitnessController *fitness = nullptr;

    static HealthService::Waits shortWaits()
    {
        HealthService::Waits w;
        w.quickProbeMs = 200;
        w.todayStepsMs = 300;
        w.probeAnswerMs = 1000;
        w.archiveReadMs = 100;
        w.backfillReadMs = 150;
        w.workoutFetchMs = 300;
        w.readyPollMs = 10;
        w.readyPolls = 0; // no backfill at start unless a test asks

        return w;
    }

    void open(const QDateTime &now)
    {
        printedLines().clear();
        // The lines are quiet by default; the tests wait on them.
        QLoggingCategory::setFilterRules(QStringLiteral("nalvo.health.info=true\nnalvo.fitness.info=true"));
        consoleHandler() = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &at, const QString &line) {
            printedLines().append(line);
            if (consoleHandler()) consoleHandler()(type, at, line);
        });
        openCloud();
        Clock::setZone(now.timeZone());
        Clock::setFixed(now);
    }
    void close()
    {
        closeCloud();
        qInstallMessageHandler(consoleHandler());
        QLoggingCategory::setFilterRules(QString());
    }
    // How many printed lines start with `prefix`.
    static int printed(const QString &prefix)
    {
        return int(std::count_if(printedLines().cbegin(), printedLines().cend(),
                                 [&](const QString &line) { return line.startsWith(prefix); }));
    }

    static QString file() { return DataDir::file(QStringLiteral("health.json")); }
    static void writeHealth(const QJsonObject &o)
    {
        QSaveFile f(file());
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the health file");
        f.write(QJsonDocument(o).toJson());
        f.commit();
    }
    // Every type granted (or as given), the opaque status unless said.
    static QJsonObject healthFile(const QJsonArray &steps = {}, const QJsonArray &workouts = {},
                                  const QString &access = QStringLiteral("granted"),
                                  const QString &status = QStringLiteral("opaque"))
    {
        QJsonObject permissions;
        if (!access.isEmpty())
            for (health::DataType t : health::kAllTypes) permissions.insert(health::typeName(t), access);
        return {{"status", status}, {"permissions", permissions}, {"steps", steps}, {"workouts", workouts}};
    }
    static QJsonObject stepSample(const QDateTime &start, int minutes, int count)
    {
        return {{"start", start.toString(Qt::ISODate)},
                {"end", start.addSecs(minutes * 60).toString(Qt::ISODate)},
                {"count", count}};
    }

    // The account signed in with a loaded profile (without one: nobody signed
    // in), the services registered; the service is configured and has made
    // its checks and its start-up refresh.
    void start(bool withProfile = true, bool initialize = true)
    {
        if (withProfile) {
            signUp();
            writeProfile(uid, {{"dailyCalories", qint64(2000)}});
        }
        users = AppRuntime::registerUserControllers();
        user = users.user;
        if (withProfile) QTRY_VERIFY(user->hasProfile());
        source = std::make_shared<CountingSource>(file());
        health = Registry::put(new HealthService(source));
        health->setWaits(shortWaits());
        fitness = registered::fitness(health);
        if (!initialize) return;
        syncWait(health->init());
        syncWait(health->checkGranularPermissions());
        settle();
    }
    // The start's background work has ended: the check at start (or its
    // failed configuration) and every data-read probe begun so far, whose
    // last read is the workouts'.
    static bool startChecksEnded()
    {
        const int started = printed("Health service initialization error") + printed("Health permissions confirmed")
                            + printed("No Health permissions found during initial check")
                            + printed("Error in background permission check");
        const int probes = printed("All permission checks returned false, trying data fetch approach");
        const int probed = printed("✅ Workout permission: true") + printed("❌ Workout data fetch failed")
                           + printed("Error in data fetch permission check");
        return started > 0 && probed == probes;
    }
    // The refresh the start queued, if it queued one, has ended.
    bool startRefreshEnded() const
    {
        return !printed("Health permissions confirmed") || health->lastWorkoutSync().has_value()
               || printed("Skipping workout sync - ") || printed("Error during health data update");
    }
    // Waits for the start-up checks and refresh, then lets every throttle run out.
    void settle()
    {
        QTRY_VERIFY(startChecksEnded());
        if (health->isAuthorized() && user->hasProfile()) QTRY_VERIFY(health->lastWorkoutSync().has_value());
        else QTRY_VERIFY(startRefreshEnded());
        Clock::advance(31 * 1000);
    }

    QVariantMap stepsDoc(const QDate &day) { return read("steps/" + uid + "_" + dayKey(day)); }
    void putSteps(const QDate &day, qint64 steps)
    {
        put("steps/" + uid + "_" + dayKey(day),
            {{"userId", uid}, {"date", dayKey(day)}, {"steps", steps},
             {"timestamp", QVariant::fromValue(cloud::Timestamp::fromDateTime(day.startOfDay(Clock::zone())))},
             {"source", "apple_health"}});
    }
};
