// The step count of a day: today's and yesterday's read from the health
// store, older days from the archive in `steps` when it has them; every
// count read is cached in memory and archived.

#include "services/HealthService.h"
#include "services/health/HealthLines.h"

#include "cloud/Database.h"
#include "facility/Clock.h"
#include "utils/Bounded.h"
#include "utils/CloudAccess.h"
#include "utils/DatedWrite.h"
#include "utils/DayKey.h"
#include "utils/ErrorText.h"

#include <QPointer>

// Emits dailyStepsChanged only for a new day or a changed count, so rereads that confirm a value
// stay silent.
void HealthService::cacheSteps(const QString &key, int steps)
{
    const auto it = m_dailySteps.constFind(key);
    if (it != m_dailySteps.cend() && *it == steps) return;
    m_dailySteps.insert(key, steps);
    emit dailyStepsChanged();
}

// Built fresh on each call from the in-memory counts, keyed by day key.
QVariantMap HealthService::dailyStepsValue() const
{
    QVariantMap out;
    for (auto it = m_dailySteps.cbegin(); it != m_dailySteps.cend(); ++it) out.insert(it.key(), it.value());
    return out;
}


// A date means its start of day in the clock's zone; the QDateTime overload does the work.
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
    // The key is the moment's calendar day in the clock's zone, whatever zone the moment itself
    // carries.
    const QString key = dayKey(date.toTimeZone(Clock::zone()).date());
    const QString todayKey = dayKey(now.date());
    const QString yesterdayKey = dayKey(now.date().addDays(-1));
    // A moment after now reads nothing and updates no cache.
    if (date > now) {
        qCInfo(lcHealth).noquote() << QStringLiteral("Date is in the future, returning 0");
        co_return 0;
    }
    // Throttled per day: a day read within kTodayThrottleSecs (today) or kOtherDayThrottleSecs
    // (any other day) is answered from memory, or 0 if no count is held. The stamp is written
    // before a read starts, so a second call during a slow read also gets the held count.
    const auto last = m_lastStepsFetch.constFind(key);
    if (last != m_lastStepsFetch.cend()) {
        const qint64 secs = last->secsTo(now);
        if (secs < (key == todayKey ? kTodayThrottleSecs : kOtherDayThrottleSecs)) {
            const int cached = m_dailySteps.value(key, 0);
            qCInfo(lcHealth).noquote() << QStringLiteral("⏱️ Throttled fetch for ") + key + QStringLiteral(" (")
                                              + QString::number(secs)
                                              + QStringLiteral("s since last fetch), returning cached: ")
                                              + QString::number(cached);
            co_return cached;
        }
    }
    // Today and yesterday always go to the health store; older days try the archive first when a
    // user is known.
    if (key == todayKey) {
        qCInfo(lcHealth).noquote() << QStringLiteral("Fetching TODAY's steps from HealthKit (source of truth)...");
    } else if (key == yesterdayKey) {
        qCInfo(lcHealth).noquote() << QStringLiteral(
            "Fetching YESTERDAY's steps from HealthKit (to ensure complete data)...");
    } else {
        const QString uid = userId();
        if (!uid.isEmpty()) {
            try {
                auto read = getStepsFromFirestore(uid, key);
                const std::optional<StepsModel> archived = co_await read;
                if (!self) co_return 0;
                // A stored count above 0 is used as is, and a stored 0 is read again from the
                // health store; no document, or a failed archive read, falls through to the store
                // read below.
                if (archived && archived->steps > 0) {
                    qCInfo(lcHealth).noquote() << QStringLiteral("Steps loaded from Firestore archive for ") + key
                                                      + QStringLiteral(": ") + QString::number(archived->steps);
                    cacheSteps(key, archived->steps);
                    m_lastStepsFetch.insert(key, Clock::now());
                    co_return archived->steps;
                }
                if (archived && archived->steps == 0) {
                    qCInfo(lcHealth).noquote() << QStringLiteral("Found cached 0 steps for ") + key
                                                      + QStringLiteral(", refetching from HealthKit to verify...");
                    m_lastStepsFetch.insert(key, Clock::now());
                    auto fetch = _fetchStepsFromHealthKit(date, key);
                    co_return co_await fetch;
                }
            } catch (const std::exception &e) {
                qCWarning(lcHealth).noquote()
                    << QStringLiteral("Error getting steps from Firestore cache: ") + errorText(e);
                if (!self) co_return 0;
            }
        }
        qCInfo(lcHealth).noquote() << QStringLiteral("No cache found for ") + key
                                          + QStringLiteral(", fetching from HealthKit...");
    }
    m_lastStepsFetch.insert(key, Clock::now());
    auto fetch = _fetchStepsFromHealthKit(date, key);
    co_return co_await fetch;
}

