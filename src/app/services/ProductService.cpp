#include "services/ProductService.h"

#include "backend/ProductRoutes.h"
#include "cloud/Database.h"
#include "facility/Config.h"
#include "utils/CloudAccess.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <vector>

namespace ProductService {

namespace {
QByteArray jsonString(const QString &s)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}
} // namespace

QUrl lookupEndpoint()
{
    return Config::endpoint(QStringLiteral("product_lookup_url"), QString::fromLatin1(productLookupPath));
}

QUrl searchEndpoint()
{
    return Config::endpoint(QStringLiteral("product_search_url"), QString::fromLatin1(productSearchPath));
}

QUrl extractionEndpoint()
{
    return Config::endpoint(QStringLiteral("product_extraction_url"), QString::fromLatin1(productExtractionPath));
}

QUrl addingEndpoint()
{
    return Config::endpoint(QStringLiteral("product_adding_url"), QString::fromLatin1(productAddingPath));
}

QByteArray requestBody(const QString &firstKey, const QString &firstValue, const QString &userId,
                       const QString &token, const QString &lang)
{
    return '{' + jsonString(firstKey) + ':' + jsonString(firstValue) + ",\"user_id\":" + jsonString(userId) +
           ",\"token\":" + jsonString(token) + ",\"lang\":" + jsonString(lang) + '}';
}

QVariantMap productRecord(const QString &id, QVariantMap data)
{
    data.insert(QStringLiteral("id"), id);
    return data;
}

QCoro::Task<QList<QVariantMap>> readProducts(QStringList ids)
{
    cloud::Database *db = database();
    std::vector<QCoro::Task<cloud::DocumentSnapshot>> reads;
    reads.reserve(ids.size());
    for (const QString &id : ids) reads.push_back(db->collection(QStringLiteral("products")).doc(id).get());
    QList<QVariantMap> products;
    for (auto &read : reads) {
        const cloud::DocumentSnapshot snap = co_await read;
        if (snap.exists()) products.append(productRecord(snap.id(), snap.data()));
    }
    co_return products;
}

} // namespace ProductService
