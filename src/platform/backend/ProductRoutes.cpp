/*
 * Registers four product routes on the server: barcode lookup, name search, photo-based extraction
 * and adding a product. Lookup and adding read the products collection by its barcode field, while
 * search loads every product and ranks them with matchProducts. Extraction accepts only a pair of
 * stored photos under one code's folder and answers from a configured folder of prepared JSON
 * answers, else reports the product unclear. Adding validates every field before touching the
 * database, then stores one document per code inside a transaction.
 */
#include "backend/ProductRoutes.h"

#include "backend/BackendServer.h"
#include "backend/FoodTable.h"
#include "cloud/Database.h"
#include "cloud/Storage.h"
#include "facility/Config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QUrl>
#include <cmath>

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

namespace {

// The fields matchProducts compares the query against; non-text values under them are skipped.
const char *const kSearchedFields[] = {"product_name_ar", "product_name_en", "brand_name_ar", "brand_name_en"};

QCoro::Task<BackendReply> lookup(QPointer<BackendServer> server, BackendCall call)
{
    const QJsonValue code = call.json.value(QLatin1String("barcode"));
    if (!code.isString()) co_return BackendReply::error(400, QStringLiteral("Expected a text \"barcode\""));
    cloud::Database *db = server ? server->database() : nullptr;
    if (!db) co_return BackendReply::error(503, QStringLiteral("No database"));
    // Only the first document whose barcode field equals the text is taken, and its document id is
    // the answer.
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
    // A blank query skips reading the collection, and matchProducts then answers an empty list.
    if (!text.toString().trimmed().isEmpty()) {
        auto read = db->collection(QStringLiteral("products")).get();
        const cloud::QuerySnapshot all = co_await read;
        for (const cloud::DocumentSnapshot &doc : all.docs()) products.append({doc.id(), doc.data()});
    }
    co_return BackendReply::json({{QStringLiteral("status"), QStringLiteral("success")},
                                  {QStringLiteral("results"),
                                   QJsonArray::fromStringList(matchProducts(text.toString(), products))}});
}

BackendReply refusal(const QString &error, int status = 400)
{
    // The refusal shape of extraction and adding: success false with the message, and a status
    // that defaults to 400.
    return BackendReply::json({{QStringLiteral("success"), false}, {QStringLiteral("error"), error}}, status);
}

// The folder of a code's photos, "products/<segment>/".
QString photosFolder(const QString &segment)
{
    return QString::fromLatin1(productPhotosFolder) + QLatin1Char('/') + segment + QLatin1Char('/');
}

// The code segment of a download URL naming a stored photo under
// products/<segment>/<kind>/; empty when it names anything else.
QString photoSegment(const QString &link)
{
    cloud::Storage *storage = cloud::Storage::instance();
    if (!storage) return {};
    // Only URLs the local storage maps to a path can pass; "products/abc/front/1.jpg" yields abc,
    // while a path of fewer than four parts, one outside the folder or one naming no existing file
    // yields empty.
    const QString path = storage->pathOfDownloadUrl(QUrl(link));
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() < 4 || parts.first() != QLatin1String(productPhotosFolder)) return {};
    if (!QFileInfo(QDir(storage->rootDir()).filePath(path)).isFile()) return {};
    return parts.at(1);
}

QCoro::Task<BackendReply> extract(BackendCall call)
{
    const QJsonValue urls = call.json.value(QLatin1String("image_urls"));
    if (!urls.isArray() || urls.toArray().isEmpty()) co_return refusal(QStringLiteral("No image URLs provided"));
    const QString invalid = QStringLiteral("No valid image URLs provided");
    const QJsonArray links = urls.toArray();
    // Exactly two links are required, and both must name existing photos under the same code
    // segment, else the same invalid refusal is sent.
    if (links.size() != 2) co_return refusal(invalid);
    QString segment;
    for (const QJsonValue &link : links) {
        const QString s = link.isString() ? photoSegment(link.toString()) : QString();
        if (s.isEmpty() || (!segment.isEmpty() && s != segment)) co_return refusal(invalid);
        segment = s;
    }
    const QString folder = Config::value(QStringLiteral("product_extraction_answers"));
    QFile sidecar(QDir(folder).filePath(segment + QStringLiteral(".json")));
    // With no folder configured nothing is opened; a file with neither an error nor an object
    // under data also falls through to the default answer.
    if (!folder.isEmpty() && sidecar.open(QIODevice::ReadOnly)) {
        const QJsonObject answer = QJsonDocument::fromJson(sidecar.readAll()).object();
        if (answer.contains(QLatin1String("error")))
            co_return refusal(answer.value(QLatin1String("error")).toString(), 200);
        if (answer.value(QLatin1String("data")).isObject())
            co_return BackendReply::json({{QStringLiteral("success"), true}, {QStringLiteral("data"), answer.value(QLatin1String("data"))}});
    }
    co_return BackendReply::json({{QStringLiteral("success"), true},
                                  {QStringLiteral("data"), QJsonObject{{QStringLiteral("product_clarity"), QStringLiteral("insufficient")}}}});
}

