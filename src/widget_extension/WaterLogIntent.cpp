#include "WaterLogIntent.h"

#include "WidgetFormat.h"
#include "WidgetStore.h"
#include "facility/Clock.h"
#include "store/AppGroupStore.h"
#include "store/WaterLimits.h"
#include "store/WidgetReload.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <limits>
#include <optional>

namespace WaterLog {

namespace {

// The queue as parsed, or none when the text is not an array of objects.
std::optional<QJsonArray> parseQueue(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) return std::nullopt;
    const QJsonArray array = doc.array();
    for (const QJsonValue &v : array)
        if (!v.isObject()) return std::nullopt;
    return array;
}

QString queueText(const AppGroupStore::Values &values)
{
    return values.text(QString::fromLatin1(queueKey)).value_or(QString());
}

} // namespace

QVariantList readPendingWater(const AppGroupStore::Values &values)
{
    const auto queue = parseQueue(queueText(values));
    return queue ? queue->toVariantList() : QVariantList();
}

bool logWater(AppGroupStore &store, qint64 amount, const QDateTime &now)
{
    if (amount < WaterLimits::kMinMl || amount > WaterLimits::kMaxMl) return false;
    const QString today = WidgetFormat::todayKey(now); // once: the total's day and the entry's are the same
    return store.update([&](AppGroupStore::Values &values) {
        // Two taps in one millisecond still make two entries.
        const QString lastTs = QString::fromLatin1(lastTsKey);
        const qint64 ts = std::max(now.toMSecsSinceEpoch(), values.integer(lastTs).value_or(0) + 1);
        values.setInteger(lastTs, ts);
        const QString total = QString::fromLatin1(totalKey), day = QString::fromLatin1(dayKey);
        const qint64 base = values.text(day) == today ? WidgetStore::readStoreInt(values, total, 0) : 0;
        // A total at the edge of the integer range stays there rather than wrapping.
        qint64 sum = 0;
        if (__builtin_add_overflow(base, amount, &sum)) sum = std::numeric_limits<qint64>::max();
        values.setInteger(total, sum);
        values.setText(day, today);

        QJsonArray queue;
        const QString text = queueText(values);
        if (!text.isEmpty()) {
            if (const auto parsed = parseQueue(text)) {
                queue = *parsed;
            } else {
                // Water queued in it may still be read by hand: set it aside.
                const QString aside = QString::fromLatin1(unreadablePrefix) + QString::number(ts);
                values.setText(aside, text);
                qWarning().noquote() << "WaterLogIntent: unreadable water queue set aside under" << aside;
            }
        }
        queue.append(QJsonObject{{QStringLiteral("amount"), amount}, {QStringLiteral("ts"), ts}, {QStringLiteral("date"), today}});
        values.setText(QString::fromLatin1(queueKey), QString::fromUtf8(QJsonDocument(queue).toJson(QJsonDocument::Compact)));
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
            outcome = !store                                             ? Outcome::NoStore
                      : WaterLog::logWater(*store, *amount, Clock::now()) ? Outcome::Logged
                                                                          : Outcome::NotWritten;
        }
        WidgetReload::reload(WidgetStore::folder(dataDir), QStringLiteral("NalvoWaterWidget"));
        return outcome;
    });
}
