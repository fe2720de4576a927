/*
 * Converts Firestore-style values into text, into JSON and into typed C++ values, and reports bad
 * records as RecordError with a document name and a dotted field path. Text and JSON rendering
 * walk nested lists and maps up to a fixed depth. OrderedFields keep their insertion order, while
 * QVariantMap comes out in its sorted key order. StrictReader treats a missing or null field as
 * absent and throws on any value of the wrong type. Its nested and item readers carry the path
 * down, so an error names the exact field. The lenient helpers at the end return nullopt instead
 * of throwing, and time helpers read dates in Clock::zone().
 */
#include "models/ReadHelpers.h"

#include "facility/Clock.h"
#include "utils/NumberFormat.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

RecordError::RecordError(QString document, QString field, QString message)
    : m_document(std::move(document)), m_field(std::move(field)), m_message(std::move(message))
{
    // The UTF-8 text is built once at construction and held in m_what, so it lives as long as the
    // error object.
    m_what = toString().toUtf8();
}

QString RecordError::toString() const
{
    // Gives texts such as "meals: components[2].name: expected text, found integer".
    return m_document + QStringLiteral(": ") + m_field + QStringLiteral(": ") + m_message;
}

namespace records {

namespace {

// Ordered fields are matched by their exact meta type and are checked before the type switch in
// each renderer, so they keep their insertion order.
bool isOrdered(const QVariant &v) { return v.metaType() == QMetaType::fromType<OrderedFields>(); }

// Past this nesting depth, textOf writes "..." and json writes null, which keeps recursion bounded
// on deeply nested input.
constexpr int kMaxTextDepth = 64;

// Firestore's representable range: 0001-01-01 to 9999-12-31.
constexpr qint64 kMinSeconds = -62135596800LL;
constexpr qint64 kMaxSeconds = 253402300799LL;

// Human-readable form used in messages and by lenient text reads: integers plain, reals through
// numToString so 3 stays "3.0", maps in QVariantMap's sorted key order.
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
        // Only unsigned values above the qint64 maximum reach here; reading them as unsigned keeps
        // their digits instead of a wrapped negative number.
        return QString::number(value.toULongLong());
    }
    case cloud::ValueType::Real: return numfmt::numToString(value.toDouble());
    case cloud::ValueType::Text: return value.toString();
    // Bytes show only their length, never their content.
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
    // QDateTime is not a cloud value type and is handled after the switch: an invalid one prints
    // "null", and a UTC one gets a trailing "Z".
    if (value.metaType() == QMetaType::fromType<QDateTime>()) {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) return QStringLiteral("null");
        QString s = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        if (dt.timeSpec() == Qt::UTC) s += QLatin1Char('Z');
        return s;
    }
    // Any other type is named by its meta type, so the text at least says what it was.
    return QStringLiteral("Instance of '%1'").arg(QString::fromLatin1(value.metaType().name()));
}

void jsonString(QByteArray &out, const QString &s)
{
    out += '"';
    for (QChar c : s) {
        const char16_t u = c.unicode();
        switch (u) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (u < 0x20) out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0')).toLatin1();
            else out += QString(c).toUtf8();
        }
    }
    out += '"';
}

// Compact JSON with no whitespace. Ordered fields are written in insertion order, which is what
// keeps stored reals and key orders as the rest of the system expects them.
void json(QByteArray &out, const QVariant &value, int depth)
{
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
    // Reuses textOf so that unsigned values above the qint64 range keep their full digits.
    case cloud::ValueType::Integer: out += textOf(value, 0).toLatin1(); return;
    case cloud::ValueType::Real: {
        const double d = value.toDouble();
        // JSON has no form for NaN or infinity, so those are written as null; finite reals keep
        // ".0" when whole.
        out += std::isfinite(d) ? numfmt::numToString(d).toLatin1() : QByteArray("null");
        return;
    }
    case cloud::ValueType::Text: jsonString(out, value.toString()); return;
    // Bytes become a base64 string.
    case cloud::ValueType::Bytes: jsonString(out, QString::fromLatin1(value.toByteArray().toBase64())); return;
    case cloud::ValueType::Time: {
        const auto ts = value.value<cloud::Timestamp>();
        // A timestamp outside the range that timestampInRange accepts is written as null; any
        // other becomes an ISO string in UTC with milliseconds.
        if (!timestampInRange(ts)) { out += "null"; return; }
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
    // A valid QDateTime is written as ISO text with milliseconds in its own time spec; an invalid
    // one and every other unknown type become null.
    if (value.metaType() == QMetaType::fromType<QDateTime>() && value.toDateTime().isValid()) {
        jsonString(out, value.toDateTime().toString(Qt::ISODateWithMs));
        return;
    }
    out += "null";
}

} // namespace

