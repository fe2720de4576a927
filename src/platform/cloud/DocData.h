#pragma once

// A document as the engine holds it: read for an answer, kept by a listener,
// or made by a commit.

#include "cloud/Database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace cloud::detail {

Digest digestOf(const QByteArray &bytes);

struct DocData {
    QString id;
    bool exists = false;
    Digest digest; // of the stored form
    // Every field; nothing when `stored` is set (a query's sort fields
    // while it sorts).
    QVariantMap data;
    // The stored form, kept by listeners instead of the decoded fields: a
    // long history held whole costs its bytes, not a map per document.
    QByteArray stored;

    QVariantMap fields() const;
    // The value at a path; nothing when absent.
    std::optional<QVariant> value(const QStringList &path) const;
};

} // namespace cloud::detail
