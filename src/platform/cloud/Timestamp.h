#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QtGlobal>
#include <compare>

namespace cloud {

// A database time stamp: seconds and nanoseconds since the Unix epoch, UTC.
// Stored documents keep it as its own type, distinct from integers.
struct Timestamp {
    qint64 seconds = 0;
    qint32 nanoseconds = 0;

    static Timestamp fromMillis(qint64 ms)
    {
        qint64 s = ms / 1000;
        qint64 rest = ms % 1000;
        if (rest < 0) { rest += 1000; --s; }
        return {s, static_cast<qint32>(rest * 1000000)};
    }
    static Timestamp fromDateTime(const QDateTime &dt) { return fromMillis(dt.toMSecsSinceEpoch()); }
    qint64 toMillis() const { return seconds * 1000 + nanoseconds / 1000000; }
    QDateTime toDateTime() const { return QDateTime::fromMSecsSinceEpoch(toMillis()); }

    auto operator<=>(const Timestamp &) const = default;
    bool operator==(const Timestamp &) const = default;
};

} // namespace cloud

Q_DECLARE_METATYPE(cloud::Timestamp)
