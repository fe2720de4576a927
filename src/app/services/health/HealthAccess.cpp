// Which data types the app may read: the start-up probe, the check on every
// return to the front, the data-read probe where the platform does not tell,
// and the request the user starts.

#include "services/HealthService.h"
#include "services/health/HealthLines.h"

#include "device/UrlOpener.h"
#include "facility/AppLifecycle.h"
#include "facility/Clock.h"
#include "store/KeyValueStore.h"
#include "utils/Bounded.h"
#include "utils/ErrorText.h"

#include <QPointer>

#include <algorithm>
#include <vector>

using health::DataType;

namespace {

// Copies every type listed in health::kAllTypes into a list, the form the authorization request
// takes, so each request asks for all of them at once.
QList<DataType> allTypes() { return QList<DataType>(std::begin(health::kAllTypes), std::end(health::kAllTypes)); }

// The map returned by the request: whether access was found, whether the caller should send the
// user to the system settings, and a message for the user, which is empty when the service was
// destroyed during the request.
QVariantMap authorizationResult(bool success, bool shouldOpenSettings, const QString &message)
{
    return {{QStringLiteral("success"), success},
            {QStringLiteral("shouldOpenSettings"), shouldOpenSettings},
            {QStringLiteral("message"), message}};
}

} // namespace

// The six flags are indexed by int(DataType); permissionChanged fires only when at least one flag
// really differs, so a check that confirms the current state emits nothing.
void HealthService::setFlags(const std::array<bool, 6> &flags)
{
    if (flags == m_flags) return;
    m_flags = flags;
    emit permissionChanged();
}

// Same rule as setFlags: no signal when the value is unchanged.
void HealthService::setAuthorized(bool authorized)
{
    if (authorized == m_authorized) return;
    m_authorized = authorized;
    emit permissionChanged();
}

// A value-initialized array is all false, so this clears every type and isAuthorized, emitting at
// most two signals, and none if both were already cleared.
void HealthService::_resetAllPermissions()
{
    setFlags({});
    setAuthorized(false);
}

// Run at start, and again while there is no store: one may appear while the
// app runs (the store changes under the app, or the user asks for access).
// The first run that finds it goes on as a start with the store would.
QCoro::Task<void> HealthService::init()
{
    // Once the store is configured, every later call ends here, so the request path and the
    // store-change handler can call init as often as they like.
    if (m_available) co_return;
    // The service may be destroyed while a co_await is suspended; self is null then, and each
    // resumption checks it before touching members.
    QPointer<HealthService> self(this);
    // Read once, so every await in this run talks to the same source.
    const auto source = m_source;
    try {
        qCInfo(lcHealth).noquote() << QStringLiteral("Configuring Health service...");
        auto configure = source->configure();
        co_await configure;
        // Two runs can overlap, because a request and a store change both call init; the one that
        // resumes second stops here, so availability is announced and the rest runs only once.
        if (!self || m_available) co_return;
        qCInfo(lcHealth).noquote() << QStringLiteral("Health service configured successfully");
        m_available = true;
        emit availabilityChanged();
        _setupAppLifecycleListener();
    } catch (const std::exception &e) {
        // A failed configure leaves m_available false, so the next call to init tries again.
        qCWarning(lcHealth).noquote() << QStringLiteral("Health service initialization error: ") + errorText(e);
        co_return;
    }
    try {
        // The outer optional is empty when quickProbeMs runs out, and the inner one when the
        // platform does not say; only an explicit yes counts.
        auto probe = within(source->hasPermission(DataType::Steps), m_waits.quickProbeMs);
        const std::optional<std::optional<bool>> answer = co_await probe;
        if (!self) co_return;
        std::array<bool, 6> flags = m_flags;
        // A yes sets the Steps flag and isAuthorized at once; a no, an untold answer or a timeout
        // clears only the Steps flag and leaves isAuthorized as it was, for the full check to
        // decide.
        if (answer && answer->value_or(false)) {
            qCInfo(lcHealth).noquote() << QStringLiteral("Quick permission check: User has steps permission");
            flags[int(DataType::Steps)] = true;
            setFlags(flags);
            setAuthorized(true);
        } else {
            qCInfo(lcHealth).noquote() << QStringLiteral("Quick permission check: No steps permission");
            flags[int(DataType::Steps)] = false;
            setFlags(flags);
        }
    } catch (const std::exception &e) {
        // A failing probe is treated like a no for Steps and does not stop the full check below.
        qCWarning(lcHealth).noquote() << QStringLiteral("Error in quick permission check: ") + errorText(e);
        if (!self) co_return;
        std::array<bool, 6> flags = m_flags;
        flags[int(DataType::Steps)] = false;
        setFlags(flags);
    }
    // Started without awaiting, so init returns while all six types are checked and the backfill
    // and first refresh follow.
    _initializePermissionsInBackground();
}

