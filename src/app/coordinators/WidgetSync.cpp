/*
 * Keeps the home-screen widgets' app-group store in step with the app and imports water that the
 * widgets logged. bind connects controller signals to a debounced FeedWatch, which calls _sync: it
 * builds a map of today's figures, skips it if it equals the map in flight or last written, and
 * writes it and the widget reload counters on a single worker thread. reconcileWater reads the
 * water queue the widgets keep in the store, adds each entry to the meal log under a fixed
 * document id, removes the handled entries and syncs again, with only one import running at a
 * time. All state lives in one function-local State; its epoch lets resetForTests drop results of
 * writes still in flight. init must set the folder before any write can succeed.
 */
#include "coordinators/WidgetSync.h"

#include "backend/MealFigures.h"
#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/AppLifecycle.h"
#include "facility/Clock.h"
#include "facility/Config.h"
#include "facility/DataDir.h"
#include "facility/LogCategories.h"
#include "facility/NextSignal.h"
#include "services/HealthService.h"
#include "store/AppGroupStore.h"
#include "store/WaterQueue.h"
#include "store/WidgetReload.h"
#include "translations/AppTranslations.h"
#include "utils/DayKey.h"
#include "utils/ErrorText.h"
#include "utils/FeedWatch.h"
#include "utils/Session.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <memory>
#include <stdexcept>

// Wakes the callers that wait for a running water import.
class WidgetSyncImportDone : public QObject {
    Q_OBJECT
signals:
    // Emitted when an import loop ends; callers that asked during that import wait for it.
    void finished();
};

namespace {
// Shared by every static method of WidgetSync; built on the first call to state().
struct State {
    QString folder;
    QPointer<MealsController> meals;
    QPointer<UserController> user;
    QPointer<WorkoutPlansController> plans;
    QPointer<LanguageController> language;
    QPointer<HealthService> health;
    FeedWatch watch;
    // The last map the worker stored, used to skip unchanged snapshots.
    std::optional<QVariantMap> lastWritten;
    // The figures last handed to the worker, until that write is done.
    std::optional<QVariantMap> queued;
    // Numbers each queued write so only the newest one's completion clears queued.
    quint64 queuedTicket = 0;
    // Writes started and not yet returned; resetForTests sets it back to 0.
    int writing = 0;
    // Moves when the tests start over: what earlier writes tell is dropped.
    quint64 epoch = 0;
    // Counts every call to _sync, including ones that end without writing.
    int syncRequests = 0;
    bool importing = false;
    // Set when an import is asked for during another one, so the running loop does one more pass.
    bool importAgain = false;
    std::unique_ptr<WidgetSyncImportDone> importDone;
    // One thread, so the jobs run in the order they were asked for; it ends
    // when the queue is empty (a few writes an hour do not keep a thread).
    QThreadPool files;
    State()
    {
        files.setMaxThreadCount(1);
        files.setExpiryTimeout(0);
        files.setObjectName(QStringLiteral("WidgetSync"));
    }
};
State &state()
{
    static State s;
    return s;
}

// Runs the job on the one-thread pool and returns a future that the coroutines await.
template <class Job> auto onWorker(Job job) { return QtConcurrent::run(&state().files, std::move(job)); }

// What a publish did on the worker, told back to the calling thread.
struct Published {
    bool stored = false;
    QList<std::pair<QString, qint64>> reloads;
    // Always a string literal, so the pointer stays valid after the worker returns.
    const char *error = nullptr;
};

// Stores the figures first and bumps the reload counters only after a successful store. The first
// counter that fails ends the loop; the counters already bumped stay in reloads so they are still
// announced.
Published publish(const QString &folder, const QVariantMap &values)
{
    Published p;
    if (!AppGroupStore(folder).set(values)) {
        p.error = "The app-group store could not be written";
        return p;
    }
    p.stored = true;
    for (const QString &kind : WidgetReload::kinds()) {
        const std::optional<qint64> number = WidgetReload::bump(folder, kind);
        if (!number) {
            p.error = "The widgets could not be reloaded";
            return p;
        }
        p.reloads.append({kind, *number});
    }
    return p;
}

QString languageCode()
{
    const LanguageController *language = state().language;
    // Without a language controller the snapshot uses "ar", which also selects the Arabic workout
    // title.
    if (!language) return QStringLiteral("ar");
    // languageToCode gives the current code for a deprecated one.
    return QLocale::languageToCode(language->locale().language());
}
} // namespace

