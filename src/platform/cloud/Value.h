#pragma once

// How document values travel through QVariant, the one contract shared by the
// database, the records and the screens:
//   null      QVariant::fromValue(nullptr)       (an invalid QVariant reads as null too)
//   boolean   bool
//   integer   qint64 (int and other integer types are accepted on input)
//   real      double
//   text      QString
//   bytes     QByteArray
//   time      cloud::Timestamp
//   array     QVariantList
//   map       QVariantMap
// Integer and real never convert into each other on their own.

#include "cloud/Timestamp.h"

#include <QVariant>

namespace cloud {

enum class ValueType { Null, Boolean, Integer, Real, Text, Bytes, Time, Array, Map, Other };

inline ValueType valueType(const QVariant &v)
{
    if (!v.isValid() || v.metaType().id() == QMetaType::Nullptr) return ValueType::Null;
    switch (v.metaType().id()) {
    case QMetaType::Nullptr: return ValueType::Null;
    case QMetaType::Bool: return ValueType::Boolean;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return ValueType::Integer;
    case QMetaType::Double: case QMetaType::Float: return ValueType::Real;
    case QMetaType::QString: return ValueType::Text;
    case QMetaType::QByteArray: return ValueType::Bytes;
    case QMetaType::QVariantList: return ValueType::Array;
    case QMetaType::QVariantMap: return ValueType::Map;
    default: break;
    }
    if (v.metaType() == QMetaType::fromType<Timestamp>()) return ValueType::Time;
    return ValueType::Other;
}

inline QVariant nullValue() { return QVariant::fromValue(nullptr); }

} // namespace cloud
