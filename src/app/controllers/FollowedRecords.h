#pragma once

#include "cloud/Database.h"
#include "device/CrashReporter.h"
#include "facility/LogCategories.h"
#include "models/RecordReader.h"

#include <QList>
#include <QString>

#include <utility>

// Follows `query` live as a list of records, while `wanted()` holds. Every
// document is read first: an unreadable one keeps the last list and is
// reported. A failed stream is printed ("Error streaming <what>: ..."); each
// whole list goes to `take`.
template <class Record, class Wanted, class Take>
cloud::ListenerRegistration followRecords(const cloud::Query &query, QString what, Wanted wanted, Take take)
{
    return query.addSnapshotListener([what = std::move(what), wanted = std::move(wanted), take = std::move(take)](
                                         const cloud::QuerySnapshot &snap, const std::optional<cloud::Error> &err) {
        if (!wanted()) return;
        if (err) {
            qCWarning(lcProfile).noquote() << QStringLiteral("Error streaming ") + what + QStringLiteral(": ") + err->toString();
            return;
        }
        QList<Record> records;
        try {
            for (const auto &doc : snap.docs()) records.append(Record::fromFirestore(doc.id(), doc.data()));
        } catch (const RecordError &e) {
            CrashReporter::recordError(e.toString(), {}, false);
            return;
        }
        take(std::move(records));
    });
}
