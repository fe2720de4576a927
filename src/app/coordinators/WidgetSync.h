#pragma once

#include "models/UserModel.h"
#include "models/WorkoutPlanModels.h"

#include <QCoroTask>
#include <QString>
#include <QVariantMap>

#include <optional>

class HealthService;
class LanguageController;
class MealsController;
class UserController;
class WorkoutPlansController;

// The home-screen widget feed (app side): publishes today's figures into the
// app-group store the widget program reads, asks it to reload the five widget
// kinds, and imports the water logged on the water widget.
//
// Water import: the widget appends {amount, ts, date} to the WaterQueue
// under the store's lock. An import takes the list as it is,
// logs each entry as the water document
//     widget_<uid>_<ts>_<date>_<amount>
// created only when absent, then removes under the lock exactly the entries it
// took (what the widget appended meanwhile stays). A crash between the write
// and the removal leaves the entry queued; the next import finds its document
// and only removes it. Two entries equal in ts, date and amount are one entry.
//
// The files are read and written on a worker thread of their own, one job
// after another in the order they were asked for (a publish's store write
// and its reloads, an import's read and removal): each is a locked, synced
// write that a busy disk can hold for a long time. The figures are taken on
// the calling thread.
class WidgetSync {
public:
    static constexpr int kDebounceMs = 300;

    // Finds the app-group folder (setting "app_group") in the data folder.
    static QCoro::Task<void> init();
    // What the feed reads; meals and user are needed, the rest may be null.
    struct Sources {
        MealsController *meals = nullptr;
        UserController *user = nullptr;
        WorkoutPlansController *plans = nullptr;
        LanguageController *language = nullptr;
        HealthService *health = nullptr;
    };
    // Reads from `sources` from now on, without watching them.
    static void use(const Sources &sources);
    // Uses `sources` and binds once. A watched change publishes after the
    // debounce, or at once when the app leaves the foreground.
    static void bind(const Sources &sources);
    static bool isBound();
    // Imports water logged on the widget. One import at a time: a call while
    // one runs waits for it and then for one more run.
    static QCoro::Task<void> reconcileWater();
    // Publishes today's figures when they differ from the last ones written
    // (or on their way). Done once they are on disk.
    static QCoro::Task<void> _sync();
    // Blocks until every write asked for so far is done: before the app is
    // suspended or ends.
    static void finishWrites();
    // A write is asked for and its outcome not taken in yet.
    static bool isWriting();

    // Today's figures; none without MealsController. Integers are qint64,
    // texts QString, as the store keeps them.
    static std::optional<QVariantMap> _buildSnapshot(const QString &today, const std::optional<UserModel> &profile);
    static bool _mapsEqual(const QVariantMap &a, const QVariantMap &b);
    static QString _todayStr();

    struct TodaysWorkout {
        QString type = QStringLiteral("none");
        QString title;
        int exerciseCount = 0;
        bool operator==(const TodaysWorkout &) const = default;
    };
    static TodaysWorkout _todaysWorkout(bool isArabic, const QString &today);
    // The choice itself, over what the plan store answers for today.
    static TodaysWorkout workoutFrom(const std::optional<PlanDay> &planDay, const std::optional<WeekTemplate> &entry,
                                     bool hasActivePlan, bool isArabic);

    // The shared folder the feed writes to (empty before init).
    static QString storeFolder();
    // How many publishes were asked for (diagnostics and tests).
    static int syncRequests();
    // A publish waits for the debounce.
    static bool isSyncScheduled();
    // Tests: unbinds and forgets the last snapshot and the folder.
    static void resetForTests();

private:
    static void _scheduleSync();
    static QCoro::Task<void> _reconcileOnce();
};
