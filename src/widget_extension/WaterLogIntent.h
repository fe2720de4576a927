#pragma once

#include "store/AppGroupStore.h"

#include <QDateTime>
#include <QFuture>
#include <QString>

#include <optional>

// The widget's one action: logs water without opening the app. It raises
// today's total at once and queues the amount for the app to import.
class WaterLogIntent {
public:
    static constexpr char title[] = "Log water";
    static constexpr char amountTitle[] = "Amount (ml)";
    static constexpr bool isDiscoverable = false; // run only from the widget's buttons

    WaterLogIntent() = default; // the amount declared, without a value
    explicit WaterLogIntent(qint64 amountMl) : amountMl(amountMl) {}

    enum class Outcome {
        Logged,
        OutOfRange, // no amount, or one the app's import would drop
        NoStore,    // the shared store's folder cannot be made
        NotWritten, // the store was busy or could not be written
    };

    // Off the event loop: logs the amount, then asks for a reload of the
    // water widget (also when nothing was stored). The widget's buttons tell
    // nobody how it went; the command line does.
    QFuture<Outcome> perform(const QString &dataDir) const;

    std::optional<qint64> amountMl;
};

namespace WaterLog {

inline constexpr char totalKey[] = "waterConsumedMl";
inline constexpr char dayKey[] = "waterDate";
// One locked read-modify-write of the store: the total, its day and the
// queue (WaterQueue) commit together or not at all. Nothing for an amount outside
// WaterLimits or a `now` that has no valid day (false then, as for a write that failed).
bool logWater(AppGroupStore &store, qint64 amount, const QDateTime &now);

} // namespace WaterLog