struct NumberField {
    const char *key;
    double max;
};
// Each number is required, finite and between 0 and its max; the list order decides which invalid
// field is named first.
const NumberField kNumberFields[] = {
    {"calories", 10000},          {"protein_g", 1000},          {"carbs_g", 1000},
    {"fat_g", 1000},              {"serving_size_number", 100000}, {"total_servings", 10000},
    {"total_product_weight", 1000000},
};
struct TextField {
    const char *key;
    int maxLength;
};
// A text may be absent, which stores as empty text, or a string within its length; any other JSON
// type is refused.
const TextField kTextFields[] = {
    {"product_name_en", 200},   {"product_name_ar", 200},  {"brand", 200},
    {"category", 200},          {"serving_size_unit", 20}, {"total_product_weight_unit", 20},
    {"confidence_level", 20},   {"additional_insights", 2000}, {"front_image_url", 4096},
    {"nutrition_image_url", 4096},
};
constexpr int kMaxBarcodeLength = 64;

bool isPrintableCode(const QString &code)
{
    // Accepts 1 to 64 characters, each printable by QChar::isPrint; empty is refused.
    if (code.isEmpty() || code.size() > kMaxBarcodeLength) return false;
    for (const QChar c : code)
        if (!c.isPrint()) return false;
    return true;
}

// A whole number as an integer, so readers see 250 and not 250.0.
QVariant storedNumber(double v)
{
    // 250.0 becomes the integer 250 while 2.5 stays a double; the 1e15 bound keeps the conversion
    // exact.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return qint64(v);
    return v;
}

