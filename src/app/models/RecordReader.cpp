/*
 * Turns stored document maps into typed values in two ways. A StrictReader wraps one map together
 * with the document name and a dotted field path. Each typed accessor checks presence with has(),
 * then checks the stored type through a *Value helper, and on any mismatch throws a RecordError
 * whose text joins the document, the path and a message. nested() and item() build child readers
 * that extend the path, so an error deep in a record names the full field. The lenient free
 * functions instead give nullopt or an empty value for anything they cannot convert, and they use
 * parseIsoDateTime for date text.
 */
#include "models/RecordReader.h"

#include "facility/Clock.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

RecordError::RecordError(QString document, QString field, QString message)
    : m_document(std::move(document)), m_field(std::move(field)), m_message(std::move(message))
{
    // The UTF-8 form is cached because what() hands out a raw pointer that must stay valid as long
    // as the exception lives. It is built after the three fields are set, so toString sees them.
    m_what = toString().toUtf8();
}

QString RecordError::toString() const
{
    return m_document + QStringLiteral(": ") + m_field + QStringLiteral(": ") + m_message;
}

namespace records {

QDateTime parseIsoDateTime(const QString &input)
{
    static const QRegularExpression re(QStringLiteral(
        R"(^([+-]?\d{4,6})-(\d\d)-(\d\d)(?:[T ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?\s?(Z|z|[+-]\d\d(?::?\d\d)?)?)?$)"));
    const auto m = re.match(input.trimmed());
    if (!m.hasMatch()) return {};
    bool ok = false;
    const int year = m.captured(1).toInt(&ok);
    if (!ok) return {};
    // QDate rejects impossible days such as month 13 or February 30, which the regex lets through.
    const QDate date(year, m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid()) return {};
    const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // The fraction is cut or padded to milliseconds, so ".5" becomes "500" (500 ms) and ".123456"
    // becomes "123" (123 ms).
    const int ms = m.captured(7).isEmpty() ? 0 : m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime time(hour, minute, second, ms);
    // QTime rejects values the regex still allows, such as hour 24 or second 60.
    if (!time.isValid()) return {};
    const QString zone = m.captured(8);
    // With no zone suffix the text is read as wall time in the clock's zone.
    if (zone.isEmpty()) return QDateTime(date, time, Clock::zone());
    int offset = 0;
    if (zone != QLatin1String("Z") && zone != QLatin1String("z")) {
        QString z = zone.mid(1);
        z.remove(QLatin1Char(':'));
        const int hh = z.left(2).toInt();
        const int mm = z.size() > 2 ? z.mid(2, 2).toInt() : 0;
        if (hh > 23 || mm > 59) return {};
        // For "-03:30", z becomes "0330", hh is 3 and mm is 30, so offset = -(10800 + 1800) =
        // -12600 seconds.
        offset = (hh * 3600 + mm * 60) * (zone.startsWith(QLatin1Char('-')) ? -1 : 1);
    }
    const QDateTime utc = QDateTime(date, time, QTimeZone(offset));
    if (!utc.isValid()) return {};
    // The instant is kept, but it is expressed in Clock::zone(), so results with and without a
    // suffix share one zone.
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
    // A key that holds null counts as absent, so every fallback and optional accessor treats null
    // the same as missing.
    return it != m_data.cend() && !isNull(*it);
}

QString StrictReader::fieldPath(const QString &key) const
{
    // A path of "sets[2]" with key "reps" gives "sets[2].reps". At the top level the key alone is
    // used.
    return m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key;
}

void StrictReader::fail(const QString &key, const QString &message) const
{
    throw RecordError(m_document, fieldPath(key), message);
}

static QString expected(const char *what, const QVariant &found)
{
    // Builds messages such as "expected an integer, found real" from typeName().
    return QStringLiteral("expected %1, found %2").arg(QLatin1String(what), typeName(found));
}

QString StrictReader::textValue(const QString &field, const QVariant &v) const
{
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
    // A value of Integer type can still be unsigned and above the qint64 maximum, and exactInteger
    // rejects it.
    const auto i = exactInteger(v);
    if (!i) fail(field, QStringLiteral("integer does not fit 64 bits"));
    return *i;
}

QString StrictReader::text(const QString &key, const QString &fallback) const
{
    // Only a missing or null key uses the fallback. A present value of the wrong type throws
    // instead.
    return has(key) ? textValue(key, raw(key)) : fallback;
}

QString StrictReader::requiredText(const QString &key) const
{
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
    // The value is read as a qint64 and range-checked, so 3000000000 throws "out of range" instead
    // of wrapping to a negative int.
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
    // requiredInteger already throws when the key is missing, so only the range check is left
    // here.
    return narrow(*this, key, requiredInteger(key));
}

Num StrictReader::number(const QString &key, Num fallback) const
{
    if (!has(key)) return fallback;
    const QVariant v = raw(key);
    const auto t = cloud::valueType(v);
    // An integer stays a Num integer, so writing it back gives 2000, not 2000.0.
    if (t == cloud::ValueType::Integer) return Num::integer(integerValue(key, v));
    if (t == cloud::ValueType::Real) {
        const double d = v.toDouble();
        if (!std::isfinite(d)) fail(key, QStringLiteral("number is not finite"));
        return Num::real(d);
    }
    // fail is noreturn, so no value needs to follow for the non-number case.
    fail(key, expected("a number", v));
}

double StrictReader::real(const QString &key, double fallback) const
{
    // has() is already true here, so number() never uses its default. An integer is widened to
    // double.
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
    if (cloud::valueType(v) != cloud::ValueType::Time) fail(key, expected("a time stamp", v));
    const auto ts = v.value<cloud::Timestamp>();
    // The range check also requires nanoseconds within [0, 1e9).
    if (!timestampInRange(ts)) fail(key, QStringLiteral("time stamp is out of range"));
    return ts;
}

cloud::Timestamp StrictReader::requiredTimestamp(const QString &key) const
{
    if (!has(key)) fail(key, QStringLiteral("required time stamp is missing"));
    // has() was checked above, so optTimestamp either throws or returns a value. It never returns
    // nullopt.
    return *optTimestamp(key);
}

QDateTime StrictReader::requiredDateTime(const QString &key) const
{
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
    if (cloud::valueType(v) != cloud::ValueType::Array) fail(key, expected("a list", v));
    return v.toList();
}

// A missing or null key gives an empty list, but a value that is not a list still throws through
// optList.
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
    // The child keeps the document name and extends the path, so its errors read
    // "parent.key.field".
    return StrictReader(m_document, map, fieldPath(key));
}

