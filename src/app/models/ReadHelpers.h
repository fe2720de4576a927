#pragma once

// Shared reading and writing helpers of the stored records.
//
// Two reading styles exist. Strict readers (profile, meal, recipe, exercise,
// the older plan and session) refuse a document whose field holds a value of
// another type, and raise RecordError naming the document and the field; they
// never return a half-filled record. Lenient readers (current plans, plan days,
// sessions, sets) convert what they can and fall back to 0, nothing or "".
//
// Numbers from outside are never converted blindly: NaN, infinities and values
// that do not fit the target type are refused (strict) or dropped (lenient).

#include "cloud/Timestamp.h"
#include "cloud/Value.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <optional>

// The app's key lookup in the current language. Records take it as an argument
// so that they never reach for a controller.
using Translate = std::function<QString(const QString &key)>;

// A document refused by a strict reader.
class RecordError : public std::exception {
public:
    RecordError(QString document, QString field, QString message);
    const QString &document() const { return m_document; }
    const QString &field() const { return m_field; }
    const QString &message() const { return m_message; }
    // "document: field: message"
    QString toString() const;
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_document;
    QString m_field;
    QString m_message;
    QByteArray m_what;
};

namespace records {

// A map whose key order is part of the format (text forms, JSON sent to peers).
// Nested maps inside it are OrderedFields too, held in a QVariant.
using OrderedFields = QList<QPair<QString, QVariant>>;

// Deep conversion to a plain document map (key order is lost there).
QVariantMap toVariantMap(const OrderedFields &fields);
QVariant toPlainValue(const QVariant &value);

// The text form the rest of the system prints for a value: "{a: 1, b: 2.0}",
// "[x, y]", "null", "true", reals as numfmt::numToString.
QString toText(const QVariant &value);
// JSON keeping key order and the integer/real difference (2000 vs 2000.0).
QByteArray toOrderedJson(const QVariant &value);

// A number as stored: integer or real, kept apart so that a round trip writes
// back exactly what was read.
class Num {
public:
    Num() = default;
    static Num integer(qint64 v) { Num n; n.m_isInt = true; n.m_int = v; return n; }
    static Num real(double v) { Num n; n.m_isInt = false; n.m_real = v; return n; }
    bool isInteger() const { return m_isInt; }
    qint64 intValue() const { return m_isInt ? m_int : qint64(0); }
    double toDouble() const { return m_isInt ? double(m_int) : m_real; }
    QVariant toVariant() const { return m_isInt ? QVariant(m_int) : QVariant(m_real); }
    bool operator==(const Num &o) const
    {
        return m_isInt == o.m_isInt && (m_isInt ? m_int == o.m_int : m_real == o.m_real);
    }

private:
    bool m_isInt = true;
    qint64 m_int = 0;
    double m_real = 0;
};

// Name of a value's stored type, for messages.
QString typeName(const QVariant &value);
bool isNull(const QVariant &value);

// Exact integer of an integer-typed value; nullopt when it is not an integer or
// does not fit 64 bits.
std::optional<qint64> exactInteger(const QVariant &value);
// Finite number of an integer- or real-typed value.
std::optional<double> finiteNumber(const QVariant &value);

// Time conversions: a stored time stamp is shown as a local date-time in the
// clock's zone, and written back as a time stamp of the same instant.
bool timestampInRange(const cloud::Timestamp &ts);
QDateTime localDateTime(const cloud::Timestamp &ts);
QDateTime localFromMillis(qint64 ms);
bool millisInRange(qint64 ms);
cloud::Timestamp toTimestamp(const QDateTime &dt);
QVariant timestampValue(const QDateTime &dt);              // Timestamp, or null when invalid
QVariant timestampValue(const std::optional<QDateTime> &dt);

// ISO-8601 date or date-time text ("2025-03-04", "2025-03-04T10:00:00.123456Z",
// "2025-03-04 10:00:00+03:00"); invalid when it does not parse.
QDateTime parseIsoDateTime(const QString &text);

QVariant optionalText(const std::optional<QString> &v);

// Strict reading of one document or of one nested map inside it. Every read
// either gives a value of the field's type (or the stated default when the field
// is missing or null) or throws RecordError.
class StrictReader {
public:
    StrictReader(QString document, QVariantMap data, QString path = {});

    const QString &document() const { return m_document; }
    const QVariantMap &data() const { return m_data; }
    bool has(const QString &key) const;            // present and not null
    QVariant raw(const QString &key) const { return m_data.value(key); }
    QString fieldPath(const QString &key) const;
    [[noreturn]] void fail(const QString &key, const QString &message) const;

    QString text(const QString &key, const QString &fallback = {}) const;
    QString requiredText(const QString &key) const;
    std::optional<QString> optText(const QString &key) const;

    qint64 integer(const QString &key, qint64 fallback) const;   // a real is refused
    qint64 requiredInteger(const QString &key) const;
    std::optional<qint64> optInteger(const QString &key) const;
    int int32(const QString &key, int fallback) const;
    std::optional<int> optInt32(const QString &key) const;
    int requiredInt32(const QString &key) const;

    double real(const QString &key, double fallback) const;      // any number, as a real
    std::optional<double> optReal(const QString &key) const;
    Num number(const QString &key, Num fallback) const;          // kept as stored

    bool boolean(const QString &key, bool fallback) const;
    std::optional<bool> optBoolean(const QString &key) const;

    cloud::Timestamp requiredTimestamp(const QString &key) const;
    std::optional<cloud::Timestamp> optTimestamp(const QString &key) const;
    QDateTime requiredDateTime(const QString &key) const;
    std::optional<QDateTime> optDateTime(const QString &key) const;

    QVariantList list(const QString &key) const;                 // missing or null -> empty
    std::optional<QVariantList> optList(const QString &key) const;
    QVariantMap map(const QString &key) const;                   // missing or null -> empty
    std::optional<QVariantMap> optMap(const QString &key) const;
    QStringList textList(const QString &key) const;              // every item text

    // A reader for a nested map (a list item or a map field), errors name the path.
    StrictReader nested(const QString &key, const QVariantMap &map) const;
    // The item of a list at index, required to be a map.
    StrictReader item(const QString &key, qsizetype index, const QVariant &value) const;

    // Type checks of single values, for list items and map entries.
    QString textValue(const QString &field, const QVariant &v) const;
    bool boolValue(const QString &field, const QVariant &v) const;
    qint64 integerValue(const QString &field, const QVariant &v) const;

private:
    QString m_document;
    QVariantMap m_data;
    QString m_path;
};

// Lenient conversions shared by the current plan and session readers.
// _asInt: integers as they are, other numbers rounded (halves away from zero),
// texts parsed as whole numbers ("3.5" gives nothing); anything else nothing.
std::optional<qint64> _asInt(const QVariant &value);
// _asInt narrowed to int; a value that does not fit gives nothing.
std::optional<int> _asInt32(const QVariant &value);
// _asDouble: numbers as reals, texts parsed as reals; non-finite gives nothing.
std::optional<double> _asDouble(const QVariant &value);
// _nonEmpty: the value as text, trimmed; empty gives nothing.
std::optional<QString> _nonEmpty(const QVariant &value);
// _parseDate: time stamps and date-times as local date-times, anything else
// parsed as ISO-8601 text (a day key is local midnight); nothing otherwise.
std::optional<QDateTime> _parseDate(const QVariant &value);
// Any value as text; null gives "".
QString lenientText(const QVariant &value);
// Any value as text; null gives nothing.
std::optional<QString> lenientOptText(const QVariant &value);
// True only when the value is the boolean true.
bool isTrue(const QVariant &value);

} // namespace records
