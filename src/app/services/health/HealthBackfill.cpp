// The 90-day archive backfill, once per start: the days the archive lacks
// are read from the health store.

#include "services/HealthService.h"
#include "services/health/HealthLines.h"

#include "facility/Clock.h"
#include "utils/Bounded.h"
#include "utils/DayKey.h"
#include "utils/ErrorText.h"

#include <QPointer>

#include <QCoroTimer>

#include <chrono>
#include <cmath>
#include <vector>

// Polls readyPolls times, readyPollMs apart, until isAuthorized is true and a user ID is present,
// then starts the backfill once and stops. A progress line is logged on every fourth poll (0, 4,
// 8, ...). If the two never meet in time, nothing is backfilled this start.
QCoro::Task<void> HealthService::_startHistoricalSyncWhenReady()
{
    QPointer<HealthService> self(this);
    try {
        qCInfo(lcHealth).noquote() << QStringLiteral(
            "⏳ Waiting for authorization and user ID to start historical sync...");
        for (int i = 0; i < m_waits.readyPolls; ++i) {
            auto pause = QCoro::sleepFor(std::chrono::milliseconds(m_waits.readyPollMs));
            co_await pause;
            if (!self) co_return;
            const bool report = i % 4 == 0;
            if (!m_authorized) {
                if (report)
                    qCInfo(lcHealth).noquote()
                        << QStringLiteral("⏳ Waiting for Health authorization... (") + QString::number(i) + ')';
                continue;
            }
            const QString uid = userId();
            if (uid.isEmpty()) {
                if (report)
                    qCInfo(lcHealth).noquote()
                        << QStringLiteral("⏳ Authorization OK, waiting for user ID... (") + QString::number(i) + ')';
                continue;
            }
            qCInfo(lcHealth).noquote() << QStringLiteral("✅ Authorization & User ID ready (") + uid
                                              + QStringLiteral("), starting historical sync...");
            // Not awaited; the backfill runs on its own.
            ensureHistoricalDataSynced();
            co_return;
        }
        qCInfo(lcHealth).noquote() << QStringLiteral(
            "⚠️ Historical sync skipped: Authorization or User ID not available after 15 seconds");
        qCInfo(lcHealth).noquote() << QStringLiteral("   isAuthorized: ") + yesNo(m_authorized);
    } catch (const std::exception &e) {
        qCWarning(lcHealth).noquote() << QStringLiteral("❌ Error waiting for prerequisites: ") + errorText(e);
    }
}

QCoro::Task<void> HealthService::ensureHistoricalDataSynced()
{
    // Without access there is nothing to read, and without a user there is nowhere to archive, so
    // nothing is done.
    if (!m_available || !m_authorized) {
        qCInfo(lcHealth).noquote() << QStringLiteral(
            "⚠️ Historical sync skipped: Health not available or not authorized");
        co_return;
    }
    const QString uid = userId();
    if (uid.isEmpty()) {
        qCInfo(lcHealth).noquote() << QStringLiteral("⚠️ Historical sync skipped: User ID not available");
        co_return;
    }
    QPointer<HealthService> self(this);
    try {
        qCInfo(lcHealth).noquote() << QStringLiteral("🔄 Starting smart historical data sync for last 90 days...");
        qCInfo(lcHealth).noquote() << QStringLiteral("👤 User ID: ") + uid;
        qCInfo(lcHealth).noquote() << QStringLiteral("🔍 Checking Firestore for existing data...");
        // Every day is derived from this one moment, so keys and times stay consistent even if the
        // run crosses midnight.
        const QDateTime start = Clock::now();
        const QTimeZone zone = Clock::zone();
        QList<QDateTime> dates;
        QStringList keys;
        std::vector<QCoro::Task<std::optional<std::optional<StepsModel>>>> reads;
        // Index i is i days back, with 0 being today; the archive reads for all days are created
        // before any is awaited.
        for (int i = 0; i < kBackfillDays; ++i) {
            QDateTime date(start.date().addDays(-i), start.time(), zone);
            // The day the clocks go forward may lack that clock time: as far
            // into the day as the clock says, which lands after the jump.
            if (!date.isValid())
                date = start.date().addDays(-i).startOfDay(zone).addMSecs(start.time().msecsSinceStartOfDay());
            // Example: with now at 02:30 and a day whose clocks jump from 02:00 to 03:00, that
            // day's moment becomes 03:30.
            dates.append(date);
            keys.append(dayKey(start.date().addDays(-i)));
            // Each read is bounded by archiveReadMs; the outer optional is empty on timeout, and
            // the inner one when no document exists or the read failed.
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
            // Today and yesterday are left to getStepsForDate, which always reads them from the
            // health store.
            if (keys[i] == todayKey || keys[i] == yesterdayKey) {
                qCInfo(lcHealth).noquote()
                    << QStringLiteral("⏭️ Skipping ") + keys[i] + QStringLiteral(" (handled by main logic)");
                continue;
            }
            const auto &doc = archived[i];
            // Only a stored non-zero count counts as cached; a timeout, a missing document or a
            // stored 0 is fetched again. Example: 90 days with 2 skipped, 80 non-zero and 8
            // without data gives 80 cached and 8 missing.
            if (doc && *doc && (*doc)->steps != 0) ++cached;
            else missing.append(i);
        }
        qCInfo(lcHealth).noquote() << QStringLiteral("📊 Sync analysis: ") + QString::number(cached)
                                          + QStringLiteral(" days cached, ") + QString::number(missing.size())
                                          + QStringLiteral(" days need syncing");
        if (missing.isEmpty()) {
            qCInfo(lcHealth).noquote() << QStringLiteral("✅ All historical data already synced!");
            co_return;
        }
        qCInfo(lcHealth).noquote() << QStringLiteral("📥 Fetching ") + QString::number(missing.size())
                                          + QStringLiteral(" missing days from HealthKit...");
        // _fetchStepsFromHealthKit caches and archives each day itself; these reads, each bounded
        // by backfillReadMs, only supply the counts for the summary.
        std::vector<QCoro::Task<std::optional<int>>> fetches;
        for (int i : missing)
            fetches.push_back(within(_fetchStepsFromHealthKit(dates[i], keys[i]), m_waits.backfillReadMs));
        qint64 total = 0;
        for (int n = 0; n < int(fetches.size()); ++n) {
            const std::optional<int> steps = co_await fetches[n];
            if (!steps) qCWarning(lcHealth).noquote() << QStringLiteral("⏱️ Timeout fetching ") + keys[missing[n]];
            // A timed-out day adds 0 to the total.
            total += steps.value_or(0);
        }
        if (!self) co_return;
        qCInfo(lcHealth).noquote() << QStringLiteral("✅ Historical sync complete: ") + QString::number(missing.size())
                                          + QStringLiteral(" days synced, ") + QString::number(total)
                                          + QStringLiteral(" total steps");
        // missing is not empty here, because of the early return above. Example: 8 days totalling
        // 50,000 steps log an average of 6250.
        qCInfo(lcHealth).noquote() << QStringLiteral("📈 Average: ")
                                          + QString::number(std::llround(double(total) / missing.size()))
                                          + QStringLiteral(" steps/day");
    } catch (const std::exception &e) {
        qCWarning(lcHealth).noquote() << QStringLiteral("❌ Error in historical data sync: ") + errorText(e);
        // Only the exception's type name is logged, not a trace.
        qCWarning(lcHealth).noquote() << QStringLiteral("Stack trace: ") + QString::fromLatin1(typeid(e).name());
    }
}