StrictReader StrictReader::item(const QString &key, qsizetype index, const QVariant &value) const
{
    const QString field = QStringLiteral("%1[%2]").arg(key).arg(index);
    // For key "sets" and index 2, the field is "sets[2]", and it becomes both the error name and
    // the child's path prefix.
    if (cloud::valueType(value) != cloud::ValueType::Map) fail(field, expected("a map", value));
    return StrictReader(m_document, value.toMap(), fieldPath(field));
}

// ---- lenient conversions ---------------------------------------------------

static std::optional<qint64> parseWholeNumber(const QString &text)
{
    // Only an optional sign and digits are accepted, so "3.5", "1e3" and "" give nothing.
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
    // An unsigned value above the qint64 maximum gives nothing, because exactInteger refuses it.
    case cloud::ValueType::Integer: return exactInteger(value);
    case cloud::ValueType::Real: {
        const double d = value.toDouble();
        if (!std::isfinite(d)) return std::nullopt;
        // std::round rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
        const double r = std::round(d);
        // 9223372036854775808.0 is 2^63, the first double past the qint64 maximum. This bound
        // keeps the cast defined, and -2^63 itself still fits.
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
    // Text such as "3000000000" parses as a qint64 and is then dropped because it does not fit an
    // int.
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
        // A failed parse and a result that is not finite are both dropped.
        if (!ok || !std::isfinite(d)) return std::nullopt;
        return d;
    }
    default: return std::nullopt;
    }
}

std::optional<QString> _nonEmpty(const QVariant &value)
{
    if (isNull(value)) return std::nullopt;
    // Values that are not text are rendered through toText first, so the integer 5 gives "5".
    // Whitespace-only text gives nothing.
    const QString t = toText(value).trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

std::optional<QDateTime> _parseDate(const QVariant &value)
{
    if (isNull(value)) return std::nullopt;
    if (cloud::valueType(value) == cloud::ValueType::Time) {
        const auto ts = value.value<cloud::Timestamp>();
        if (!timestampInRange(ts)) return std::nullopt;
        return localDateTime(ts);
    }
    // A QDateTime value is returned in its own zone, unlike time stamps, which are moved to the
    // clock's zone.
    if (value.metaType() == QMetaType::fromType<QDateTime>()) {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) return std::nullopt;
        return dt;
    }
    // Anything else, numbers included, is rendered as text and parsed as ISO. A date-only text
    // gives midnight in the clock's zone.
    const QDateTime dt = parseIsoDateTime(toText(value));
    if (!dt.isValid()) return std::nullopt;
    return dt;
}

QString lenientText(const QVariant &value) { return isNull(value) ? QString() : toText(value); }

std::optional<QString> lenientOptText(const QVariant &value)
{
    if (isNull(value)) return std::nullopt;
    return toText(value);
}

bool isTrue(const QVariant &value)
{
    // Text "true" or the integer 1 gives false. Only the boolean type counts.
    return cloud::valueType(value) == cloud::ValueType::Boolean && value.toBool();
}

} // namespace records
