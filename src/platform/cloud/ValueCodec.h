#pragma once

// Document values inside the database: checking and normalising what callers
// pass, the stored CBOR form, and the ordering queries use.
//
// A normalised value holds exactly one of: nullptr, bool, qint64, double,
// QString, QByteArray, cloud::Timestamp, QVariantList, QVariantMap.

#include "cloud/Timestamp.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace cloud::detail {

// CBOR tag of a time stamp: RFC 9581 extended time, {1: seconds, -9: nanoseconds}.
constexpr quint64 kTimestampTag = 1001;
// The deepest value the reader accepts: a document's own fields are at depth 1.
constexpr int kMaxDepth = 100;
// The hosted database's limit on a document's size (see documentSize).
constexpr qint64 kMaxDocumentSize = 1048576;

QByteArray encodeDocument(const QVariantMap &normalised);
// false when the bytes are not a stored document.
bool decodeDocument(const QByteArray &bytes, QVariantMap *out);
// One top-level field of a stored document: 1 found, 0 absent, -1 damaged.
int decodeTopLevelField(const QByteArray &bytes, const QString &field, QVariant *out);

// How deep the values of a normalised map go (its own fields are depth 1).
int documentDepth(const QVariant &normalised);
// A document's size as the hosted database counts it: its name, each field
// name and value (text as UTF-8 plus one, numbers and times 8, bytes their
// length, null and booleans 1), plus 32.
qint64 documentSize(const QString &collection, const QString &id, const QVariantMap &normalised);

bool isFieldValue(const QVariant &v);

// A plain value (no field-value sentinels anywhere) in normalised form.
// `where` names the field for the message.
bool normaliseValue(const QVariant &in, QVariant *out, QString *error, const QString &where);

// Field paths: dot-separated, no empty segment.
bool splitFieldPath(const QString &path, QStringList *segments);
// The value at a path; nullptr when absent.
const QVariant *valueAt(const QVariantMap &map, const QStringList &path);
void setValueAt(QVariantMap &map, const QStringList &path, const QVariant &value);
void removeValueAt(QVariantMap &map, const QStringList &path);

// Kinds in the order the database sorts them.
enum class Rank { Null = 0, Boolean = 1, Number = 2, Time = 3, Text = 4, Bytes = 5, Array = 8, Map = 9 };
Rank rankOf(const QVariant &normalised);
bool isNaN(const QVariant &normalised);

// Total order over normalised values: by kind, then by value; integers and
// reals compare by value, NaN before every other number; text by code point.
int compareValues(const QVariant &a, const QVariant &b);
int compareText(const QString &a, const QString &b);
inline bool valuesEqual(const QVariant &a, const QVariant &b) { return compareValues(a, b) == 0; }

} // namespace cloud::detail
