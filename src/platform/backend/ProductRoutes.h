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

// Extraction (productExtractionPath), request {image_urls, lang} with the
// caller's token as a bearer header: image_urls must be two download URLs of
// the local storage naming objects under products/<code>/, both of one code
// (else {"success": false, "error": "No valid image URLs provided"}, or "No
// image URLs provided" when there are none). It reads nothing from pictures:
// it answers what a file <code>.json in the folder of the setting
// "product_extraction_answers" holds ({"data": {...}} or {"error": "..."}),
// else {"success": true, "data": {"product_clarity": "insufficient"}}.
//
// Adding (productAddingPath), request {uid, token, barcode, ...product
// fields}: the fields are checked (a printable code, numbers finite, not
// negative and bounded, texts of bounded length, photo links empty or ours
// under products/<code>/); a code already in `products` is refused. The new
// document takes the product readers' fields (the brand in both languages,
// the front photo as img_link): {"success": true, "data": {"product_id"}}.
// Refusals are {"success": false, "error": ...}.

#include "http/RoutePaths.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QList>
#include <QPair>

class BackendServer;

inline constexpr int kMaxSearchResults = 30;

void addProductRoutes(BackendServer &server);

// The search's ranking over (id, document) pairs, in the order given.
QStringList matchProducts(const QString &query, const QList<QPair<QString, QVariantMap>> &products);