QCoro::Task<void> WidgetSync::init()
{
    // Only a path here: the folder is made by the first write, after the first frame.
    state().folder = AppGroupStore::folderFor(
        DataDir::path(), Config::value(QStringLiteral("app_group"), QString::fromLatin1(AppGroupStore::kDefaultGroupId)));
    co_return;
}

QString WidgetSync::storeFolder() { return state().folder; }

// Overwrites every source, including with null ones; resetForTests passes an empty set to clear
// them.
void WidgetSync::use(const Sources &sources)
{
    State &s = state();
    s.meals = sources.meals;
    s.user = sources.user;
    s.plans = sources.plans;
    s.language = sources.language;
    s.health = sources.health;
}

void WidgetSync::bind(const Sources &sources)
{
    State &s = state();
    // Does nothing unless both the meals and user controllers are present.
    if (!sources.meals || !sources.user) return;
    // A second start in the same process reads its own controllers.
    use(sources);
    // A second bind only swaps the sources; the signals are connected once.
    if (s.watch.isBound()) return;
    // Every watched signal leads to one _sync, kDebounceMs after the last of a burst.
    s.watch.bind(kDebounceMs, [] { _sync(); });
    s.watch.watch(sources.meals, &MealsController::mealsChanged);
    s.watch.watch(sources.meals, &MealsController::waterEntriesChanged);
    s.watch.watch(sources.meals, &MealsController::selectedDateChanged);
    s.watch.watch(sources.user, &UserController::profileChanged);
    if (auto *plans = sources.plans) {
        s.watch.watch(plans, &WorkoutPlansController::currentPlanChanged);
        s.watch.watch(plans, &WorkoutPlansController::planDaysChanged);
        s.watch.watch(plans, &WorkoutPlansController::plansChanged);
    }
    if (auto *language = sources.language) s.watch.watch(language, &LanguageController::localeChanged);
    if (auto *health = sources.health) s.watch.watch(health, &HealthService::todayStepsUpdated);
    // Water queued while nobody was signed in (or before sign-in came back)
    // is imported as soon as someone is.
    Session::listen(s.watch.context(), [last = QString()](const QString &uid) mutable {
        if (uid == last) return;
        last = uid;
        if (!uid.isEmpty()) reconcileWater();
    });
    // A change still in its debounce reaches the widgets before the app is
    // suspended in the background.
    QObject::connect(AppLifecycle::instance(), &AppLifecycle::stateChanged, s.watch.context(),
                     [](AppLifecycle::State to) {
                         if (to != AppLifecycle::Paused) return;
                         // Runs a pending debounced sync at once, then blocks until the worker has
                         // finished everything queued.
                         state().watch.flush();
                         finishWrites();
                     });
    // A first sync right after binding, without waiting for a signal.
    _scheduleSync();
}

bool WidgetSync::isBound() { return state().watch.isBound(); }

bool WidgetSync::isSyncScheduled() { return state().watch.isPending(); }

void WidgetSync::_scheduleSync() { state().watch.schedule(); }

QString WidgetSync::_todayStr() { return dayKey(Clock::today()); }

bool WidgetSync::_mapsEqual(const QVariantMap &a, const QVariantMap &b)
{
    // Two maps are equal only with the same keys and equal values; differing sizes end the check
    // early.
    if (a.size() != b.size()) return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto other = b.constFind(it.key());
        if (other == b.cend() || *other != it.value()) return false;
    }
    return true;
}

WidgetSync::TodaysWorkout WidgetSync::workoutFrom(const std::optional<PlanDay> &planDay,
                                                  const std::optional<WeekTemplate> &entry, bool hasActivePlan,
                                                  bool isArabic)
{
    TodaysWorkout w;
    // A plan day wins over a week template; with neither, an active plan means rest, and no plan
    // leaves the type empty.
    if (planDay) {
        w.type = planDay->type.isEmpty() ? QStringLiteral("workout") : planDay->type;
        w.title = planDay->titleFor(isArabic);
        w.exerciseCount = int(planDay->exercises.size());
    } else if (entry) {
        w.type = QStringLiteral("workout");
        w.title = entry->title.isEmpty() ? entry->dayName([](const QString &key) { return AppTranslations::tr(key); })
                                         : entry->title;
        w.exerciseCount = int(entry->items.size());
    } else if (hasActivePlan) {
        w.type = QStringLiteral("rest");
    }
    return w;
}

WidgetSync::TodaysWorkout WidgetSync::_todaysWorkout(bool isArabic, const QString &today)
{
    WorkoutPlansController *plans = state().plans;
    if (!plans) return {};
    return workoutFrom(plans->planDay(today), plans->getTodaysWorkout(), plans->hasActivePlan(), isArabic);
}

