#pragma once

// How stored records write their values: numbers kept integer or real as
// stored, the text form the rest of the system prints, JSON that keeps key
// order, and time stamps. Also the value checks both directions share.

#include "cloud/Timestamp.h"
#include "cloud/Value.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

// The app's key lookup in the current language. Records take it as an argument
// so that they never reach for a controller.
using Translate = std::function<QString(const QString &key)>;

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
// The same instant held in the system's local time when the clock's zone is
// the system's and the local date, time and offset read the same: Qt keeps
// such a value inline, where one in a zone holds a heap copy each (a long
// log holds thousands). Otherwise `dt` as it is.
QDateTime compactLocal(const QDateTime &dt);

QVariant optionalText(const std::optional<QString> &v);

} // namespace records
