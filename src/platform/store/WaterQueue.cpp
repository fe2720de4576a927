/*
 * Reads, appends to and trims the widget's water queue, a JSON array held as text under one key of
 * an AppGroupStore. parse() and read() turn the text into elements, and judge() checks one element
 * for import. append() adds one element inside the caller's update. remove() deletes handled
 * elements inside its own update, so entries appended between the app's read and its removal
 * survive.
 */
#include "store/WaterQueue.h"

#include "store/WaterLimits.h"

#include <QDate>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace WaterQueue {

namespace {

QString compact(const QJsonArray &queue) { return QString::fromUtf8(QJsonDocument(queue).toJson(QJsonDocument::Compact)); }

} // namespace

std::optional<QJsonArray> parse(const QString &text, QString *error)
{
    // An empty text counts as an empty queue rather than a parse error; a missing key reaches here
    // as empty text.
    if (text.isEmpty()) return QJsonArray();
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError) {
        if (error) *error = err.errorString();
        return std::nullopt;
    }
    // Valid JSON that is not an array, such as an object, fails without setting `error`.
    if (!doc.isArray()) return std::nullopt;
    return doc.array();
}

std::optional<QJsonArray> read(const AppGroupStore::Values &values, QString *error)
{
    return parse(values.text(QString::fromLatin1(key)).value_or(QString()), error);
}

Entry judge(const QJsonValue &element, const QString &today)
{
    Entry e;
    if (!element.isObject()) {
        e.dropped = QStringLiteral("not an object");
        return e;
    }
    const QJsonObject o = element.toObject();
    // A number from another process: checked before it becomes an int.
    const double amount = o.value(QStringLiteral("amount")).toDouble(0);
    // The amount is rounded before the range check. 0.4 rounds to 0 and is dropped, while 4999.6
    // rounds to 5000 and is kept. A missing or non-number amount reads as 0 and is dropped.
    if (!std::isfinite(amount) || std::round(amount) < WaterLimits::kMinMl || std::round(amount) > WaterLimits::kMaxMl) {
        e.dropped = QStringLiteral("amount out of range");
        return e;
    }
    e.amount = int(std::round(amount));
    const QJsonValue date = o.value(QStringLiteral("date"));
    // A missing or null date puts the entry on `today`; a present but malformed one, such as
    // "14-12-2026", drops the element.
    if (date.isUndefined() || date.isNull()) {
        e.day = today;
    } else if (date.isString() && QDate::fromString(date.toString(), QStringLiteral("yyyy-MM-dd")).isValid()) {
        e.day = date.toString();
    } else {
        e.dropped = QStringLiteral("not a day");
        return e;
    }
    const double ts = o.value(QStringLiteral("ts")).toDouble(0);
    // A bad ts never drops the element; it becomes 0. The 9e15 bound keeps the cast to qint64 in
    // range.
    e.ts = std::isfinite(ts) && ts >= 0 && ts < 9e15 ? qint64(ts) : 0;
    return e;
}

qint64 append(AppGroupStore::Values &values, qint64 amount, qint64 nowMs, const QString &day)
{
    // Two taps in one millisecond still make two entries.
    const QString lastTs = QString::fromLatin1(lastTsKey);
    // Example: with a last ts of 1000, a nowMs of 1000 gives 1001 and a nowMs of 2000 gives 2000.
    // The counter is stored even when the queue text is then set aside.
    const qint64 ts = std::max(nowMs, values.integer(lastTs).value_or(0) + 1);
    values.setInteger(lastTs, ts);

    const QString queueKey = QString::fromLatin1(key);
    const QString text = values.text(queueKey).value_or(QString());
    QJsonArray queue;
    if (const auto parsed = parse(text)) {
        queue = *parsed;
    } else {
        // Water queued in it may still be read by hand: set it aside.
        const QString aside = QString::fromLatin1(unreadablePrefix) + QString::number(ts);
        values.setText(aside, text);
        qWarning().noquote() << "WaterLogIntent: unreadable water queue set aside under" << aside;
    }
    queue.append(QJsonObject{{QStringLiteral("amount"), amount}, {QStringLiteral("ts"), ts}, {QStringLiteral("date"), day}});
    values.setText(queueKey, compact(queue));
    return ts;
}

Removal remove(AppGroupStore &store, const QJsonArray &handled)
{
    bool readable = true;
    const bool written = store.update([&](AppGroupStore::Values &v) {
        const auto current = read(v);
        // An unreadable queue makes the update callback return false without touching the stored
        // text, and the call reports Unreadable rather than NotWritten.
        if (!current) return readable = false;
        QJsonArray now = *current;
        // Each handled element removes only the first equal stored element. Two identical entries
        // handled once therefore leave the second in place for the next import.
        for (const QJsonValue &element : handled) {
            for (qsizetype i = 0; i < now.size(); ++i) {
                if (now.at(i) == element) {
                    now.removeAt(i);
                    break;
                }
            }
        }
        v.setText(QString::fromLatin1(key), compact(now));
        return true;
    });
    if (!readable) return Removal::Unreadable;
    // With a readable queue, update()'s own result decides between Done and NotWritten.
    return written ? Removal::Done : Removal::NotWritten;
}

} // namespace WaterQueue
