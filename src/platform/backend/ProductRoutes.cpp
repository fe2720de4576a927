#include "backend/ProductRoutes.h"

#include "backend/BackendServer.h"
#include "backend/FoodTable.h"
#include "cloud/Database.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace {

const char *const kSearchedFields[] = {"product_name_ar", "product_name_en", "brand_name_ar", "brand_name_en"};

QCoro::Task<BackendReply> lookup(QPointer<BackendServer> server, BackendCall call)
{
    const QJsonValue code = call.json.value(QLatin1String("barcode"));
    if (!code.isString()) co_return BackendReply::error(400, QStringLiteral("Expected a text \"barcode\""));
    cloud::Database *db = server ? server->database() : nullptr;
    if (!db) co_return BackendReply::error(503, QStringLiteral("No database"));
    auto query = db->collection(QStringLiteral("products")).whereEqualTo(QStringLiteral("barcode"), code.toString()).limit(1).get();
    const cloud::QuerySnapshot found = co_await query;
    if (found.empty()) co_return BackendReply::error(404, QStringLiteral("Product not found"));
    co_return BackendReply::json({{QStringLiteral("status"), QStringLiteral("success")},
                                  {QStringLiteral("product_id"), found.docs().first().id()}});
}

QCoro::Task<BackendReply> search(QPointer<BackendServer> server, BackendCall call)
{
    const QJsonValue text = call.json.value(QLatin1String("query"));
    if (!text.isString()) co_return BackendReply::error(400, QStringLiteral("Expected a text \"query\""));
    cloud::Database *db = server ? server->database() : nullptr;
    if (!db) co_return BackendReply::error(503, QStringLiteral("No database"));
    QList<QPair<QString, QVariantMap>> products;
    if (!text.toString().trimmed().isEmpty()) {
        auto read = db->collection(QStringLiteral("products")).get();
        const cloud::QuerySnapshot all = co_await read;
        for (const cloud::DocumentSnapshot &doc : all.docs()) products.append({doc.id(), doc.data()});
    }
    co_return BackendReply::json({{QStringLiteral("status"), QStringLiteral("success")},
                                  {QStringLiteral("results"),
                                   QJsonArray::fromStringList(matchProducts(text.toString(), products))}});
}

} // namespace

QStringList matchProducts(const QString &query, const QList<QPair<QString, QVariantMap>> &products)
{
    const QString q = FoodTable::normalize(query.trimmed());
    if (q.isEmpty()) return {};
    QStringList prefix, inside;
    for (const auto &[id, doc] : products) {
        bool starts = false, contains = false;
        for (const char *field : kSearchedFields) {
            const QVariant value = doc.value(QLatin1String(field));
            if (value.typeId() != QMetaType::QString) continue;
            const QString name = FoodTable::normalize(value.toString());
            starts = starts || name.startsWith(q);
            contains = contains || name.contains(q);
        }
        if (starts) prefix << id;
        else if (contains) inside << id;
    }
    return (prefix + inside).mid(0, kMaxSearchResults);
}

void addProductRoutes(BackendServer &server)
{
    QPointer<BackendServer> self(&server);
    server.addJsonRoute(QString::fromLatin1(productLookupPath),
                        [self](BackendCall call) { return lookup(self, std::move(call)); });
    server.addJsonRoute(QString::fromLatin1(productSearchPath),
                        [self](BackendCall call) { return search(self, std::move(call)); });
}
