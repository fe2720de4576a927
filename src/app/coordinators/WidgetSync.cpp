#include "coordinators/WidgetSync.h"

#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/AppLifecycle.h"
#include "facility/Clock.h"
#include "facility/Config.h"
#include "facility/DataDir.h"
#include "facility/LogCategories.h"
#include "services/HealthService.h"
#include "store/AppGroupStore.h"
#include "store/WaterQueue.h"
#include "store/WidgetReload.h"
#include "translations/AppTranslations.h"
#include "utils/DayKey.h"
#include "utils/ErrorText.h"
#include "utils/FeedWatch.h"
#include "utils/Session.h"

#include <QCoroSignal>
#include <QJsonArray>
#include <QPointer>

#include <cmath>
#include <memory>
#include <stdexcept>

// Wakes the callers that wait for a running water import.
class WidgetSyncImportDone : public QObject {
    Q_OBJECT
signals:
    void finished();
};

namespace {
struct State {
    QString folder;
    QPointer<MealsController> meals;
    QPointer<UserController> user;
    QPointer<WorkoutPlansController> plans;
    QPointer<LanguageController> language;
    QPointer<HealthService> health;
    FeedWatch watch;
    std::optional<QVariantMap> lastWritten;
    int syncRequests = 0;
    bool importing = false;
    bool importAgain = false;
    std::unique_ptr<WidgetSyncImportDone> importDone;
};
State &state()
{
    static State s;
    return s;
}

qint64 rounded(double v) { return std::isfinite(v) ? std::llround(v) : 0; }

QString languageCode()
{
    const LanguageController *language = state().language;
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
    if (!sources.meals || !sources.user) return;
    // A second start in the same process reads its own controllers.
    use(sources);
    if (s.watch.isBound()) return;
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
                         if (to == AppLifecycle::Paused) state().watch.flush();
                     });
    _scheduleSync();
}

bool WidgetSync::isBound() { return state().watch.isBound(); }

bool WidgetSync::isSyncScheduled() { return state().watch.isPending(); }

void WidgetSync::_scheduleSync() { state().watch.schedule(); }

QString WidgetSync::_todayStr() { return dayKey(Clock::today()); }

bool WidgetSync::_mapsEqual(const QVariantMap &a, const QVariantMap &b)
{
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
    if (streak == MealsController::kStreakUnknown) return std::nullopt;
    const UserModel goals = profile.value_or(UserModel());
    const QVariantMap macros = meals->getTotalDailyMacros(today);
    HealthService *health = state().health;
    const QString lang = languageCode();
    const TodaysWorkout workout = _todaysWorkout(lang == QLatin1String("ar"), today);
    const auto integer = [](qint64 v) { return QVariant(v); };
    return QVariantMap{
        {QStringLiteral("calorieGoal"), integer(profile ? goals.dailyCalories : 2000)},
        {QStringLiteral("caloriesConsumed"), integer(rounded(meals->getTotalDailyCalories(today)))},
        {QStringLiteral("proteinGoal"), integer(profile ? goals.dailyProtein : 150)},
        {QStringLiteral("carbsGoal"), integer(profile ? goals.dailyCarbs : 200)},
        {QStringLiteral("fatGoal"), integer(profile ? goals.dailyFat : 65)},
        {QStringLiteral("protein"), integer(rounded(macros.value(QStringLiteral("protein")).toDouble()))},
        {QStringLiteral("carbs"), integer(rounded(macros.value(QStringLiteral("carbs")).toDouble()))},
        {QStringLiteral("fat"), integer(rounded(macros.value(QStringLiteral("fat")).toDouble()))},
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
        if (s.lastWritten && _mapsEqual(*s.lastWritten, *snapshot)) co_return;
        if (s.folder.isEmpty()) throw std::runtime_error("The app group is not set");
        if (!AppGroupStore(s.folder).set(*snapshot)) throw std::runtime_error("The app-group store could not be written");
        s.lastWritten = snapshot;
        for (const QString &kind : WidgetReload::kinds())
            if (!WidgetReload::reload(s.folder, kind)) throw std::runtime_error("The widgets could not be reloaded");
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("WidgetSync.sync error: ") + errorText(e);
    }
    co_return;
}

QCoro::Task<void> WidgetSync::reconcileWater()
{
    State &s = state();
    if (!s.importDone) s.importDone = std::make_unique<WidgetSyncImportDone>();
    if (s.importing) {
        s.importAgain = true;
        WidgetSyncImportDone *done = s.importDone.get();
        auto finished = qCoro(done, &WidgetSyncImportDone::finished);
        co_await finished;
        co_return;
    }
    s.importing = true;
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
    QPointer<MealsController> meals = state().meals;
    if (!meals) co_return;
    const QString uid = Session::currentUid();
    if (uid.isEmpty()) co_return; // kept for the next sign-in
    try {
        if (state().folder.isEmpty()) throw std::runtime_error("The app group is not set");
        AppGroupStore store(state().folder);
        const std::optional<QString> text = store.text(QString::fromLatin1(WaterQueue::key));
        if (!text || text->isEmpty()) co_return;
        QString error;
        const std::optional<QJsonArray> taken = WaterQueue::parse(*text, &error);
        if (!error.isEmpty()) throw std::runtime_error(error.toStdString());
        if (!taken || taken->isEmpty()) co_return;

        const QString today = _todayStr();
        QJsonArray done; // imported or dropped: leaves the queue
        for (const QJsonValue &element : *taken) {
            const WaterQueue::Entry entry = WaterQueue::judge(element, today);
            if (!entry.dropped.isEmpty()) {
                qCWarning(lcSync).noquote() << QStringLiteral("WidgetSync.reconcileWater dropped an entry: ") + entry.dropped;
                done.append(element);
                continue;
            }
            if (!meals) co_return;
            const QString documentId =
                QStringLiteral("widget_%1_%2_%3_%4").arg(uid).arg(entry.ts).arg(entry.day).arg(entry.amount);
            try {
                auto adding = meals->addWaterOnce(entry.amount, entry.day, documentId);
                co_await adding;
                done.append(element);
            } catch (const std::exception &) {
                // Stays queued for the next import.
            }
        }

        // The queue as it is now, less exactly the entries handled above.
        switch (WaterQueue::remove(store, done)) {
        case WaterQueue::Removal::Done: break;
        case WaterQueue::Removal::Unreadable: throw std::runtime_error("The queue changed into something unreadable");
        case WaterQueue::Removal::NotWritten: throw std::runtime_error("The app-group store could not be written");
        }
        auto sync = _sync();
        co_await sync;
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("WidgetSync.reconcileWater error: ") + errorText(e);
    }
}

int WidgetSync::syncRequests() { return state().syncRequests; }

void WidgetSync::resetForTests()
{
    State &s = state();
    s.watch.reset();
    s.lastWritten.reset();
    s.folder.clear();
    use({});
}

#include "WidgetSync.moc"
