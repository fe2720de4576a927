#pragma once

// The app's side of the product services: their addresses (settings
// "product_lookup_url", "product_search_url", "product_extraction_url" and
// "product_adding_url", else the embedded backend),
// their request bodies, and reading product documents.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <QCoroTask>

#include <optional>

namespace ProductService {

// Lookups and searches give up after this long (their failure paths).
inline constexpr int kTimeoutMs = 20000;

QUrl lookupEndpoint();
QUrl searchEndpoint();
QUrl extractionEndpoint();
QUrl addingEndpoint();

// {<firstKey>: <firstValue>, "user_id", "token", "lang"}, in this order.
QByteArray requestBody(const QString &firstKey, const QString &firstValue, const QString &userId,
                       const QString &token, const QString &lang);

// The product record handed to the details screen: the document's data with
// `id` set to its identifier.
QVariantMap productRecord(const QString &id, QVariantMap data);

// The product documents of `ids`, read all at once, in the order of `ids`;
// nothing for an id without a document. Any failed read throws.
QCoro::Task<QList<QVariantMap>> readProducts(QStringList ids);

} // namespace ProductService