std::optional<QVariantMap> WidgetSync::_buildSnapshot(const QString &today, const std::optional<UserModel> &profile)
{
    MealsController *meals = state().meals;
    if (!meals) return std::nullopt;
    // The widgets are fed once the whole history is in.
    const int streak = meals->streakCalc();
    // Nothing is written while the history is still loading, so the widgets never show a partial
    // streak.
    if (streak == MealsController::kStreakUnknown) return std::nullopt;
    const UserModel goals = profile.value_or(UserModel());
    const QVariantMap macros = meals->getTotalDailyMacros(today);
    HealthService *health = state().health;
    const QString lang = languageCode();
    const TodaysWorkout workout = _todaysWorkout(lang == QLatin1String("ar"), today);
    const auto integer = [](qint64 v) { return QVariant(v); };
    // Without a profile fixed goals are used (2000 kcal, 150 g protein, 2500 ml water, 10000
    // steps); counts are stored as 64-bit integers.
    return QVariantMap{
        {QStringLiteral("calorieGoal"), integer(profile ? goals.dailyCalories : 2000)},
        {QStringLiteral("caloriesConsumed"), integer(mealfigures::whole(meals->getTotalDailyCalories(today)))},
        {QStringLiteral("proteinGoal"), integer(profile ? goals.dailyProtein : 150)},
        {QStringLiteral("carbsGoal"), integer(profile ? goals.dailyCarbs : 200)},
        {QStringLiteral("fatGoal"), integer(profile ? goals.dailyFat : 65)},
        {QStringLiteral("protein"), integer(mealfigures::whole(macros.value(QStringLiteral("protein")).toDouble()))},
        {QStringLiteral("carbs"), integer(mealfigures::whole(macros.value(QStringLiteral("carbs")).toDouble()))},
        {QStringLiteral("fat"), integer(mealfigures::whole(macros.value(QStringLiteral("fat")).toDouble()))},
        {QStringLiteral("steps"), integer(health ? health->getStepsForDateFromCache(today) : 0)},
        {QStringLiteral("stepsGoal"), integer(profile ? goals.dailyStepsGoal : 10000)},
        {QStringLiteral("streak"), integer(streak)},
        {QStringLiteral("waterConsumedMl"), integer(meals->getTotalDailyWater(today))},
        {QStringLiteral("waterGoal"), integer(profile ? goals.dailyWaterGoal : 2500)},
        {QStringLiteral("waterDate"), today},
        {QStringLiteral("workoutType"), workout.type},
        {QStringLiteral("workoutTitle"), workout.title},
        {QStringLiteral("workoutExerciseCount"), integer(workout.exerciseCount)},
        {QStringLiteral("lang"), lang},
    };
}

QCoro::Task<void> WidgetSync::_sync()
{
    State &s = state();
    ++s.syncRequests;
    try {
        const UserController *user = s.user;
        const std::optional<QVariantMap> snapshot =
            _buildSnapshot(_todayStr(), user ? user->userModel() : std::optional<UserModel>());
        if (!snapshot) co_return;
        // A write in flight counts as the latest: if snapshot A is being written and a sync builds
        // A again, it is skipped.
        const std::optional<QVariantMap> &last = s.queued ? s.queued : s.lastWritten;
        if (last && _mapsEqual(*last, *snapshot)) co_return;
        if (s.folder.isEmpty()) throw std::runtime_error("The app group is not set");
        // Both are taken before the await so the completion can tell whether the tests reset or a
        // newer write was queued meanwhile.
        const quint64 epoch = s.epoch, ticket = ++s.queuedTicket;
        s.queued = snapshot;
        ++s.writing;
        auto job = onWorker([folder = s.folder, values = *snapshot] { return publish(folder, values); });
        const Published done = co_await job;
        // After a reset the result and the writing count belong to the old state and are left
        // alone.
        if (s.epoch != epoch) co_return; // the tests started over meanwhile
        --s.writing;
        if (done.stored) s.lastWritten = snapshot;
        // A failed write is tried again by the next publish, though its figures are the same.
        if (s.queuedTicket == ticket) s.queued.reset();
        // Reloads done before a failure are still announced, then the error is logged.
        for (const auto &[kind, number] : done.reloads) WidgetReload::announce(kind, number);
        if (done.error) throw std::runtime_error(done.error);
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("WidgetSync.sync error: ") + errorText(e);
    }
    co_return;
}

