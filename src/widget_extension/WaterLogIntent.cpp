/*
 * Logs a widget's water amount into the shared app-group store, off the event loop. perform checks
 * the amount against WaterLimits, opens the store on a worker thread, calls logWater and then
 * always asks the water widget to reload. logWater checks the amount and the day again, then adds
 * to today's total and queues the entry in one store update.
 */
#include "WaterLogIntent.h"

#include "WidgetFormat.h"
#include "WidgetStore.h"
#include "facility/Clock.h"
#include "store/AppGroupStore.h"
#include "store/WaterLimits.h"
#include "store/WaterQueue.h"
#include "store/WidgetReload.h"

#include <QDate>
#include <QtConcurrent/QtConcurrentRun>
#include <QtDebug>

#include <limits>

namespace WaterLog {

bool logWater(AppGroupStore &store, qint64 amount, const QDateTime &now)
{
    if (amount < WaterLimits::kMinMl || amount > WaterLimits::kMaxMl) return false;
    const QString today = WidgetFormat::todayKey(now); // once: the total's day and the entry's are the same
    // Queued without its day, the water would be dropped by the app's import.
    if (!QDate::fromString(today, QStringLiteral("yyyy-MM-dd")).isValid()) {
        qWarning().noquote() << "WaterLogIntent: no valid day for the water (the time is not valid); nothing logged";
        return false;
    }
    return store.update([&](AppGroupStore::Values &values) {
        const QString total = QString::fromLatin1(totalKey), day = QString::fromLatin1(dayKey);
        // The old total counts only if it was written for the same day; if the stored day is
        // yesterday, the total starts from 0, so 250 ml gives a total of 250.
        const qint64 base = values.text(day) == today ? WidgetStore::readStoreInt(values, total, 0) : 0;
        // A total at the edge of the integer range stays there rather than wrapping.
        qint64 sum = 0;
        if (__builtin_add_overflow(base, amount, &sum)) sum = std::numeric_limits<qint64>::max();
        values.setInteger(total, sum);
        values.setText(day, today);

        // The entry carries the amount, the time in milliseconds since the epoch, and the same day
        // key as the total.
        WaterQueue::append(values, amount, now.toMSecsSinceEpoch(), today);
        return true;
    });
}

} // namespace WaterLog

QFuture<WaterLogIntent::Outcome> WaterLogIntent::perform(const QString &dataDir) const
{
    const std::optional<qint64> amount = amountMl;
    return QtConcurrent::run([dataDir, amount] {
        Outcome outcome = Outcome::OutOfRange;
        if (amount && *amount >= WaterLimits::kMinMl && *amount <= WaterLimits::kMaxMl) {
            const auto store = WidgetStore::open(dataDir);
            // A store that cannot be opened gives NoStore; an update that returns false gives
            // NotWritten.
            outcome = !store                                             ? Outcome::NoStore
                      : WaterLog::logWater(*store, *amount, Clock::now()) ? Outcome::Logged
                                                                          : Outcome::NotWritten;
        }
        WidgetReload::reload(WidgetStore::folder(dataDir), QStringLiteral("NalvoWaterWidget"));
        return outcome;
    });
}
