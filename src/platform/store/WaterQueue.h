#pragma once

// The water the widget logs for the app to import, kept in the shared store
// under one text key as compact JSON:
//   [{"amount": 250, "ts": 1765710000000, "date": "2026-12-14"}, ...]
// The widget appends under the store's lock; the app judges each element on
// its own (one bad element never costs the others), logs the good ones and
// then removes exactly the elements it handled.
//
// Only Qt Core: the widget program links this without the app.

#include "store/AppGroupStore.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace WaterQueue {

inline constexpr char key[] = "pendingWaterJson";
// The last "ts" appended: each entry gets a later one, since the import takes
// entries equal in ts, date and amount for one.
inline constexpr char lastTsKey[] = "pendingWaterLastTs";
// Where a queue that is not a JSON array is set aside (with the moment, so none is overwritten).
inline constexpr char unreadablePrefix[] = "pendingWaterJsonUnreadable.";

// The stored text's elements; none when it is not a JSON array (`error`, if
// given, says why when it is not JSON at all). An empty text is an empty queue.
std::optional<QJsonArray> parse(const QString &text, QString *error = nullptr);

// The queue in `values`, as parse() reads it; a missing key is an empty queue.
std::optional<QJsonArray> read(const AppGroupStore::Values &values, QString *error = nullptr);

// One element as the import takes it.
struct Entry {
    int amount = 0;
    QString day;    // "yyyy-MM-dd"; `today` when the element has none
    qint64 ts = 0;  // 0 when missing or not a plausible moment
    QString dropped; // why it is not imported; empty when it is
};
Entry judge(const QJsonValue &element, const QString &today);

// Appends {amount, ts, date} inside an update of the store and returns the ts
// given: `nowMs`, or one past the last one appended. A stored text that is not
// a JSON array is set aside first (under unreadablePrefix + ts) and a new
// queue started.
qint64 append(AppGroupStore::Values &values, qint64 amount, qint64 nowMs, const QString &day);

enum class Removal { Done, Unreadable, NotWritten };
// Removes from the queue as it is now, under the lock, exactly the elements
// in `handled` (one stored element for each): what was appended meanwhile stays.
Removal remove(AppGroupStore &store, const QJsonArray &handled);

} // namespace WaterQueue
