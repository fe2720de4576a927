/*
 * Checks the named fields of a document before it is written, and throws an invalid-argument error
 * naming the first field that holds no real day key or in-range time stamp.
 */
#include "utils/DatedWrite.h"

#include "cloud/Database.h"
#include "cloud/Error.h"
#include "cloud/Timestamp.h"
#include "models/RecordWriter.h"
#include "utils/DayKey.h"

namespace datedwrite {

namespace {
bool isDay(const QVariant &value)
{
    // A missing field reads as an invalid QVariant, which is not a string, so it fails here.
    if (value.metaType() != QMetaType::fromType<QString>()) return false;
    const QString key = value.toString();
    const QDate day = dayOfKey(key);
    // The round trip keeps only exact keys: "2024-02-30" gives an invalid date, and any text that
    // formats back differently is refused.
    return day.isValid() && dayKey(day) == key;
}

bool isStamp(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<cloud::Timestamp>())
        return records::timestampInRange(value.value<cloud::Timestamp>());
    // Of the field value kinds, only the server's time stamp passes.
    if (value.metaType() == QMetaType::fromType<cloud::FieldValue>())
        return value.value<cloud::FieldValue>().kind == cloud::FieldValue::Kind::ServerTimestamp;
    return false;
}

[[noreturn]] void refuse(const QString &what, const QString &field, const QString &kind)
{
    throw cloud::Error(QStringLiteral("invalid-argument"),
                       QStringLiteral("%1 not written: its \"%2\" is not %3").arg(what, field, kind));
}
} // namespace

void require(const QString &what, const QVariantMap &data, const QStringList &days, const QStringList &stamps)
{
    for (const QString &field : days)
        if (!isDay(data.value(field))) refuse(what, field, QStringLiteral("a day"));
    for (const QString &field : stamps)
        if (!isStamp(data.value(field))) refuse(what, field, QStringLiteral("a time stamp"));
}

} // namespace datedwrite
