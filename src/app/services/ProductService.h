#pragma once

// Reading product documents (the services themselves: BackendClient).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <QCoroTask>

#include <optional>

namespace ProductService {

// The product record handed to the details screen: the document's data with
// `id` set to its identifier.
QVariantMap productRecord(const QString &id, QVariantMap data);

// The product documents of `ids`, read all at once, in the order of `ids`;
// nothing for an id without a document. Any failed read throws.
QCoro::Task<QList<QVariantMap>> readProducts(QStringList ids);

} // namespace ProductService