// Reads the whole calendar day that date falls on, in the clock's zone, then caches the count and
// archives it.
QCoro::Task<int> HealthService::_fetchStepsFromHealthKit(QDateTime date, QString key)
{
    if (!m_available || !m_authorized) {
        qCInfo(lcHealth).noquote() << QStringLiteral("Health not available or not authorized for steps");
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
        // If the service is gone, the count is still returned but not cached.
        if (!self) co_return total.value_or(0);
        // An empty total is cached as 0 but not archived, so this path archives only counts the
        // source actually gave.
        cacheSteps(key, total.value_or(0));
        if (total) {
            auto archive = archiveSteps(key, date, *total);
            co_await archive;
        }
        co_return total.value_or(0);
    } catch (const std::exception &e) {
        qCWarning(lcHealth).noquote() << QStringLiteral("Error fetching steps from HealthKit: ") + errorText(e);
        // A failing read returns 0 without caching anything, so a count already held survives.
        co_return 0;
    }
}

// Does nothing without a user. The id uid_key matches the document path that getStepsFromFirestore
// and saveStepsToFirestore build, so each day has one document per user.
QCoro::Task<void> HealthService::archiveSteps(QString key, QDateTime date, int steps)
{
    const QString uid = userId();
    if (uid.isEmpty()) co_return;
    StepsModel model;
    model.id = uid + QLatin1Char('_') + key;
    model.userId = uid;
    model.date = key;
    model.steps = steps;
    model.timestamp = date;
    model.source = QStringLiteral("apple_health");
    try {
        auto save = saveStepsToFirestore(model);
        co_await save;
    } catch (const std::exception &e) {
        // A failed save is only logged, and the caller goes on.
        qCWarning(lcHealth).noquote() << QStringLiteral("Error saving steps to Firestore: ") + errorText(e);
    }
}

void HealthService::_onStoreChanged()
{
    // A store change before configuration retries init without awaiting it.
    if (!m_available) {
        init();
        return;
    }
    // Nothing needs rereading without access or without counts in memory.
    if (!m_authorized || m_dailySteps.isEmpty()) return;
    QPointer<HealthService> self(this);
    // After a refresh that is running, never beside it.
    m_updateLock.enqueue([self]() -> QCoro::Task<void> {
        if (!self) return []() -> QCoro::Task<void> { co_return; }();
        return self->_rereadHeldDays();
    });
}