QCoro::Task<BackendReply> addProduct(QPointer<BackendServer> server, BackendCall call)
{
    const QJsonObject &body = call.json;
    // The server refuses another user's uid; one left out is refused here.
    if (body.value(QLatin1String("uid")).toString() != call.uid) co_return refusal(QStringLiteral("Invalid uid"), 403);
    const QJsonValue code = body.value(QLatin1String("barcode"));
    if (!code.isString() || !isPrintableCode(code.toString())) co_return refusal(QStringLiteral("Invalid barcode"));
    const QString barcode = code.toString();
    QVariantMap doc;
    for (const NumberField &field : kNumberFields) {
        const QJsonValue v = body.value(QLatin1String(field.key));
        if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() < 0 || v.toDouble() > field.max)
            co_return refusal(QStringLiteral("Invalid %1").arg(QLatin1String(field.key)));
        doc.insert(QLatin1String(field.key), storedNumber(v.toDouble()));
    }
    QVariantMap texts;
    for (const TextField &field : kTextFields) {
        const QJsonValue v = body.value(QLatin1String(field.key));
        if (!(v.isUndefined() || v.isString()) || v.toString().size() > field.maxLength)
            co_return refusal(QStringLiteral("Invalid %1").arg(QLatin1String(field.key)));
        texts.insert(QLatin1String(field.key), v.toString());
    }
    // The code's storage segment ties the photos to the barcode: a photo link must sit under that
    // same segment, and the document id below is built from it.
    const QString segment = cloud::Storage::pathSegment(barcode);
    for (const char *link : {"front_image_url", "nutrition_image_url"}) {
        const QString url = texts.value(QLatin1String(link)).toString();
        if (!url.isEmpty() && photoSegment(url) != segment)
            co_return refusal(QStringLiteral("Invalid %1").arg(QLatin1String(link)));
    }
    cloud::Database *db = server ? server->database() : nullptr;
    if (!db) co_return refusal(QStringLiteral("No database"), 503);

    // This query finds a product with the barcode under any document id, even one whose id is not
    // code_<segment>; the transaction below guards the code's own id.
    auto existing = db->collection(QStringLiteral("products")).whereEqualTo(QStringLiteral("barcode"), barcode).limit(1).get();
    const cloud::QuerySnapshot found = co_await existing;
    if (!found.empty()) co_return refusal(QStringLiteral("Product already exists"), 409);

    const QString brand = texts.value(QStringLiteral("brand")).toString();
    for (const char *key : {"product_name_ar", "product_name_en", "serving_size_unit", "category",
                            "total_product_weight_unit", "confidence_level", "additional_insights"})
        doc.insert(QLatin1String(key), texts.value(QLatin1String(key)));
    // The one brand text fills both brand name fields that search reads.
    doc.insert(QStringLiteral("brand_name_ar"), brand);
    doc.insert(QStringLiteral("brand_name_en"), brand);
    doc.insert(QStringLiteral("img_link"), texts.value(QStringLiteral("front_image_url")));
    doc.insert(QStringLiteral("nutrition_img_link"), texts.value(QStringLiteral("nutrition_image_url")));
    doc.insert(QStringLiteral("barcode"), barcode);
    doc.insert(QStringLiteral("added_by"), call.uid);
    // The database fills created_at with its own timestamp.
    doc.insert(QStringLiteral("created_at"), cloud::FieldValue::serverTimestamp());

    // One document per code, so two requests racing for one code store one.
    const cloud::DocumentReference ref = db->collection(QStringLiteral("products")).doc(QStringLiteral("code_") + segment);
    auto write = db->runTransaction([ref, doc](cloud::Transaction &tx) -> QCoro::Task<bool> {
        auto read = tx.get(ref);
        const cloud::DocumentSnapshot snap = co_await read;
        // A document already at this id makes the transaction store nothing and report false,
        // which is answered with 409.
        if (snap.exists()) co_return false;
        tx.set(ref, doc);
        co_return true;
    });
    const bool stored = co_await write;
    if (!stored) co_return refusal(QStringLiteral("Product already exists"), 409);
    co_return BackendReply::json({{QStringLiteral("success"), true},
                                  {QStringLiteral("data"), QJsonObject{{QStringLiteral("product_id"), ref.id()}}}});
}

} // namespace

QStringList matchProducts(const QString &query, const QList<QPair<QString, QVariantMap>> &products)
{
    // The query and the names pass through the same FoodTable::normalize before comparing.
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
        // A product counts once: a prefix match in any field puts it in the first group, otherwise
        // a substring match puts it in the second.
        if (starts) prefix << id;
        else if (contains) inside << id;
    }
    // Prefix matches come before substring matches, each in input order, and the list is cut to
    // kMaxSearchResults; for "lab", "labneh" ranks before "fresh laban".
    return (prefix + inside).mid(0, kMaxSearchResults);
}

void addProductRoutes(BackendServer &server)
{
    // The handlers hold the server through a QPointer, so a route running after the server is gone
    // finds no database and answers 503.
    QPointer<BackendServer> self(&server);
    server.addJsonRoute(QString::fromLatin1(productLookupPath),
                        [self](BackendCall call) { return lookup(self, std::move(call)); });
    server.addJsonRoute(QString::fromLatin1(productSearchPath),
                        [self](BackendCall call) { return search(self, std::move(call)); });
    BackendRouteOptions extraction;
    // Extraction reads its token from the bearer header and asks for no user field in the body.
    extraction.token = BackendTokenIn::BearerHeader;
    extraction.userField.clear();
    server.addJsonRoute(QString::fromLatin1(productExtractionPath),
                        [](BackendCall call) { return extract(std::move(call)); }, extraction);
    BackendRouteOptions adding;
    // Adding names the user in uid, which addProduct also requires to match the caller.
    adding.userField = QStringLiteral("uid");
    server.addJsonRoute(QString::fromLatin1(productAddingPath),
                        [self](BackendCall call) { return addProduct(self, std::move(call)); }, adding);
}
