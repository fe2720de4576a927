#pragma once

// Reading stored records.
//
// Two reading styles exist. Strict readers (profile, meal, recipe, exercise,
// the older plan and session) refuse a document whose field holds a value of
// another type, and raise RecordError naming the document and the field; they
// never return a half-filled record. Lenient readers (current plans, plan days,
// sessions, sets) convert what they can and fall back to 0, nothing or "".
//
// Numbers from outside are never converted blindly: NaN, infinities and values
// that do not fit the target type are refused (strict) or dropped (lenient).

#include "models/RecordWriter.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <exception>
#include <optional>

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

// ISO-8601 date or date-time text ("2025-03-04", "2025-03-04T10:00:00.123456Z",
// "2025-03-04 10:00:00+03:00"); invalid when it does not parse.
QDateTime parseIsoDateTime(const QString &text);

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