// Replaces OrderedFields with QVariantMap at this level and inside lists. A plain QVariantMap is
// returned untouched, so ordered fields nested inside one stay as they are.
QVariant toPlainValue(const QVariant &value)
{
    if (isOrdered(value)) return toVariantMap(value.value<OrderedFields>());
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
    // Insertion order is lost here, and when a key repeats, the later value replaces the earlier
    // one.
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

// Used in "expected X, found Y" messages; unknown types are named by their meta type.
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

// Only what cloud::valueType classes as Null counts; has() and the lenient helpers build on this.
bool isNull(const QVariant &value) { return cloud::valueType(value) == cloud::ValueType::Null; }

std::optional<qint64> exactInteger(const QVariant &value)
{
    if (cloud::valueType(value) != cloud::ValueType::Integer) return std::nullopt;
    const int id = value.metaType().id();
    // Unsigned values above the qint64 maximum have no exact signed form and give nullopt; all
    // other integer types go through toLongLong.
    if (id == QMetaType::ULongLong || id == QMetaType::ULong) {
        const quint64 u = value.toULongLong();
        if (u > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return qint64(u);
    }
    return value.toLongLong();
}

// Every integer gives a double, including unsigned ones beyond qint64, which may lose precision; a
// real counts only when finite; text is not parsed here.
std::optional<double> finiteNumber(const QVariant &value)
{
    const auto t = cloud::valueType(value);
    if (t == cloud::ValueType::Integer) {
        if (auto i = exactInteger(value)) return double(*i);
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
    // Seconds must lie in the range set by the constants above, and nanoseconds must lie in [0,
    // 1e9).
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

// All dates read from records are shown in Clock::zone(), not in the system zone.
QDateTime localFromMillis(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Clock::zone()); }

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

// An absent text is written as an explicit null value, not left out.
QVariant optionalText(const std::optional<QString> &v) { return v ? QVariant(*v) : cloud::nullValue(); }

QDateTime parseIsoDateTime(const QString &input)
{
    // Accepts a signed year of 4 to 6 digits, a date, and an optional time after "T" or a space,
    // with optional colons, an optional fraction and an optional zone of "Z" or ±hh[:mm]. Any
    // failure returns an invalid QDateTime.
    static const QRegularExpression re(QStringLiteral(
        R"(^([+-]?\d{4,6})-(\d\d)-(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?\s?(Z|z|[+-]\d\d(?::?\d\d)?)?)?$)"));
    const auto m = re.match(input.trimmed());
    if (!m.hasMatch()) return {};
    bool ok = false;
    const int year = m.captured(1).toInt(&ok);
    if (!ok) return {};
    const QDate date(year, m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) return {};
    const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // The fraction is cut or padded to milliseconds: ".5" gives 500 and ".123456" gives 123.
    const int ms = m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime time(hour, minute, second, ms);
    if (!time.isValid()) return {};
    const QString zone = m.captured(8);
    // Without a zone, the time is read as a local time in Clock::zone().
    if (zone.isEmpty()) return QDateTime(date, time, Clock::zone());
    int offset = 0;
    if (zone != QLatin1String("Z") && zone != QLatin1String("z")) {
        QString z = zone.mid(1);
        z.remove(QLatin1Char(':'));
        const int hh = z.left(2).toInt();
        const int mm = z.size() > 2 ? z.mid(2, 2).toInt() : 0;
        // Offsets beyond 23:59 are rejected instead of being wrapped.
        if (hh > 23 || mm > 59) return {};
        offset = (hh * 3600 + mm * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    // With a zone, the time is fixed at that offset and then converted, so "12:00+02:00" ends up
    // as the same instant in Clock::zone().
    const QDateTime utc = QDateTime(date, time, QTimeZone(offset));
    if (!utc.isValid()) return {};
    return utc.toTimeZone(Clock::zone());
}

// ---- StrictReader ----------------------------------------------------------

StrictReader::StrictReader(QString document, QVariantMap data, QString path)
    : m_document(std::move(document)), m_data(std::move(data)), m_path(std::move(path))
{
}

bool StrictReader::has(const QString &key) const
{
    const auto it = m_data.constFind(key);
    // A missing key and a null value both count as absent, so both give the fallback or nullopt
    // rather than an error.
    return it != m_data.cend() && !isNull(*it);
}

QString StrictReader::fieldPath(const QString &key) const
{
    // Nested readers prefix their path, so a field reads as "portion.unit" or
    // "components[2].name".
    return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key;
}

void StrictReader::fail(const QString &key, const QString &message) const
{
    // Always throws; callers rely on this and do not return after calling it.
    throw RecordError(m_document, fieldPath(key), message);
}

static QString expected(const char *what, const QVariant &found)
{
    return QStringLiteral("expected %1, found %2").arg(QLatin1String(what), typeName(found));
}

QString StrictReader::textValue(const QString &field, const QVariant &v) const
{
    // Only real text is accepted, with no conversion, so a number here is an error, not its
    // digits.
    if (cloud::valueType(v) != cloud::ValueType::Text) fail(field, expected("text", v));
    return v.toString();
}

bool StrictReader::boolValue(const QString &field, const QVariant &v) const
{
    if (cloud::valueType(v) != cloud::ValueType::Boolean) fail(field, expected("a boolean", v));
    return v.toBool();
}

qint64 StrictReader::integerValue(const QString &field, const QVariant &v) const
{
    if (cloud::valueType(v) != cloud::ValueType::Integer) fail(field, expected("an integer", v));
    const auto i = exactInteger(v);
    // An unsigned value above the qint64 range is an integer in type but still fails here.
    if (!i) fail(field, QStringLiteral("integer does not fit 64 bits"));
    return *i;
}

QString StrictReader::text(const QString &key, const QString &fallback) const
{
    // The fallback covers only absence: a present value of the wrong type still throws.
    return has(key) ? textValue(key, raw(key)) : fallback;
}

QString StrictReader::requiredText(const QString &key) const
{
    // A null value counts as missing here as well.
    if (!has(key)) fail(key, QStringLiteral("required text is missing"));
    return textValue(key, raw(key));
}

std::optional<QString> StrictReader::optText(const QString &key) const
{
    if (!has(key)) return std::nullopt;
    return textValue(key, raw(key));
}

qint64 StrictReader::integer(const QString &key, qint64 fallback) const
{
    return has(key) ? integerValue(key, raw(key)) : fallback;
}

qint64 StrictReader::requiredInteger(const QString &key) const
{
    if (!has(key)) fail(key, QStringLiteral("required integer is missing"));
    return integerValue(key, raw(key));
}

std::optional<qint64> StrictReader::optInteger(const QString &key) const
{
    if (!has(key)) return std::nullopt;
    return integerValue(key, raw(key));
}

static int narrow(const StrictReader &r, const QString &key, qint64 v)
{
    // Example: a stored 3000000000 fails with "integer 3000000000 is out of range" instead of
    // being truncated.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        r.fail(key, QStringLiteral("integer %1 is out of range").arg(v));
    return int(v);
}

int StrictReader::int32(const QString &key, int fallback) const
{
    return has(key) ? narrow(*this, key, integerValue(key, raw(key))) : fallback;
}

std::optional<int> StrictReader::optInt32(const QString &key) const
{
    if (!has(key)) return std::nullopt;
    return narrow(*this, key, integerValue(key, raw(key)));
}

int StrictReader::requiredInt32(const QString &key) const
{
    return narrow(*this, key, requiredInteger(key));
}

// Keeps the stored kind, so an integer 320 stays an integer and a real 320.0 stays a real. Unlike
// ProductRecord::number, text is never parsed here; non-finite reals and other types throw.
Num StrictReader::number(const QString &key, Num fallback) const
{
    if (!has(key)) return fallback;
    const QVariant v = raw(key);
    const auto t = cloud::valueType(v);
    if (t == cloud::ValueType::Integer) return Num::integer(integerValue(key, v));
    if (t == cloud::ValueType::Real) {
        const double d = v.toDouble();
        if (!std::isfinite(d)) fail(key, QStringLiteral("number is not finite"));
        return Num::real(d);
    }
    fail(key, expected("a number", v));
}

double StrictReader::real(const QString &key, double fallback) const
{
    // has() has already been checked, so the empty fallback passed to number is never used.
    return has(key) ? number(key, {}).toDouble() : fallback;
}

std::optional<double> StrictReader::optReal(const QString &key) const
{
    if (!has(key)) return std::nullopt;
    return number(key, {}).toDouble();
}

bool StrictReader::boolean(const QString &key, bool fallback) const
{
    return has(key) ? boolValue(key, raw(key)) : fallback;
}

std::optional<bool> StrictReader::optBoolean(const QString &key) const
{
    if (!has(key)) return std::nullopt;
    return boolValue(key, raw(key));
}

std::optional<cloud::Timestamp> StrictReader::optTimestamp(const QString &key) const
{
    if (!has(key)) return std::nullopt;
    const QVariant v = raw(key);
    // The type is checked first and then the range, so an out-of-range time stamp throws instead
    // of producing a date that cannot be shown.
    if (cloud::valueType(v) != cloud::ValueType::Time) fail(key, expected("a time stamp", v));
    const auto ts = v.value<cloud::Timestamp>();
    if (!timestampInRange(ts)) fail(key, QStringLiteral("time stamp is out of range"));
    return ts;
}

cloud::Timestamp StrictReader::requiredTimestamp(const QString &key) const
{
    if (!has(key)) fail(key, QStringLiteral("required time stamp is missing"));
    // optTimestamp cannot return nullopt here because has(key) was true, and it throws on any bad
    // value.
    return *optTimestamp(key);
}

QDateTime StrictReader::requiredDateTime(const QString &key) const
{
    // Converted to Clock::zone(), like every other date read.
    return localDateTime(requiredTimestamp(key));
}

std::optional<QDateTime> StrictReader::optDateTime(const QString &key) const
{
    const auto ts = optTimestamp(key);
    if (!ts) return std::nullopt;
    return localDateTime(*ts);
}

std::optional<QVariantList> StrictReader::optList(const QString &key) const
{
    if (!has(key)) return std::nullopt;
    const QVariant v = raw(key);
    // A present value that is not a list throws; list() turns only absence into an empty list.
    if (cloud::valueType(v) != cloud::ValueType::Array) fail(key, expected("a list", v));
    return v.toList();
}

QVariantList StrictReader::list(const QString &key) const { return optList(key).value_or(QVariantList{}); }

std::optional<QVariantMap> StrictReader::optMap(const QString &key) const
{
    if (!has(key)) return std::nullopt;
    const QVariant v = raw(key);
    if (cloud::valueType(v) != cloud::ValueType::Map) fail(key, expected("a map", v));
    return v.toMap();
}

QVariantMap StrictReader::map(const QString &key) const { return optMap(key).value_or(QVariantMap{}); }

QStringList StrictReader::textList(const QString &key) const
{
    QStringList out;
    const QVariantList l = list(key);
    for (qsizetype i = 0; i < l.size(); ++i)
        out << textValue(QStringLiteral("%1[%2]").arg(key).arg(i), l.at(i));
    return out;
}

StrictReader StrictReader::nested(const QString &key, const QVariantMap &map) const
{
    // The nested reader keeps the document name and extends the path with the key.
    return StrictReader(m_document, map, fieldPath(key));
}

StrictReader StrictReader::item(const QString &key, qsizetype index, const QVariant &value) const
{
    const QString field = QStringLiteral("%1[%2]").arg(key).arg(index);
    // A list element must be a map; its reader's path becomes key[index], so later errors read as
    // "components[2].name".
    if (cloud::valueType(value) != cloud::ValueType::Map) fail(field, expected("a map", value));
    return StrictReader(m_document, value.toMap(), fieldPath(field));
}

// ---- lenient conversions ---------------------------------------------------

static std::optional<qint64> parseWholeNumber(const QString &text)
{
    // Only an optional sign and digits pass, so "12.0", "1e3" and empty text are rejected;
    // toLongLong then rejects values that overflow 64 bits.
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?\d+$)"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok, 10);
    if (!ok) return std::nullopt; // does not fit 64 bits
    return v;
}

std::optional<qint64> _asInt(const QVariant &value)
{
    switch (cloud::valueType(value)) {
    case cloud::ValueType::Integer: return exactInteger(value);
    case cloud::ValueType::Real: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) return std::nullopt;
        // std::round rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        const double r = std::round(d);
        // The bounds are ±2^63: -2^63 fits in qint64, while 2^63 and anything beyond it give
        // nullopt instead of an undefined cast.
        if (r >= 9223372036854775808.0 || r < -9223372036854775808.0) return std::nullopt;
        return qint64(r);
    }
    case cloud::ValueType::Text: return parseWholeNumber(value.toString());
    default: return std::nullopt;
    }
}

std::optional<int> _asInt32(const QVariant &value)
{
    const auto v = _asInt(value);
    // Values outside the int range give nullopt, as do all that _asInt rejects.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return std::nullopt;
    return int(*v);
}

std::optional<double> _asDouble(const QVariant &value)
{
    switch (cloud::valueType(value)) {
    case cloud::ValueType::Integer:
    case cloud::ValueType::Real: return finiteNumber(value);
    case cloud::ValueType::Text: {
        const QString t = value.toString().trimmed();
        if (t.isEmpty()) return std::nullopt;
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok || !std::isfinite(d)) return std::nullopt;
        return d;
    }
    default: return std::nullopt;
    }
}

std::optional<QString> _nonEmpty(const QVariant &value)
{
    if (isNull(value)) return std::nullopt;
    // Any non-null value is rendered with toText and trimmed, so the integer 0 gives "0" while "
    // " gives nullopt.
    const QString t = toText(value).trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

std::optional<QDateTime> _parseDate(const QVariant &value)
{
    if (isNull(value)) return std::nullopt;
    // A time stamp in range becomes local time, and an out-of-range one gives nullopt.
    if (cloud::valueType(value) == cloud::ValueType::Time) {
        const auto ts = value.value<cloud::Timestamp>();
        if (!timestampInRange(ts)) return std::nullopt;
        return localDateTime(ts);
    }
    if (value.metaType() == QMetaType::fromType<QDateTime>()) {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) return std::nullopt;
        // A valid QDateTime is returned in its own time spec, without conversion to Clock::zone().
        return dt;
    }
    // Any other value is parsed from its text form, so a number such as 5 becomes "5", fails the
    // ISO pattern and gives nullopt.
    const QDateTime dt = parseIsoDateTime(toText(value));
    if (!dt.isValid()) return std::nullopt;
    return dt;
}

// Null gives an empty string; any other value is rendered with toText.
QString lenientText(const QVariant &value) { return isNull(value) ? QString() : toText(value); }

std::optional<QString> lenientOptText(const QVariant &value)
{
    if (isNull(value)) return std::nullopt;
    return toText(value);
}

bool isTrue(const QVariant &value)
{
    // Only a real boolean true counts; the text "true" or the integer 1 give false.
    return cloud::valueType(value) == cloud::ValueType::Boolean && value.toBool();
}

} // namespace records