void HealthService::_setupAppLifecycleListener()
{
    // The flag keeps the resume handler to one connection; the service is the context object, so
    // the connection ends with it.
    if (m_lifecycleObserved) return;
    m_lifecycleObserved = true;
    connect(AppLifecycle::instance(), &AppLifecycle::resumed, this, [this] {
        qCInfo(lcHealth).noquote() << QStringLiteral("App resumed - checking permissions");
        // This path does not wait for the data-read probe, so the flags change only when the probe
        // finishes.
        checkGranularPermissions();
    });
}

// Because the full check here waits for the data-read probe, isAuthorized is settled before the
// refresh below is chosen.
QCoro::Task<void> HealthService::_initializePermissionsInBackground()
{
    QPointer<HealthService> self(this);
    try {
        qCInfo(lcHealth).noquote() << QStringLiteral("Checking all Health permissions in background...");
        // Like a request, the start decides after the data-read probe when
        // the platform does not tell read access.
        auto check = _checkGranular(true);
        co_await check;
        if (!self) co_return;
        // Not awaited: it polls on its own until authorization and a user ID exist, so the first
        // refresh is not held up while the profile loads.
        _startHistoricalSyncWhenReady();
        if (m_authorized) {
            qCInfo(lcHealth).noquote() << QStringLiteral("Health permissions confirmed, updating data...");
            auto update = updateHealthData();
            co_await update;
        } else {
            qCInfo(lcHealth).noquote() << QStringLiteral(
                "No Health permissions found during initial check (data fetch may find them later)");
        }
    } catch (const std::exception &e) {
        qCWarning(lcHealth).noquote() << QStringLiteral("Error in background permission check: ") + errorText(e);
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
    // Without a configured store there is nothing to ask, and the flags stay as they are.
    if (!m_available) co_return;
    QPointer<HealthService> self(this);
    const auto source = m_source;
    try {
        qCInfo(lcHealth).noquote() << QStringLiteral("Checking granular permissions in parallel...");
        // All six questions are created before the first await so they can run side by side, then
        // awaited in the order of health::kAllTypes, so answers[i] belongs to kAllTypes[i], the
        // same index the flags use.
        std::vector<QCoro::Task<std::optional<bool>>> questions;
        for (DataType t : health::kAllTypes) questions.push_back(source->hasPermission(t));
        std::array<std::optional<bool>, 6> answers;
        for (int i = 0; i < 6; ++i) answers[i] = co_await questions[i];
        if (!self) co_return;

        // An untold answer counts as no here and is also listed in untold. Example: if Steps is
        // untold and the other five are answered no, any stays false and untold holds only Steps,
        // so the probe tries only Steps.
        std::array<bool, 6> flags{};
        bool any = false;
        QList<DataType> untold;
        for (int i = 0; i < 6; ++i) {
            flags[i] = answers[i].value_or(false);
            any = any || flags[i];
            if (!answers[i]) untold.append(health::kAllTypes[i]);
        }
        if (any)
            qCInfo(lcHealth).noquote() << QStringLiteral(
                "✅ At least one permission found - setting isAuthorized = true");
        qCInfo(lcHealth).noquote() << QStringLiteral("Parallel permission check results:");
        static const char *const labels[] = {"  Steps: ",    "  Workouts: ",        "  Active Energy: ",
                                             "  Distance: ", "  Flights Climbed: ", "  Heart Rate: "};
        for (int i = 0; i < 6; ++i) qCInfo(lcHealth).noquote() << QString::fromLatin1(labels[i]) + yesNo(flags[i]);
        // The probe runs only when nothing was answered yes and something was left untold; if any
        // type is yes, or every type was answered (all no included), the answers are applied at
        // once.
        if (!any && !untold.isEmpty()) {
            qCInfo(lcHealth).noquote() << QStringLiteral(
                "All permission checks returned false, trying data fetch approach in background...");
            auto probe = _checkPermissionsByDataFetch(untold);
            // Without waiting, the probe runs on, and the status logged below is the one held
            // before it. With waiting, it is bounded by probeAnswerMs, and the log shows whatever
            // isAuthorized holds by then.
            if (waitForProbe) {
                auto answered = within(std::move(probe), m_waits.probeAnswerMs);
                co_await answered;
                if (!self) co_return;
            }
        } else {
            setFlags(flags);
            setAuthorized(any);
        }
        qCInfo(lcHealth).noquote() << QStringLiteral("Final Permission Status:");
        qCInfo(lcHealth).noquote() << QStringLiteral("  Overall Authorized: ") + yesNo(m_authorized);
    } catch (const std::exception &e) {
        qCWarning(lcHealth).noquote() << QStringLiteral("Error checking granular permissions: ") + errorText(e);
        // Any failing question clears every flag and isAuthorized, unless the service is gone.
        if (self) _resetAllPermissions();
    }
}

// A read that completes without an error counts as access to that type,
// whatever it returns. Only the types the platform did not answer are tried.
QCoro::Task<void> HealthService::_checkPermissionsByDataFetch(QList<DataType> types)
{
    QPointer<HealthService> self(this);
    const auto source = m_source;
    // The whole array is applied at the end, so any type not in types is set false; every such
    // type was answered no by the platform.
    std::array<bool, 6> found{};
    try {
        qCInfo(lcHealth).noquote() << QStringLiteral("Checking permissions by attempting data fetch...");
        const QDateTime now = Clock::now();
        // The window is the 24 hours (86400 s) up to now.
        const QDateTime from = now.addSecs(-86400);
        // Types are tried one after another: Steps, then the four sample types, then Workouts. A
        // failed read leaves only its own type false, and a destroyed service stops the run
        // without touching state.
        if (types.contains(DataType::Steps)) {
            try {
                auto read = source->totalSteps(from, now);
                const std::optional<int> total = co_await read;
                found[int(DataType::Steps)] = true;
                qCInfo(lcHealth).noquote() << QStringLiteral("✅ Steps permission: true (API access successful, got ")
                                                  + QString::number(total.value_or(0)) + QStringLiteral(" steps)");
            } catch (const std::exception &e) {
                qCWarning(lcHealth).noquote() << QStringLiteral("❌ Steps data fetch failed: ") + errorText(e);
            }
            if (!self) co_return;
        }
        // These four types are read and logged the same way; Steps and Workouts stand apart
        // because their lines report a count.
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
                qCInfo(lcHealth).noquote() << QString::fromUtf8(o.line);
            } catch (const std::exception &e) {
                qCWarning(lcHealth).noquote() << QStringLiteral("❌ Data fetch failed for ") + health::typeName(o.type)
                                                     + QStringLiteral(": ") + errorText(e);
            }
            if (!self) co_return;
        }
        if (types.contains(DataType::Workouts)) {
            try {
                auto read = source->samples(DataType::Workouts, from, now);
                const QList<health::Sample> workouts = co_await read;
                found[int(DataType::Workouts)] = true;
                qCInfo(lcHealth).noquote() << QStringLiteral("✅ Workout permission: true (API access successful, got ")
                                                  + QString::number(workouts.size()) + QStringLiteral(" workouts)");
            } catch (const std::exception &e) {
                qCWarning(lcHealth).noquote() << QStringLiteral("❌ Workout data fetch failed: ") + errorText(e);
            }
            if (!self) co_return;
        }
    } catch (const std::exception &e) {
        // A failure outside the per-type reads still falls through and applies the types found so
        // far.
        qCWarning(lcHealth).noquote() << QStringLiteral("Error in data fetch permission check: ") + errorText(e);
        if (!self) co_return;
    }
    setFlags(found);
    // Example: if only the Distance read succeeds, that single flag is set and isAuthorized
    // becomes true.
    setAuthorized(std::find(found.begin(), found.end(), true) != found.end());
}

