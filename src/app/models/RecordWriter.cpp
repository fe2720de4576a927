/*
 * Converts record values into plain maps, printable text and key-ordered JSON, and holds the value
 * checks the readers share. OrderedFields values are detected by meta type before the switch over
 * value types, so both textOf and json keep their pair order. toPlainValue and toVariantMap
 * instead flatten them into QVariantMap and lose that order. textOf and json recurse with a depth
 * counter and stop past kMaxTextDepth levels. The time helpers move between stored time stamps,
 * milliseconds and date-times in the clock's zone, and they produce null values for absent or
 * invalid input.
 */
#include "models/RecordWriter.h"

#include "facility/Clock.h"
#include "models/NumberFormat.h"

#include <cmath>
#include <limits>

namespace records {

namespace {

// Both renderers test this before their switch over value types, so an ordered map is always
// printed in its stored pair order.
bool isOrdered(const QVariant &v) { return v.metaType() == QMetaType::fromType<OrderedFields>(); }

// This bounds recursion: a very deeply nested value ends as "..." in text and as null in JSON.
constexpr int kMaxTextDepth = 64;

// Firestore's representable range: 0001-01-01 to 9999-12-31.
constexpr qint64 kMinSeconds = -62135596800LL;
constexpr qint64 kMaxSeconds = 253402300799LL;

QString textOf(const QVariant &value, int depth)
{
    if (depth > kMaxTextDepth) return QStringLiteral("...");
    if (isOrdered(value)) {
        QStringList parts;
        for (const auto &[k, v] : value.value<OrderedFields>())
            parts << k + QStringLiteral(": ") + textOf(v, depth + 1);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    switch (cloud::valueType(value)) {
    case cloud::ValueType::Null: return QStringLiteral("null");
    case cloud::ValueType::Boolean: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case cloud::ValueType::Integer: {
        if (auto i = exactInteger(value)) return QString::number(*i);
        // exactInteger fails only for unsigned values above the qint64 maximum. Those are printed
        // from their unsigned form, e.g. 18446744073709551615.
        return QString::number(value.toULongLong());
    }
    case cloud::ValueType::Real: return numfmt::numToString(value.toDouble());
    case cloud::ValueType::Text: return value.toString();
    // The content of bytes is never printed, only its size, e.g. "Blob(16 bytes)".
    case cloud::ValueType::Bytes: return QStringLiteral("Blob(%1 bytes)").arg(value.toByteArray().size());
    case cloud::ValueType::Time: {
        const auto ts = value.value<cloud::Timestamp>();
        return QStringLiteral("Timestamp(seconds=%1, nanoseconds=%2)").arg(ts.seconds).arg(ts.nanoseconds);
    }
    case cloud::ValueType::Array: {
        QStringList parts;
        for (const auto &v : value.toList()) parts << textOf(v, depth + 1);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case cloud::ValueType::Map: {
        QStringList parts;
        const auto m = value.toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            parts << it.key() + QStringLiteral(": ") + textOf(it.value(), depth + 1);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    case cloud::ValueType::Other: break;
    }
    // Types outside the value model fall through to here. A QDateTime is printed with
    // milliseconds, plus a Z suffix only when it is UTC. Anything else is shown by its meta type
    // name.
    if (value.metaType() == QMetaType::fromType<QDateTime>()) {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) return QStringLiteral("null");
        QString s = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        if (dt.timeSpec() == Qt::UTC) s += QLatin1Char('Z');
        return s;
    }
    return QStringLiteral("Instance of '%1'").arg(QString::fromLatin1(value.metaType().name()));
}

void jsonString(QByteArray &out, const QString &s)
{
    out += '"';
    // Plain runs are encoded whole: a character beyond the BMP is two UTF-16
    // units that only make sense together.
    qsizetype plain = 0;
    // Appends the unescaped run from plain up to end as UTF-8, so surrogate pairs inside a run are
    // encoded together.
    const auto flush = [&](qsizetype end) {
        if (end > plain) out += QStringView(s).sliced(plain, end - plain).toUtf8();
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s.at(i).unicode();
        const char *escaped = nullptr;
        switch (u) {
        case '"': escaped = "\\\""; break;
        case '\\': escaped = "\\\\"; break;
        case '\n': escaped = "\\n"; break;
        case '\r': escaped = "\\r"; break;
        case '\t': escaped = "\\t"; break;
        case '\b': escaped = "\\b"; break;
        case '\f': escaped = "\\f"; break;
        default:
            // Characters at or above 0x20, other than quote and backslash, stay in the current
            // plain run. The continue skips the flush.
            if (u >= 0x20) continue;
        }
        // Before an escape, the pending run is written out, and the next run starts just after
        // this character.
        flush(i);
        plain = i + 1;
        if (escaped) out += escaped;
        else out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0')).toLatin1();
    }
    flush(s.size());
    out += '"';
}

void json(QByteArray &out, const QVariant &value, int depth)
{
    // Past the depth limit the subtree becomes null, so the output is still well-formed JSON.
    if (depth > kMaxTextDepth) { out += "null"; return; }
    if (isOrdered(value)) {
        out += '{';
        bool first = true;
        for (const auto &[k, v] : value.value<OrderedFields>()) {
            if (!first) out += ',';
            first = false;
            jsonString(out, k);
            out += ':';
            json(out, v, depth + 1);
        }
        out += '}';
        return;
    }
    switch (cloud::valueType(value)) {
    case cloud::ValueType::Null: out += "null"; return;
    case cloud::ValueType::Boolean: out += value.toBool() ? "true" : "false"; return;
    // This reuses textOf, so unsigned values above the qint64 maximum are written with their full
    // digits too.
    case cloud::ValueType::Integer: out += textOf(value, 0).toLatin1(); return;
    case cloud::ValueType::Real: {
        const double d = value.toDouble();
        // JSON has no NaN or infinity, so those values are written as null.
        out += std::isfinite(d) ? numfmt::numToString(d).toLatin1() : QByteArray("null");
        return;
    }
    case cloud::ValueType::Text: jsonString(out, value.toString()); return;
    // Bytes are written as a base64 JSON string.
    case cloud::ValueType::Bytes: jsonString(out, QString::fromLatin1(value.toByteArray().toBase64())); return;
    case cloud::ValueType::Time: {
        const auto ts = value.value<cloud::Timestamp>();
        if (!timestampInRange(ts)) { out += "null"; return; }
        // An in-range time stamp becomes a UTC ISO string with milliseconds and a Z suffix. An
        // out-of-range one becomes null.
        jsonString(out, QDateTime::fromMSecsSinceEpoch(ts.toMillis(), QTimeZone::utc()).toString(Qt::ISODateWithMs));
        return;
    }
    case cloud::ValueType::Array: {
        out += '[';
        bool first = true;
        for (const auto &v : value.toList()) {
            if (!first) out += ',';
            first = false;
            json(out, v, depth + 1);
        }
        out += ']';
        return;
    }
    case cloud::ValueType::Map: {
        out += '{';
        bool first = true;
        const auto m = value.toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it) {
            if (!first) out += ',';
            first = false;
            jsonString(out, it.key());
            out += ':';
            json(out, it.value(), depth + 1);
        }
        out += '}';
        return;
    }
    case cloud::ValueType::Other: break;
    }
    // A valid QDateTime is written in ISO form with milliseconds in its own offset. Any other
    // unknown type becomes null.
    if (value.metaType() == QMetaType::fromType<QDateTime>() && value.toDateTime().isValid()) {
        jsonString(out, value.toDateTime().toString(Qt::ISODateWithMs));
        return;
    }
    out += "null";
}

} // namespace

QVariant toPlainValue(const QVariant &value)
{
    if (isOrdered(value)) return toVariantMap(value.value<OrderedFields>());
    // Only a QVariantList is walked. Any other value, including a QVariantMap, is returned as it
    // is, without descending into it.
    if (value.metaType().id() == QMetaType::QVariantList) {
        QVariantList out;
        for (const auto &v : value.toList()) out << toPlainValue(v);
        return out;
    }
    return value;
}

QVariantMap toVariantMap(const OrderedFields &fields)
{
    QVariantMap out;
    // QVariantMap::insert replaces an existing key, so when a key repeats, the last pair wins.
    for (const auto &[k, v] : fields) out.insert(k, toPlainValue(v));
    return out;
}

QString toText(const QVariant &value) { return textOf(value, 0); }

QByteArray toOrderedJson(const QVariant &value)
{
    QByteArray out;
    json(out, value, 0);
    return out;
}

QString typeName(const QVariant &value)
{
    switch (cloud::valueType(value)) {
    case cloud::ValueType::Null: return QStringLiteral("null");
    case cloud::ValueType::Boolean: return QStringLiteral("boolean");
    case cloud::ValueType::Integer: return QStringLiteral("integer");
    case cloud::ValueType::Real: return QStringLiteral("real");
    case cloud::ValueType::Text: return QStringLiteral("text");
    case cloud::ValueType::Bytes: return QStringLiteral("bytes");
    case cloud::ValueType::Time: return QStringLiteral("time stamp");
    case cloud::ValueType::Array: return QStringLiteral("list");
    case cloud::ValueType::Map: return QStringLiteral("map");
    case cloud::ValueType::Other: break;
    }
    return QStringLiteral("value of type %1").arg(QString::fromLatin1(value.metaType().name()));
}

bool isNull(const QVariant &value) { return cloud::valueType(value) == cloud::ValueType::Null; }

std::optional<qint64> exactInteger(const QVariant &value)
{
    if (cloud::valueType(value) != cloud::ValueType::Integer) return std::nullopt;
    const int id = value.metaType().id();
    // Unsigned types can exceed the qint64 maximum. Values from 2^63 upward give nothing.
    if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
        const quint64 u = value.toULongLong();
        if (u > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(u);
    }
    return value.toLongLong();
}

std::optional<double> finiteNumber(const QVariant &value)
{
    const auto t = cloud::valueType(value);
    if (t == cloud::ValueType::Integer) {
        if (auto i = exactInteger(value)) return double(*i);
        // An unsigned value too large for qint64 is converted from its unsigned form, so it still
        // gives a finite double.
        return double(value.toULongLong());
    }
    if (t == cloud::ValueType::Real) {
        const double d = value.toDouble();
        if (std::isfinite(d)) return d;
    }
    return std::nullopt;
}

bool timestampInRange(const cloud::Timestamp &ts)
{
    // Nanoseconds must be a normalized fraction of a second, in [0, 1e9).
    return ts.seconds >= kMinSeconds && ts.seconds <= kMaxSeconds && ts.nanoseconds >= 0
        && ts.nanoseconds < 1000000000;
}

bool millisInRange(qint64 ms)
{
    // The range of a date-time in the rest of the system: +-100,000,000 days.
    constexpr qint64 kLimit = 8640000000000000LL;
    return ms >= -kLimit && ms <= kLimit;
}

QDateTime localDateTime(const cloud::Timestamp &ts) { return localFromMillis(ts.toMillis()); }

QDateTime localFromMillis(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Clock::zone()); }

QDateTime compactLocal(const QDateTime &dt)
{
    // An invalid value, a value already in local time, or a clock zone other than the system's is
    // returned unchanged.
    if (!dt.isValid() || dt.timeSpec() == Qt::LocalTime || !Clock::zoneIsSystem()) return dt;
    const QDateTime local = dt.toLocalTime();
    // Any difference in date, time or offset between the two forms keeps the original.
    if (local.date() != dt.date() || local.time() != dt.time() || local.offsetFromUtc() != dt.offsetFromUtc())
        return dt;
    return local;
}

cloud::Timestamp toTimestamp(const QDateTime &dt) { return cloud::Timestamp::fromDateTime(dt); }

QVariant timestampValue(const QDateTime &dt)
{
    // An invalid date-time is stored as null rather than as a time stamp.
    if (!dt.isValid()) return cloud::nullValue();
    return QVariant::fromValue(toTimestamp(dt));
}

QVariant timestampValue(const std::optional<QDateTime> &dt)
{
    return dt ? timestampValue(*dt) : cloud::nullValue();
}

QVariant optionalText(const std::optional<QString> &v) { return v ? QVariant(*v) : cloud::nullValue(); }

} // namespace records