QCoro::Task<void> WidgetSync::reconcileWater()
{
    State &s = state();
    if (!s.importDone) s.importDone = std::make_unique<WidgetSyncImportDone>();
    // The caller returns when the running import's loop ends, which includes the extra pass run
    // for it.
    if (s.importing) {
        s.importAgain = true;
        // Woken once: the next import's signal may be queued before this one is.
        NextSignal finished(s.importDone.get(), &WidgetSyncImportDone::finished);
        co_await finished;
        co_return;
    }
    s.importing = true;
    // Repeats while requests arrived during a pass, so an entry the widgets add mid-import is
    // still read.
    do {
        s.importAgain = false;
        auto once = _reconcileOnce();
        co_await once;
    } while (s.importAgain);
    s.importing = false;
    emit s.importDone->finished();
}

QCoro::Task<void> WidgetSync::_reconcileOnce()
{
    // Held as a QPointer and checked again after each await, since the controller may be destroyed
    // while waiting.
    QPointer<MealsController> meals = state().meals;
    if (!meals) co_return;
    const QString uid = Session::currentUid();
    if (uid.isEmpty()) co_return; // kept for the next sign-in
    try {
        const QString folder = state().folder;
        if (folder.isEmpty()) throw std::runtime_error("The app group is not set");
        auto reading = onWorker([folder] { return AppGroupStore(folder).text(QString::fromLatin1(WaterQueue::key)); });
        const std::optional<QString> text = co_await reading;
        // A missing or empty queue means there is nothing to import.
        if (!text || text->isEmpty()) co_return;
        QString error;
        const std::optional<QJsonArray> taken = WaterQueue::parse(*text, &error);
        if (!error.isEmpty()) throw std::runtime_error(error.toStdString());
        if (!taken || taken->isEmpty()) co_return;

        const QString today = _todayStr();
        QJsonArray done; // imported or dropped: leaves the queue
        for (const QJsonValue &element : *taken) {
            // An entry judged bad against today's date is dropped from the queue instead of being
            // retried.
            const WaterQueue::Entry entry = WaterQueue::judge(element, today);
            if (!entry.dropped.isEmpty()) {
                qCWarning(lcSync).noquote() << QStringLiteral("WidgetSync.reconcileWater dropped an entry: ") + entry.dropped;
                done.append(element);
                continue;
            }
            // If the controller is gone mid-loop the queue is left untouched and the entries
            // imported so far are found and removed by the next import.
            if (!meals) co_return;
            // The id is built only from the entry's own fields, so the same entry always gets the
            // same id: uid "u1", ts 5, day "d", amount 250 gives "widget_u1_5_d_250".
            const QString documentId =
                QStringLiteral("widget_%1_%2_%3_%4").arg(uid).arg(entry.ts).arg(entry.day).arg(entry.amount);
            try {
                // A failed add leaves only this entry queued; the loop goes on with the rest.
                auto adding = meals->addWaterOnce(entry.amount, entry.day, documentId);
                co_await adding;
                done.append(element);
            } catch (const std::exception &) {
                // Stays queued for the next import.
            }
        }

        // The app ended meanwhile (its data folder may be gone): the next
        // import finds what was logged and removes it then.
        if (!meals) co_return;
        // The queue as it is now, less exactly the entries handled above.
        auto removing = onWorker([folder, done] {
            AppGroupStore store(folder);
            return WaterQueue::remove(store, done);
        });
        const WaterQueue::Removal removal = co_await removing;
        // Both failure outcomes become exceptions, which are logged below without a sync.
        switch (removal) {
        case WaterQueue::Removal::Done: break;
        case WaterQueue::Removal::Unreadable: throw std::runtime_error("The queue changed into something unreadable");
        case WaterQueue::Removal::NotWritten: throw std::runtime_error("The app-group store could not be written");
        }
        // Syncs after the import so the new water totals reach the widgets.
        auto sync = _sync();
        co_await sync;
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("WidgetSync.reconcileWater error: ") + errorText(e);
    }
}

int WidgetSync::syncRequests() { return state().syncRequests; }

// Blocks the calling thread until the worker queue is empty.
void WidgetSync::finishWrites() { state().files.waitForDone(); }

bool WidgetSync::isWriting() { return state().writing > 0; }

void WidgetSync::resetForTests()
{
    State &s = state();
    // The order matters: the debounce is stopped, pending writes finish in the old folder, then
    // the epoch moves so any awaiting _sync drops its result.
    s.watch.reset();
    // Nothing of the last test's writes lands in the next one's folder.
    finishWrites();
    ++s.epoch;
    s.writing = 0;
    s.queued.reset();
    s.lastWritten.reset();
    s.folder.clear();
    use({});
}

#include "WidgetSync.moc"
