#include "services/HealthService.h"

#include "cloud/Database.h"
#include "device/UrlOpener.h"
#include "facility/AppLifecycle.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "health/FileHealthSource.h"
#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"
#include "utils/Bounded.h"
#include "utils/CloudAccess.h"
#include "utils/Console.h"
#include "utils/DayKey.h"
#include "utils/ErrorText.h"

#include <QPointer>
#include <QSet>

#include <QCoroTimer>

#include <chrono>
#include <vector>
#include <cmath>

using health::DataType;

namespace {

QString yesNo(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

QList<DataType> allTypes() { return QList<DataType>(std::begin(health::kAllTypes), std::end(health::kAllTypes)); }

QVariantMap authorizationResult(bool success, bool shouldOpenSettings, const QString &message)
{
    return {{QStringLiteral("success"), success},
            {QStringLiteral("shouldOpenSettings"), shouldOpenSettings},
            {QStringLiteral("message"), message}};
}

// The platform's workout kinds, lower case without separators, and the
// translation key of each. A row whose key is not the kind in camel case
// names it; the others are made from the kind's words.
struct SportRow {
    const char *kind;
    const char *key;
};
constexpr SportRow kSports[] = {
    {"archery", "archery"},
    {"bowling", "bowling"},
    {"fencing", "fencing"},
    {"gymnastics", "gymnastics"},
    {"trackandfield", "trackAndField"},
    {"americanfootball", "americanFootball"},
    {"australianfootball", "australianFootball"},
    {"baseball", "baseball"},
    {"basketball", "basketball"},
    {"cricket", "cricket"},
    {"discsports", "discSports"},
    {"handball", "handball"},
    {"hockey", "hockey"},
    {"lacrosse", "lacrosse"},
    {"rugby", "rugby"},
    {"soccer", "soccer"},
    {"softball", "softball"},
    {"volleyball", "volleyball"},
    {"preparationandrecovery", "warmupRecovery"},
    {"flexibility", "flexibility"},
    {"cooldown", "cooldown"},
    {"walking", "walking"},
    {"running", "running"},
    {"wheelchairwalkpace", "wheelchairWalk"},
    {"wheelchairrunpace", "wheelchairRun"},
    {"cycling", "cycling"},
    {"handcycling", "handCycling"},
    {"coretraining", "coreTraining"},
    {"elliptical", "elliptical"},
    {"functionalstrengthtraining", "functionalStrength"},
    {"traditionalstrengthtraining", "traditionalStrength"},
    {"crosstraining", "crossTraining"},
    {"mixedcardio", "mixedCardio"},
    {"highintensityintervaltraining", "highIntensity"},
    {"jumprope", "jumpRope"},
    {"stairclimbing", "stairClimbing"},
    {"stairs", "stairs"},
    {"steptraining", "stepTraining"},
    {"fitnessgaming", "fitnessGaming"},
    {"barre", "barre"},
    {"cardiodance", "cardDance"},
    {"socialdance", "socialDance"},
    {"yoga", "yoga"},
    {"mindandbody", "mindAndBody"},
    {"pilates", "pilates"},
    {"badminton", "badminton"},
    {"pickleball", "pickleball"},
    {"racquetball", "racquetball"},
    {"squash", "squash"},
    {"tabletennis", "tableTennis"},
    {"tennis", "tennis"},
    {"climbing", "climbing"},
    {"equestriansports", "equestrianSports"},
    {"fishing", "fishing"},
    {"golf", "golf"},
    {"hiking", "hiking"},
    {"hunting", "hunting"},
    {"play", "play"},
    {"crosscountryskiing", "crossCountrySkiing"},
    {"curling", "curling"},
    {"downhillskiing", "downhillSkiing"},
    {"snowsports", "snowSports"},
    {"snowboarding", "snowboarding"},
    {"skatingsports", "skatingSports"},
    {"paddlesports", "paddleSports"},
    {"rowing", "rowing"},
    {"sailing", "sailing"},
    {"surfingsports", "surfingSports"},
    {"swimming", "swimming"},
    {"waterfitness", "waterExercise"},
    {"waterpolo", "waterPolo"},
    {"watersports", "waterSports"},
    {"boxing", "boxing"},
    {"kickboxing", "kickboxing"},
    {"martialarts", "martialArts"},
    {"taichi", "taiChi"},
    {"wrestling", "wrestling"},
    {"swimbikerun", "swimBikeRun"},
    {"transition", "transition"},
    {"other", "workout"},
};
static_assert(std::size(kSports) == 80);

const QHash<QString, QString> &sportKeys()
{
    static const QHash<QString, QString> keys = [] {
        QHash<QString, QString> h;
        for (const SportRow &r : kSports)
            h.insert(QString::fromLatin1(r.kind), QStringLiteral("health.sport.") + QString::fromLatin1(r.key));
        return h;
    }();
    return keys;
}

} // namespace

HealthService::HealthService(QObject *parent)
    : HealthService(std::make_shared<FileHealthSource>(DataDir::file(QStringLiteral("health.json"))), parent)
{
}

HealthService::HealthService(std::shared_ptr<health::HealthSource> source, QObject *parent)
    : QObject(parent), m_source(std::move(source))
{
}

HealthService::~HealthService() = default;

// ---------------------------------------------------------------- state

void HealthService::setFlags(const std::array<bool, 6> &flags)
{
    if (flags == m_flags) return;
    m_flags = flags;
    emit permissionChanged();
}

void HealthService::setAuthorized(bool authorized)
{
    if (authorized == m_authorized) return;
    m_authorized = authorized;
    emit permissionChanged();
}

void HealthService::_resetAllPermissions()
{
    setFlags({});
    setAuthorized(false);
}

void HealthService::cacheSteps(const QString &key, int steps)
{
    const auto it = m_dailySteps.constFind(key);
    if (it != m_dailySteps.cend() && *it == steps) return;
    m_dailySteps.insert(key, steps);
    emit dailyStepsChanged();
}

QVariantMap HealthService::dailyStepsValue() const
{
    QVariantMap out;
    for (auto it = m_dailySteps.cbegin(); it != m_dailySteps.cend(); ++it) out.insert(it.key(), it.value());
    return out;
}

// The archive belongs to the profile the user controller holds, if any.
QString HealthService::userId() const { return m_userId; }

void HealthService::setUserId(const QString &uid) { m_userId = uid; }

// ---------------------------------------------------------------- start-up and access

QCoro::Task<void> HealthService::init()
{
    QPointer<HealthService> self(this);
    const auto source = m_source;
    try {
        print(QStringLiteral("Configuring Health service..."));
        auto configure = source->configure();
        co_await configure;
        if (!self) co_return;
        print(QStringLiteral("Health service configured successfully"));
        m_available = true;
        emit availabilityChanged();
        _setupAppLifecycleListener();
    } catch (const std::exception &e) {
        print(QStringLiteral("Health service initialization error: ") + errorText(e));
        co_return;
    }
    try {
        auto probe = within(source->hasPermission(DataType::Steps), m_waits.quickProbeMs);
        const std::optional<std::optional<bool>> answer = co_await probe;
        if (!self) co_return;
        std::array<bool, 6> flags = m_flags;
        if (answer && answer->value_or(false)) {
            print(QStringLiteral("Quick permission check: User has steps permission"));
            flags[int(DataType::Steps)] = true;
            setFlags(flags);
            setAuthorized(true);
        } else {
            print(QStringLiteral("Quick permission check: No steps permission"));
            flags[int(DataType::Steps)] = false;
            setFlags(flags);
        }
    } catch (const std::exception &e) {
        print(QStringLiteral("Error in quick permission check: ") + errorText(e));
        if (!self) co_return;
        std::array<bool, 6> flags = m_flags;
        flags[int(DataType::Steps)] = false;
        setFlags(flags);
    }
    _initializePermissionsInBackground();
}

void HealthService::_setupAppLifecycleListener()
{
    if (m_lifecycleObserved) return;
    m_lifecycleObserved = true;
    connect(AppLifecycle::instance(), &AppLifecycle::resumed, this, [this] {
        print(QStringLiteral("App resumed - checking permissions"));
        checkGranularPermissions();
    });
}

QCoro::Task<void> HealthService::_initializePermissionsInBackground()
{
    QPointer<HealthService> self(this);
    try {
        print(QStringLiteral("Checking all Health permissions in background..."));
        // Like a request, the start decides after the data-read probe when
        // the platform does not tell read access.
        auto check = _checkGranular(true);
        co_await check;
        if (!self) co_return;
        _startHistoricalSyncWhenReady();
        if (m_authorized) {
            print(QStringLiteral("Health permissions confirmed, updating data..."));
            auto update = updateHealthData();
            co_await update;
        } else {
            print(QStringLiteral("No Health permissions found during initial check (data fetch may find them later)"));
        }
    } catch (const std::exception &e) {
        print(QStringLiteral("Error in background permission check: ") + errorText(e));
    }
}

QCoro::Task<void> HealthService::checkGranularPermissions()
{
    auto check = _checkGranular(false);
    co_await check;
}

// With no type answered yes while some were not told (the phones never tell
// read access), the data-read probe decides; until it answers, the flags
// and isAuthorized stay as they were, so a return to the front does not
// take access away for a moment. A request waits for the probe (bounded).
QCoro::Task<void> HealthService::_checkGranular(bool waitForProbe)
{
    if (!m_available) co_return;
    QPointer<HealthService> self(this);
    const auto source = m_source;
    try {
        print(QStringLiteral("Checking granular permissions in parallel..."));
        std::vector<QCoro::Task<std::optional<bool>>> questions;
        for (DataType t : health::kAllTypes) questions.push_back(source->hasPermission(t));
        std::array<std::optional<bool>, 6> answers;
        for (int i = 0; i < 6; ++i) answers[i] = co_await questions[i];
        if (!self) co_return;

        std::array<bool, 6> flags{};
        bool any = false;
        QList<DataType> untold;
        for (int i = 0; i < 6; ++i) {
            flags[i] = answers[i].value_or(false);
            any = any || flags[i];
            if (!answers[i]) untold.append(health::kAllTypes[i]);
        }
        if (any) print(QStringLiteral("✅ At least one permission found - setting isAuthorized = true"));
        print(QStringLiteral("Parallel permission check results:"));
        static const char *const labels[] = {"  Steps: ",    "  Workouts: ",        "  Active Energy: ",
                                             "  Distance: ", "  Flights Climbed: ", "  Heart Rate: "};
        for (int i = 0; i < 6; ++i) print(QString::fromLatin1(labels[i]) + yesNo(flags[i]));
        if (!any && !untold.isEmpty()) {
            print(QStringLiteral("All permission checks returned false, trying data fetch approach in background..."));
            auto probe = _checkPermissionsByDataFetch(untold);
            if (waitForProbe) {
                auto answered = within(std::move(probe), m_waits.probeAnswerMs);
                co_await answered;
                if (!self) co_return;
            }
        } else {
            setFlags(flags);
            setAuthorized(any);
        }
        print(QStringLiteral("Final Permission Status:"));
        print(QStringLiteral("  Overall Authorized: ") + yesNo(m_authorized));
    } catch (const std::exception &e) {
        print(QStringLiteral("Error checking granular permissions: ") + errorText(e));
        if (self) _resetAllPermissions();
    }
}

// A read that completes without an error counts as access to that type,
// whatever it returns. Only the types the platform did not answer are tried.
QCoro::Task<void> HealthService::_checkPermissionsByDataFetch(QList<DataType> types)
{
    QPointer<HealthService> self(this);
    const auto source = m_source;
    std::array<bool, 6> found{};
    try {
        print(QStringLiteral("Checking permissions by attempting data fetch..."));
        const QDateTime now = Clock::now();
        const QDateTime from = now.addSecs(-86400);
        if (types.contains(DataType::Steps)) {
            try {
                auto read = source->totalSteps(from, now);
                const std::optional<int> total = co_await read;
                found[int(DataType::Steps)] = true;
                print(QStringLiteral("✅ Steps permission: true (API access successful, got ")
                      + QString::number(total.value_or(0)) + QStringLiteral(" steps)"));
            } catch (const std::exception &e) {
                print(QStringLiteral("❌ Steps data fetch failed: ") + errorText(e));
            }
            if (!self) co_return;
        }
        const struct {
            DataType type;
            const char *line;
        } others[] = {
            {DataType::ActiveEnergy, "Active Energy permission: true (API access successful)"},
            {DataType::Distance, "Distance permission: true (API access successful)"},
            {DataType::FlightsClimbed, "Flights Climbed permission: true (API access successful)"},
            {DataType::HeartRate, "Heart Rate permission: true (API access successful)"},
        };
        for (const auto &o : others) {
            if (!types.contains(o.type)) continue;
            try {
                auto read = source->samples(o.type, from, now);
                co_await read;
                found[int(o.type)] = true;
                print(QString::fromUtf8(o.line));
            } catch (const std::exception &e) {
                print(QStringLiteral("❌ Data fetch failed for ") + health::typeName(o.type) + QStringLiteral(": ")
                      + errorText(e));
            }
            if (!self) co_return;
        }
        if (types.contains(DataType::Workouts)) {
            try {
                auto read = source->samples(DataType::Workouts, from, now);
                const QList<health::Sample> workouts = co_await read;
                found[int(DataType::Workouts)] = true;
                print(QStringLiteral("✅ Workout permission: true (API access successful, got ")
                      + QString::number(workouts.size()) + QStringLiteral(" workouts)"));
            } catch (const std::exception &e) {
                print(QStringLiteral("❌ Workout data fetch failed: ") + errorText(e));
            }
            if (!self) co_return;
        }
    } catch (const std::exception &e) {
        print(QStringLiteral("Error in data fetch permission check: ") + errorText(e));
        if (!self) co_return;
    }
    setFlags(found);
    setAuthorized(std::find(found.begin(), found.end(), true) != found.end());
}

QCoro::Task<QVariantMap> HealthService::requestAuthorizationWithContext()
{
    if (!m_available) {
        print(QStringLiteral("Health is not available"));
        co_return authorizationResult(false, false, QStringLiteral("Health is not available on this device"));
    }
    QPointer<HealthService> self(this);
    const auto source = m_source;
    try {
        print(QStringLiteral("Requesting Health authorization..."));
        KeyValueStore *prefs = PreferencesStore::instance();
        const bool attemptedBefore = prefs->value(QStringLiteral("health_auth_attempted"), false).toBool();
        prefs->setValue(QStringLiteral("health_auth_attempted"), true);
        auto request = source->requestAuthorization(allTypes());
        const bool answered = co_await request;
        print(QStringLiteral("Authorization result: ") + yesNo(answered));
        if (!self) co_return authorizationResult(false, false, QString());
        auto check = _checkGranular(true);
        co_await check;
        if (!self) co_return authorizationResult(false, false, QString());
        if (m_authorized) {
            if (!prefs->setValue(QStringLiteral("health_authorized"), true))
                print(QStringLiteral("SharedPreferences error: cannot write ") + prefs->filePath());
            auto update = updateHealthData();
            co_await update;
            co_return authorizationResult(true, false, QStringLiteral("Authorization successful"));
        }
        const bool shouldOpen = attemptedBefore || answered;
        co_return authorizationResult(false, shouldOpen,
                                      shouldOpen ? QStringLiteral("Please enable permissions in Settings > Health > "
                                                                  "Data Access & Devices > Nelvo")
                                                 : QStringLiteral("Health authorization was denied"));
    } catch (const std::exception &e) {
        print(QStringLiteral("Health authorization error: ") + errorText(e));
        co_return authorizationResult(false, false, QStringLiteral("Authorization error: ") + errorText(e));
    }
}

QCoro::Task<bool> HealthService::openHealthSettings()
{
    try {
        for (const char *link : {"app-settings:", "prefs:"}) {
            const QString text = QString::fromLatin1(link);
            try {
                const QUrl url(text);
                if (!UrlOpener::canOpen(url)) continue;
                if (!UrlOpener::open(url)) throw std::runtime_error("the link did not open");
                print(QStringLiteral("Successfully opened Settings with: ") + text);
                co_return true;
            } catch (const std::exception &e) {
                print(QStringLiteral("Failed to open with ") + text + QStringLiteral(": ") + errorText(e));
            }
        }
        print(QStringLiteral("Cannot open Settings app"));
    } catch (const std::exception &e) {
        print(QStringLiteral("Error opening Health settings: ") + errorText(e));
    }
    co_return false;
}

// ---------------------------------------------------------------- steps

QCoro::Task<int> HealthService::getStepsForDate(const QDate &date)
{
    auto steps = getStepsForDate(date.startOfDay(Clock::zone()));
    co_return co_await steps;
}

QCoro::Task<int> HealthService::getStepsForDate(const QDateTime &moment)
{
    QPointer<HealthService> self(this);
    const QDateTime date = moment;
    const QDateTime now = Clock::now();
    const QString key = dayKey(date.toTimeZone(Clock::zone()).date());
    const QString todayKey = dayKey(now.date());
    const QString yesterdayKey = dayKey(now.date().addDays(-1));
    if (date > now) {
        print(QStringLiteral("Date is in the future, returning 0"));
        co_return 0;
    }
    const auto last = m_lastStepsFetch.constFind(key);
    if (last != m_lastStepsFetch.cend()) {
        const qint64 secs = last->secsTo(now);
        if (secs < (key == todayKey ? kTodayThrottleSecs : kOtherDayThrottleSecs)) {
            const int cached = m_dailySteps.value(key, 0);
            print(QStringLiteral("⏱️ Throttled fetch for ") + key + QStringLiteral(" (") + QString::number(secs)
                  + QStringLiteral("s since last fetch), returning cached: ") + QString::number(cached));
            co_return cached;
        }
    }
    if (key == todayKey) {
        print(QStringLiteral("Fetching TODAY's steps from HealthKit (source of truth)..."));
    } else if (key == yesterdayKey) {
        print(QStringLiteral("Fetching YESTERDAY's steps from HealthKit (to ensure complete data)..."));
    } else {
        const QString uid = userId();
        if (!uid.isEmpty()) {
            try {
                auto read = getStepsFromFirestore(uid, key);
                const std::optional<StepsModel> archived = co_await read;
                if (!self) co_return 0;
                if (archived && archived->steps > 0) {
                    print(QStringLiteral("Steps loaded from Firestore archive for ") + key + QStringLiteral(": ")
                          + QString::number(archived->steps));
                    cacheSteps(key, archived->steps);
                    m_lastStepsFetch.insert(key, Clock::now());
                    co_return archived->steps;
                }
                if (archived && archived->steps == 0) {
                    print(QStringLiteral("Found cached 0 steps for ") + key
                          + QStringLiteral(", refetching from HealthKit to verify..."));
                    m_lastStepsFetch.insert(key, Clock::now());
                    auto fetch = _fetchStepsFromHealthKit(date, key);
                    co_return co_await fetch;
                }
            } catch (const std::exception &e) {
                print(QStringLiteral("Error getting steps from Firestore cache: ") + errorText(e));
                if (!self) co_return 0;
            }
        }
        print(QStringLiteral("No cache found for ") + key + QStringLiteral(", fetching from HealthKit..."));
    }
    m_lastStepsFetch.insert(key, Clock::now());
    auto fetch = _fetchStepsFromHealthKit(date, key);
    co_return co_await fetch;
}

QCoro::Task<int> HealthService::_fetchStepsFromHealthKit(QDateTime date, QString key)
{
    if (!m_available || !m_authorized) {
        print(QStringLiteral("Health not available or not authorized for steps"));
        co_return 0;
    }
    QPointer<HealthService> self(this);
    const auto source = m_source;
    try {
        // The whole calendar day, also when the clocks change on it.
        const QTimeZone zone = Clock::zone();
        const QDate day = date.toTimeZone(zone).date();
        auto read = source->totalSteps(day.startOfDay(zone), day.addDays(1).startOfDay(zone));
        const std::optional<int> total = co_await read;
        if (!self) co_return total.value_or(0);
        cacheSteps(key, total.value_or(0));
        const QString uid = userId();
        if (!uid.isEmpty() && total) {
            StepsModel model;
            model.id = uid + QLatin1Char('_') + key;
            model.userId = uid;
            model.date = key;
            model.steps = *total;
            model.timestamp = date;
            model.source = QStringLiteral("apple_health");
            try {
                auto save = saveStepsToFirestore(model);
                co_await save;
            } catch (const std::exception &e) {
                print(QStringLiteral("Error saving steps to Firestore: ") + errorText(e));
            }
        }
        co_return total.value_or(0);
    } catch (const std::exception &e) {
        print(QStringLiteral("Error fetching steps from HealthKit: ") + errorText(e));
        co_return 0;
    }
}

QCoro::Task<std::optional<StepsModel>> HealthService::getStepsFromFirestore(QString userId, QString dayKey)
{
    try {
        auto read = database()->doc(QStringLiteral("steps/") + userId + QLatin1Char('_') + dayKey).get();
        const cloud::DocumentSnapshot snap = co_await read;
        if (!snap.exists()) co_return std::nullopt;
        co_return StepsModel::fromFirestore(snap.id(), snap.data());
    } catch (const std::exception &e) {
        print(QStringLiteral("Error getting steps from Firestore: ") + errorText(e));
        co_return std::nullopt;
    }
}

QCoro::Task<void> HealthService::saveStepsToFirestore(StepsModel model)
{
    auto write = database()
                     ->doc(QStringLiteral("steps/") + model.userId + QLatin1Char('_') + model.date)
                     .set(model.toFirestore(), cloud::SetOptions::merge());
    co_await write;
    print(QStringLiteral("Steps saved to Firestore: ") + model.date + QStringLiteral(" - ")
          + QString::number(model.steps));
}

QCoro::Task<void> HealthService::updateSteps()
{
    if (!m_authorized) {
        print(QStringLiteral("Steps update skipped - not authorized"));
        co_return;
    }
    QPointer<HealthService> self(this);
    try {
        auto read = within(getStepsForDate(Clock::now()), m_waits.todayStepsMs);
        const std::optional<int> steps = co_await read;
        if (!self) co_return;
        if (!steps) print(QStringLiteral("Steps fetch timed out"));
        print(QStringLiteral("Updated steps for today: ") + QString::number(steps.value_or(0)));
        emit todayStepsUpdated();
    } catch (const std::exception &e) {
        print(QStringLiteral("Error updating steps: ") + errorText(e));
    }
}

// ---------------------------------------------------------------- refresh

QCoro::Task<void> HealthService::updateHealthData()
{
    if (!m_available || !m_authorized) {
        print(QStringLiteral("Health data update skipped - service not available or not authorized"));
        co_return;
    }
    const QDateTime now = Clock::now();
    const bool syncWorkouts = !m_lastWorkoutSync || m_lastWorkoutSync->secsTo(now) > kWorkoutSyncGapSecs;
    print(QStringLiteral("Last workout sync: ")
          + (m_lastWorkoutSync ? m_lastWorkoutSync->toString(Qt::ISODate) : QStringLiteral("never")));
    print(QStringLiteral("Time since last sync: ")
          + (m_lastWorkoutSync ? QString::number(m_lastWorkoutSync->secsTo(now)) + QStringLiteral("s")
                               : QStringLiteral("N/A")));
    print(QStringLiteral("Should sync workouts: ") + yesNo(syncWorkouts));
    QPointer<HealthService> self(this);
    m_updateLock.enqueue([self, syncWorkouts]() -> QCoro::Task<void> {
        if (!self) return []() -> QCoro::Task<void> { co_return; }();
        return self->_refreshTask(syncWorkouts);
    });
}

QCoro::Task<void> HealthService::_refreshTask(bool syncWorkouts)
{
    QPointer<HealthService> self(this);
    try {
        print(QStringLiteral("Starting health data update..."));
        auto steps = updateSteps();
        co_await steps;
        if (!self) co_return;
        if (syncWorkouts && userId().isEmpty()) {
            // The check at start often outruns the profile: an import that
            // cannot store anything must not hold the next one off for a minute.
            print(QStringLiteral("Skipping workout sync - no user profile loaded yet"));
        } else if (syncWorkouts) {
            print(QStringLiteral("Starting workout sync..."));
            auto workouts = _syncWorkouts();
            co_await workouts;
            if (!self) co_return;
            m_lastWorkoutSync = Clock::now();
        } else {
            print(QStringLiteral("Skipping workout sync - last sync was too recent"));
        }
    } catch (const std::exception &e) {
        print(QStringLiteral("Error during health data update: ") + errorText(e));
    }
}

// ---------------------------------------------------------------- workouts

QString HealthService::sportKey(const QString &kind)
{
    return sportKeys().value(kind.toLower(), QStringLiteral("health.sport.workout"));
}

QString HealthService::_mapWorkoutType(const QString &kind)
{
    print(QStringLiteral("Mapping workout type: ") + kind);
    if (!sportKeys().contains(kind.toLower())) print(QStringLiteral("Unknown workout type: ") + kind);
    return AppTranslations::tr(sportKey(kind));
}

QString HealthService::workoutCategory(const QString &kind)
{
    if (kind.contains(QLatin1String("TraditionalStrengthTraining"))) return QStringLiteral("strength");
    if (kind.contains(QLatin1String("Yoga"))) return QStringLiteral("flexibility");
    return QStringLiteral("cardio");
}

QCoro::Task<void> HealthService::_syncWorkouts()
{
    QPointer<HealthService> self(this);
    const auto source = m_source;
    try {
        const QDateTime end = Clock::now();
        const QDateTime start = end.addSecs(-604800);
        print(QStringLiteral("Fetching workouts between ") + start.toString(Qt::ISODate) + QStringLiteral(" and ")
              + end.toString(Qt::ISODate));
        auto read = within(source->samples(DataType::Workouts, start, end), m_waits.workoutFetchMs);
        const std::optional<QList<health::Sample>> fetched = co_await read;
        if (!self) co_return;
        if (!fetched) print(QStringLiteral("Workout fetch timed out"));
        const QList<health::Sample> workouts = fetched.value_or(QList<health::Sample>());
        print(QStringLiteral("Found ") + QString::number(workouts.size()) + QStringLiteral(" workouts in Health"));

        emit workoutsRead(workouts); // imported by whoever listens
    } catch (const std::exception &e) {
        print(QStringLiteral("Error during workout sync: ") + errorText(e));
    }
}

// ---------------------------------------------------------------- backfill

QCoro::Task<void> HealthService::_startHistoricalSyncWhenReady()
{
    QPointer<HealthService> self(this);
    try {
        print(QStringLiteral("⏳ Waiting for authorization and user ID to start historical sync..."));
        for (int i = 0; i < m_waits.readyPolls; ++i) {
            auto pause = QCoro::sleepFor(std::chrono::milliseconds(m_waits.readyPollMs));
            co_await pause;
            if (!self) co_return;
            const bool report = i % 4 == 0;
            if (!m_authorized) {
                if (report) print(QStringLiteral("⏳ Waiting for Health authorization... (") + QString::number(i) + ')');
                continue;
            }
            const QString uid = userId();
            if (uid.isEmpty()) {
                if (report)
                    print(QStringLiteral("⏳ Authorization OK, waiting for user ID... (") + QString::number(i) + ')');
                continue;
            }
            print(QStringLiteral("✅ Authorization & User ID ready (") + uid
                  + QStringLiteral("), starting historical sync..."));
            ensureHistoricalDataSynced();
            co_return;
        }
        print(QStringLiteral("⚠️ Historical sync skipped: Authorization or User ID not available after 15 seconds"));
        print(QStringLiteral("   isAuthorized: ") + yesNo(m_authorized));
    } catch (const std::exception &e) {
        print(QStringLiteral("❌ Error waiting for prerequisites: ") + errorText(e));
    }
}

QCoro::Task<void> HealthService::ensureHistoricalDataSynced()
{
    if (!m_available || !m_authorized) {
        print(QStringLiteral("⚠️ Historical sync skipped: Health not available or not authorized"));
        co_return;
    }
    const QString uid = userId();
    if (uid.isEmpty()) {
        print(QStringLiteral("⚠️ Historical sync skipped: User ID not available"));
        co_return;
    }
    QPointer<HealthService> self(this);
    try {
        print(QStringLiteral("🔄 Starting smart historical data sync for last 90 days..."));
        print(QStringLiteral("👤 User ID: ") + uid);
        print(QStringLiteral("🔍 Checking Firestore for existing data..."));
        const QDateTime start = Clock::now();
        const QTimeZone zone = Clock::zone();
        QList<QDateTime> dates;
        QStringList keys;
        std::vector<QCoro::Task<std::optional<std::optional<StepsModel>>>> reads;
        for (int i = 0; i < kBackfillDays; ++i) {
            QDateTime date(start.date().addDays(-i), start.time(), zone);
            // The day the clocks go forward may lack that clock time: as far
            // into the day as the clock says, which lands after the jump.
            if (!date.isValid())
                date = start.date().addDays(-i).startOfDay(zone).addMSecs(start.time().msecsSinceStartOfDay());
            dates.append(date);
            keys.append(dayKey(start.date().addDays(-i)));
            reads.push_back(within(getStepsFromFirestore(uid, keys.last()), m_waits.archiveReadMs));
        }
        QList<std::optional<std::optional<StepsModel>>> archived;
        for (auto &read : reads) archived.append(co_await read);
        if (!self) co_return;

        const QString todayKey = dayKey(start.date());
        const QString yesterdayKey = dayKey(start.date().addDays(-1));
        int cached = 0;
        QList<int> missing;
        for (int i = 0; i < kBackfillDays; ++i) {
            if (keys[i] == todayKey || keys[i] == yesterdayKey) {
                print(QStringLiteral("⏭️ Skipping ") + keys[i] + QStringLiteral(" (handled by main logic)"));
                continue;
            }
            const auto &doc = archived[i];
            if (doc && *doc && (*doc)->steps != 0) ++cached;
            else missing.append(i);
        }
        print(QStringLiteral("📊 Sync analysis: ") + QString::number(cached) + QStringLiteral(" days cached, ")
              + QString::number(missing.size()) + QStringLiteral(" days need syncing"));
        if (missing.isEmpty()) {
            print(QStringLiteral("✅ All historical data already synced!"));
            co_return;
        }
        print(QStringLiteral("📥 Fetching ") + QString::number(missing.size())
              + QStringLiteral(" missing days from HealthKit..."));
        std::vector<QCoro::Task<std::optional<int>>> fetches;
        for (int i : missing) fetches.push_back(within(_fetchStepsFromHealthKit(dates[i], keys[i]), m_waits.backfillReadMs));
        qint64 total = 0;
        for (int n = 0; n < int(fetches.size()); ++n) {
            const std::optional<int> steps = co_await fetches[n];
            if (!steps) print(QStringLiteral("⏱️ Timeout fetching ") + keys[missing[n]]);
            total += steps.value_or(0);
        }
        if (!self) co_return;
        print(QStringLiteral("✅ Historical sync complete: ") + QString::number(missing.size())
              + QStringLiteral(" days synced, ") + QString::number(total) + QStringLiteral(" total steps"));
        print(QStringLiteral("📈 Average: ") + QString::number(std::llround(double(total) / missing.size()))
              + QStringLiteral(" steps/day"));
    } catch (const std::exception &e) {
        print(QStringLiteral("❌ Error in historical data sync: ") + errorText(e));
        print(QStringLiteral("Stack trace: ") + QString::fromLatin1(typeid(e).name()));
    }
}