// Every day already shown somewhere follows the store at once: the throttle
// and the archive only spare reads of a store that has not changed. Only a
// count that changed is cached and archived again.
QCoro::Task<void> HealthService::_rereadHeldDays()
{
    QPointer<HealthService> self(this);
    const auto source = m_source;
    const QTimeZone zone = Clock::zone();
    const QString todayKey = dayKey(Clock::today());
    // A snapshot of the keys, so cacheSteps writing into the map during the awaits does not
    // disturb the loop.
    const QStringList keys = m_dailySteps.keys();
    for (const QString &key : keys) {
        // Keys are parsed as ISO dates, and a key that does not parse is skipped.
        const QDate day = QDate::fromString(key, Qt::ISODate);
        // Access can be withdrawn between reads, and the loop stops when it is.
        if (!self || !self->m_authorized) co_return;
        if (!day.isValid()) continue;
        try {
            auto read = source->totalSteps(day.startOfDay(zone), day.addDays(1).startOfDay(zone));
            const std::optional<int> total = co_await read;
            if (!self) co_return;
            // An empty total is compared and cached as 0; only a count that differs from the held
            // one goes on to be cached and archived.
            if (self->m_dailySteps.value(key) == total.value_or(0)) continue;
            qCInfo(lcHealth).noquote() << QStringLiteral("Steps changed in the health store for ") + key
                                              + QStringLiteral(": ") + QString::number(total.value_or(0));
            self->cacheSteps(key, total.value_or(0));
            // todayStepsUpdated fires only for today's key; every change fires dailyStepsChanged
            // through cacheSteps.
            if (key == todayKey) emit self->todayStepsUpdated();
            if (total) {
                auto archive = self->archiveSteps(key, day.startOfDay(zone), *total);
                co_await archive;
            }
        } catch (const std::exception &e) {
            qCWarning(lcHealth).noquote() << QStringLiteral("Error fetching steps from HealthKit: ") + errorText(e);
        }
    }
}

// Reads the document steps/<userId>_<dayKey>; a missing document and a failed read both give
// nullopt, so callers cannot tell them apart.
QCoro::Task<std::optional<StepsModel>> HealthService::getStepsFromFirestore(QString userId, QString dayKey)
{
    try {
        auto read = database()->doc(QStringLiteral("steps/") + userId + QLatin1Char('_') + dayKey).get();
        const cloud::DocumentSnapshot snap = co_await read;
        if (!snap.exists()) co_return std::nullopt;
        co_return StepsModel::fromFirestore(snap.id(), snap.data());
    } catch (const std::exception &e) {
        qCWarning(lcHealth).noquote() << QStringLiteral("Error getting steps from Firestore: ") + errorText(e);
        co_return std::nullopt;
    }
}

QCoro::Task<void> HealthService::saveStepsToFirestore(StepsModel model)
{
    const QVariantMap data = model.toFirestore();
    datedwrite::require(QStringLiteral("The day's steps"), data, {QStringLiteral("date")}, {QStringLiteral("timestamp")});
    // A merge write keeps fields that the model does not carry; a failure propagates to the
    // caller, which for archiveSteps is only logged.
    auto write = database()
                     ->doc(QStringLiteral("steps/") + model.userId + QLatin1Char('_') + model.date)
                     .set(data, cloud::SetOptions::merge());
    co_await write;
    qCInfo(lcHealth).noquote() << QStringLiteral("Steps saved to Firestore: ") + model.date + QStringLiteral(" - ")
                                      + QString::number(model.steps);
}

QCoro::Task<void> HealthService::updateSteps()
{
    if (!m_authorized) {
        qCInfo(lcHealth).noquote() << QStringLiteral("Steps update skipped - not authorized");
        co_return;
    }
    QPointer<HealthService> self(this);
    try {
        // Goes through getStepsForDate bounded by todayStepsMs, so the throttle may answer from
        // memory instead of the store.
        auto read = within(getStepsForDate(Clock::now()), m_waits.todayStepsMs);
        const std::optional<int> steps = co_await read;
        if (!self) co_return;
        if (!steps) qCWarning(lcHealth).noquote() << QStringLiteral("Steps fetch timed out");
        qCInfo(lcHealth).noquote() << QStringLiteral("Updated steps for today: ") + QString::number(steps.value_or(0));
        // Emitted after a timeout too, so listeners reread whatever count is held.
        emit todayStepsUpdated();
    } catch (const std::exception &e) {
        qCWarning(lcHealth).noquote() << QStringLiteral("Error updating steps: ") + errorText(e);
    }
}
