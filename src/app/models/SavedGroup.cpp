/*
 * Turns one stored group document into a SavedGroup, taking the id from the caller and reading the
 * name, emoji, item ids and creation time field by field.
 */
#include "models/SavedGroup.h"

#include "cloud/Timestamp.h"
#include "models/RecordReader.h"

SavedGroup SavedGroup::fromFirestore(const QString &id, const QVariantMap &data)
{
    SavedGroup g;
    g.id = id;
    g.name = records::lenientText(data.value(QStringLiteral("name")));
    // The emoji keeps defaultEmoji() unless the helper returns a value.
    if (auto emoji = records::lenientOptText(data.value(QStringLiteral("emoji")))) g.emoji = *emoji;
    const QVariant ids = data.value(QStringLiteral("itemIds"));
    // A non-list itemIds leaves the list empty; list elements keep their stored order.
    if (ids.typeId() == QMetaType::QVariantList)
        for (const QVariant &v : ids.toList()) g.itemIds.append(records::lenientText(v));
    const QVariant created = data.value(QStringLiteral("createdAt"));
    if (created.metaType() == QMetaType::fromType<cloud::Timestamp>())
        g.createdAt = created.value<cloud::Timestamp>().toDateTime();
    return g;
}