QCoro::Task<QVariantMap> HealthService::requestAuthorizationWithContext()
{
    QPointer<HealthService> self(this);
    // A store that was missing at start may have appeared since, so the request tries to configure
    // it first.
    if (!m_available) {
        auto again = init();
        co_await again;
        if (!self) co_return authorizationResult(false, false, QString());
    }
    // Still not available after the retry: no request is made and no settings are suggested.
    if (!m_available) {
        qCInfo(lcHealth).noquote() << QStringLiteral("Health is not available");
        co_return authorizationResult(false, false, QStringLiteral("Health is not available on this device"));
    }
    const auto source = m_source;
    try {
        qCInfo(lcHealth).noquote() << QStringLiteral("Requesting Health authorization...");
        KeyValueStore *prefs = PreferencesStore::instance();
        // Read before the write below, so only the very first request sees false; this value feeds
        // shouldOpen.
        const bool attemptedBefore = prefs->value(QStringLiteral("health_auth_attempted"), false).toBool();
        prefs->setValue(QStringLiteral("health_auth_attempted"), true);
        auto request = source->requestAuthorization(allTypes());
        // answered is the request's own result; access is decided by the check below, not by this
        // value.
        const bool answered = co_await request;
        qCInfo(lcHealth).noquote() << QStringLiteral("Authorization result: ") + yesNo(answered);
        if (!self) co_return authorizationResult(false, false, QString());
        // Waits for the data-read probe (bounded), so m_authorized reflects the user's choice
        // before it is tested.
        auto check = _checkGranular(true);
        co_await check;
        if (!self) co_return authorizationResult(false, false, QString());
        if (m_authorized) {
            // A failed write is only logged; the result still reports success.
            if (!prefs->setValue(QStringLiteral("health_authorized"), true))
                qCWarning(lcHealth).noquote()
                    << QStringLiteral("SharedPreferences error: cannot write ") + prefs->filePath();
            auto update = updateHealthData();
            co_await update;
            co_return authorizationResult(true, false, QStringLiteral("Authorization successful"));
        }
        // Example: a first request the user declines, with answered false, gives the plain denial;
        // any later request that finds no access has attemptedBefore true and points to Settings,
        // as does one where answered is true.
        const bool shouldOpen = attemptedBefore || answered;
        co_return authorizationResult(false, shouldOpen,
                                      shouldOpen ? QStringLiteral("Please enable permissions in Settings > Health > "
                                                                  "Data Access & Devices > Nelvo")
                                                 : QStringLiteral("Health authorization was denied"));
    } catch (const std::exception &e) {
        qCWarning(lcHealth).noquote() << QStringLiteral("Health authorization error: ") + errorText(e);
        co_return authorizationResult(false, false, QStringLiteral("Authorization error: ") + errorText(e));
    }
}

QCoro::Task<bool> HealthService::openHealthSettings()
{
    try {
        // The links are tried in order. A link the opener says it cannot open is skipped, and one
        // that fails to open is logged before the next is tried; false is returned when none
        // opened.
        for (const char *link : {"app-settings:", "prefs:"}) {
            const QString text = QString::fromLatin1(link);
            try {
                const QUrl url(text);
                if (!UrlOpener::canOpen(url)) continue;
                if (!UrlOpener::open(url)) throw std::runtime_error("the link did not open");
                qCInfo(lcHealth).noquote() << QStringLiteral("Successfully opened Settings with: ") + text;
                co_return true;
            } catch (const std::exception &e) {
                qCWarning(lcHealth).noquote()
                    << QStringLiteral("Failed to open with ") + text + QStringLiteral(": ") + errorText(e);
            }
        }
        qCWarning(lcHealth).noquote() << QStringLiteral("Cannot open Settings app");
    } catch (const std::exception &e) {
        qCWarning(lcHealth).noquote() << QStringLiteral("Error opening Health settings: ") + errorText(e);
    }
    co_return false;
}
