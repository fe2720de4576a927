/*
 * Reads product documents by id from the cloud database and returns each document's data with its
 * id added as a field.
 */
#include "services/ProductService.h"

#include "cloud/Database.h"
#include "utils/CloudAccess.h"

#include <vector>

namespace ProductService {

QVariantMap productRecord(const QString &id, QVariantMap data)
{
    // An "id" key already in the data is overwritten by the document id.
    data.insert(QStringLiteral("id"), id);
    return data;
}

QCoro::Task<QList<QVariantMap>> readProducts(QStringList ids)
{
    cloud::Database *db = database();
    std::vector<QCoro::Task<cloud::DocumentSnapshot>> reads;
    reads.reserve(ids.size());
    // All reads are created before the first await. Awaiting them in turn keeps the results in the
    // order of ids, and ids without a document are skipped.
    for (const QString &id : ids) reads.push_back(db->collection(QStringLiteral("products")).doc(id).get());
    QList<QVariantMap> products;
    for (auto &read : reads) {
        const cloud::DocumentSnapshot snap = co_await read;
        if (snap.exists()) products.append(productRecord(snap.id(), snap.data()));
    }
    co_return products;
}

} // namespace ProductService
