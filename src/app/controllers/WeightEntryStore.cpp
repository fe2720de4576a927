/*
 * Turns a weighing from the weight sheet into a manual kilogram record keyed by the app's day,
 * then, only when that day is not before the newest stored record's day, writes it as the
 * profile's current weight.
 */
#include "WeightEntryStore.h"

#include "controllers/UserController.h"
#include "controllers/WeightLogController.h"
#include "facility/Clock.h"
#include "utils/DayKey.h"

namespace {
// The moment is moved into the app's clock zone before its date is taken, so a late-evening
// weighing lands on the same day key the rest of the app uses.
QString dayKeyOf(const QDateTime &t) { return dayKey(t.toTimeZone(Clock::zone()).date()); }
} // namespace

QCoro::Task<bool> storeWeightEntry(QPointer<UserController> user, QPointer<WeightLogController> weights, QString userId,
                                   WeightEntry entry)
{
    if (!user || !weights) throw std::runtime_error("no profile loaded");
    WeightRecordModel record;
    record.userId = userId;
    record.date = dayKeyOf(entry.date);
    record.timestamp = entry.date;
    record.weight = entry.weight;
    record.unit = QString::fromLatin1("kg");
    record.source = QString::fromLatin1("manual");
    auto adding = weights->addWeightRecord(record);
    co_await adding;
    // Both controllers can be destroyed while the add is awaited, so they are checked again before
    // being used.
    if (!user || !weights) throw std::runtime_error("the profile went away");

    // An entry for a day before the newest record stays history only.
    const std::optional<WeightRecordModel> latest = weights->getLatestWeightRecord();
    // The day keys are compared as text; an entry on the same day as the newest record counts as
    // newest and updates the current weight.
    const bool newest = !latest || record.date >= dayKeyOf(latest->timestamp);
    if (newest) {
        auto updating = user->updateFieldReporting(QString::fromLatin1("currentWeight"), QVariant(entry.weight));
        const bool written = co_await updating;
        if (!written) throw std::runtime_error("the current weight was not written");
    }
    co_return newest;
}
