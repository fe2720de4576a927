#pragma once

// The stand-ins of the product services, on the product documents of the
// local cloud (`products`).
//
// Lookup (productLookupPath), request {barcode, user_id, token, lang}: 200
// {"status": "success", "product_id": <id>} for the product whose `barcode`
// is the code; 404 {"status": "error", "error": "Product not found"} when
// none is. A code that is not text is refused with 400.
//
// Search (productSearchPath), request {query, user_id, token, lang}:
// {"status": "success", "results": [<id>, ...]}: the products whose names or
// brands, in either language, contain the query, compared without case and
// Arabic letter forms (FoodTable::normalize); those where a name or brand
// starts with it first, at most kMaxSearchResults. A blank query finds none.

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QList>
#include <QPair>

class BackendServer;

inline constexpr const char *productLookupPath = "/getProductByBarcode";
inline constexpr const char *productSearchPath = "/findProductsmangopotatokabsa";
inline constexpr int kMaxSearchResults = 30;

void addProductRoutes(BackendServer &server);

// The search's ranking over (id, document) pairs, in the order given.
QStringList matchProducts(const QString &query, const QList<QPair<QString, QVariantMap>> &products);
