/*
 * Builds each backend request body as JSON in a fixed key order, sends it, and turns the answer
 * into either a value or a thrown Failure whose text the screen shows. post() maps a transport
 * error to NoAnswer. Each call then decides for itself what counts as Malformed (an unparseable or
 * non-object reply) and what counts as Refused (a status or a reply field saying no). The services
 * judge success differently: some by HTTP status, some by a `status` or `success` field, and text
 * analysis by both. Addresses come from Config::endpoint, given a setting name and a path.
 */
#include "services/BackendClient.h"

#include "facility/Config.h"
#include "facility/LogCategories.h"
#include "http/Http.h"
#include "http/RoutePaths.h"
#include "models/MealModel.h"
#include "models/RecordWriter.h"
#include "services/CloudFunctions.h"
#include "translations/AppTranslations.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace BackendClient {

namespace {

using Kind = Failure::Kind;

QString text(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

QUrl at(const char *setting, const char *path)
{
    return Config::endpoint(QString::fromLatin1(setting), QString::fromLatin1(path));
}

// Serializes the fields in the order given, unlike QJsonObject, which sorts its keys.
QByteArray ordered(const records::OrderedFields &fields) { return records::toOrderedJson(QVariant::fromValue(fields)); }

// Sends one request; no answer at all becomes a Failure with `noAnswer` as
// its text (the transport's own message when empty).
QCoro::Task<http::Response> post(QUrl url, QByteArray body, int timeoutMs, QString noAnswer = {},
                                 http::Headers headers = {})
{
    http::Options options;
    options.timeoutMs = timeoutMs;
    options.headers = std::move(headers);
    try {
        // Callers judge the HTTP status themselves, so only the transport's http::Error is mapped
        // here. The status is 0 because no answer arrived.
        auto request = http::postJson(std::move(url), std::move(body), options);
        co_return co_await request;
    } catch (const http::Error &e) {
        throw Failure(Kind::NoAnswer, 0, noAnswer.isEmpty() ? e.message() : noAnswer);
    }
}

// The answer's JSON object; nothing when the body is not one.
std::optional<QJsonObject> objectOf(const QByteArray &body, QString *parseError = nullptr)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    // parseError is empty when parsing succeeded. A body that parses but is an array or a scalar
    // gives nullopt with an empty parseError, and callers supply their own wording for that case.
    if (parseError) *parseError = error.error != QJsonParseError::NoError ? error.errorString() : QString();
    if (!doc.isObject()) return std::nullopt;
    return doc.object();
}

} // namespace

// Each address pairs a settings key with its path constant.
QUrl textAnalysisUrl() { return at("text_analysis_url", textAnalysisPath); }
QUrl photoAnalysisUrl() { return at("photo_analysis_url", photoAnalysisPath); }
QUrl reanalysisUrl() { return at("reanalysis_url", reanalysisPath); }
QUrl imageLinkUrl() { return at("image_link_url", imageLinkPath); }
QUrl productLookupUrl() { return at("product_lookup_url", productLookupPath); }
QUrl productSearchUrl() { return at("product_search_url", productSearchPath); }
QUrl productExtractionUrl() { return at("product_extraction_url", productExtractionPath); }
QUrl productAddingUrl() { return at("product_adding_url", productAddingPath); }

// --- Meal analysis -----------------------------------------------------------

QByteArray textAnalysisBody(const QString &description, const QString &mealType, const QString &date,
                            const Caller &caller)
{
    return ordered({
        {QStringLiteral("food_description"), description},
        {QStringLiteral("user_id"), caller.userId},
        {QStringLiteral("token"), caller.token},
        {QStringLiteral("meal_type"), mealType},
        {QStringLiteral("date"), date},
        {QStringLiteral("lang"), caller.lang},
    });
}

std::optional<QString> textAnalysisFailure(int status, const QByteArray &body)
{
    const QString analysisError = text("meals.analysisError");
    // A non-200 status always shows the generic analysis error, whatever the body says. On 200, a
    // `status` of "processing" means the analysis started. Any other 200 answer is a failure that
    // uses the service's `error` text when present. Example: 200 with {"error":"x"} gives "x"; 200
    // with {} gives the generic text.
    if (status != 200) return analysisError;
    // An unparseable body yields an empty object, so it falls through to the generic text.
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    if (answer.value(QLatin1String("status")).toString() == QLatin1String("processing")) return std::nullopt;
    const QString error = answer.value(QLatin1String("error")).toString();
    return error.isEmpty() ? analysisError : error;
}

QCoro::Task<void> analyseText(QString description, QString mealType, QString date, Caller caller)
{
    auto request = post(textAnalysisUrl(), textAnalysisBody(description, mealType, date, caller), 0);
    const http::Response response = co_await request;
    // Thrown as Refused with the HTTP status, which may be 200 when the body said no.
    if (const std::optional<QString> failure = textAnalysisFailure(response.status, response.body))
        throw Failure(Kind::Refused, response.status, *failure);
}

QByteArray photoAnalysisBody(const QString &storagePath, const QString &notes, const QString &mealType,
                             const QString &date, const Caller &caller)
{
    return ordered({
        {QStringLiteral("storage_path"), storagePath},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("user_id"), caller.userId},
        {QStringLiteral("token"), caller.token},
        {QStringLiteral("meal_type"), mealType},
        {QStringLiteral("date"), date},
        {QStringLiteral("lang"), caller.lang},
    });
}

QCoro::Task<QString> analysePhoto(QString storagePath, QString notes, QString mealType, QString date, Caller caller)
{
    auto request =
        post(photoAnalysisUrl(), photoAnalysisBody(storagePath, notes, mealType, date, caller), kPhotoTimeoutMs);
    const http::Response response = co_await request;
    QString parseError;
    const std::optional<QJsonObject> answer = objectOf(response.body, &parseError);
    // The parse error is checked before the status, so a non-JSON error page is reported as
    // Malformed with the parser's text, not as Refused.
    if (!parseError.isEmpty()) throw Failure(Kind::Malformed, response.status, parseError);
    if (response.status != 200) {
        const QJsonValue error = answer ? answer->value(QLatin1String("error")) : QJsonValue();
        throw Failure(Kind::Refused, response.status,
                      error.isString() ? error.toString() : text("camera.imageAnalysisFailed"));
    }
    // A 200 answer without a string doc_id resolves with an empty id, and so does a parseable 200
    // body that is not an object.
    co_return answer ? answer->value(QLatin1String("doc_id")).toString() : QString();
}

QByteArray retryBody(const MealModel &meal, const Caller &caller)
{
    // A missing image URL goes through records::optionalText, and missing notes are sent as an
    // empty string.
    return ordered({
        {QStringLiteral("image_url"), records::optionalText(meal.imageUrl)},
        {QStringLiteral("notes"), meal.notes.value_or(QString())},
        {QStringLiteral("user_id"), caller.userId},
        {QStringLiteral("token"), caller.token},
        {QStringLiteral("meal_type"), meal.mealType},
        {QStringLiteral("doc_id"), meal.id},
        {QStringLiteral("lang"), caller.lang},
    });
}

QCoro::Task<void> retryAnalysis(MealModel meal, Caller caller)
{
    auto request = post(photoAnalysisUrl(), retryBody(meal, caller), 0);
    const http::Response response = co_await request;
    qCInfo(lcBackend).noquote() << QStringLiteral("Retry analysis function call: ") + QString::number(response.status) +
                                   QStringLiteral(" - ") + QString::fromUtf8(response.body);
    // Any 2xx counts as success here; the other meal calls accept only exactly 200.
    if (response.status >= 200 && response.status <= 299) co_return;
    // The service's `error` text when the body carries one, else the status code.
    QString failure = AppTranslations::tr(QStringLiteral("meals.retryImageError"), {{QStringLiteral("code"), response.status}});
    // An empty body keeps the status-code text. An unreadable body is only logged and also keeps
    // it.
    if (!response.body.isEmpty()) {
        QString parseError;
        const std::optional<QJsonObject> answer = objectOf(response.body, &parseError);
        if (!answer) {
            qCWarning(lcBackend).noquote() << (QStringLiteral("Error decoding retry response body: ") +
                                              (parseError.isEmpty() ? QStringLiteral("not a JSON object") : parseError));
        } else if (const QJsonValue error = answer->value(QLatin1String("error")); error.isString()) {
            failure = error.toString();
        }
    }
    throw Failure(Kind::Refused, response.status, failure);
}

QByteArray reanalysisBody(const MealModel &meal, const Caller &caller)
{
    return ordered({
        {QStringLiteral("user_id"), caller.userId},
        {QStringLiteral("doc_id"), meal.id},
        {QStringLiteral("token"), caller.token},
        {QStringLiteral("lang"), caller.lang},
    });
}

QCoro::Task<void> reanalyse(MealModel meal, Caller caller)
{
    auto request = post(reanalysisUrl(), reanalysisBody(meal, caller), 0);
    const http::Response response = co_await request;
    // Any status other than 200 is Refused with a fixed translated text; the body goes only to the
    // log.
    if (response.status == 200) co_return;
    qCWarning(lcBackend).noquote() << QString::fromUtf8(response.body);
    throw Failure(Kind::Refused, response.status, text("widget.reanalysisError"));
}

ImageLinkOutcome imageLinkOutcome(int status, const QByteArray &body)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    // Parsing comes first, so an unparseable body gives the parser's text as the failure, whatever
    // the status.
    if (parseError.error != QJsonParseError::NoError) return {{}, parseError.errorString()};
    const QJsonObject reply = doc.object();
    // Uses the service's `message` when it is a string, else the translated text for the given
    // key.
    const auto messageOr = [&reply](const char *key) {
        const QJsonValue m = reply.value(QLatin1String("message"));
        return m.isString() ? m.toString() : text(key);
    };
    switch (status) {
    case 200:
        // Success needs status 200, a `status` of "success" and a `url` key. A non-string url
        // converts to empty, which uploadImage then rejects.
        if (reply.value(QLatin1String("status")).toString() == QLatin1String("success") &&
            reply.contains(QLatin1String("url")))
            return {reply.value(QLatin1String("url")).toString(), {}};
        return {{}, messageOr("camera.imageUploadFailed")};
    // 405 and 401 always use their fixed texts and ignore any message from the service.
    case 405: return {{}, text("camera.invalidRequestMethod")};
    case 400: return {{}, messageOr("camera.invalidDataSent")};
    case 401: return {{}, text("camera.authFailed")};
    default: return {{}, messageOr("camera.unexpectedError")};
    }
}

QCoro::Task<QString> uploadImage(QString fileName, QByteArray jpeg, QString originalError, Caller caller)
{
    const QList<http::FormPart> parts{
        http::FormPart::file("image", fileName, jpeg),
        http::FormPart::field("user_id", caller.userId.toUtf8()),
        http::FormPart::field("token", caller.token.toUtf8()),
        http::FormPart::field("original_error", originalError.toUtf8()),
    };
    http::Options options;
    options.timeoutMs = kPhotoTimeoutMs;
    http::Response response;
    try {
        // A multipart upload does not go through post(). The transport error is mapped the same
        // way, but always with the transport's own text.
        auto sending = http::postMultipart(imageLinkUrl(), parts, options);
        response = co_await sending;
    } catch (const http::Error &e) {
        throw Failure(Kind::NoAnswer, 0, e.message());
    }
    const ImageLinkOutcome outcome = imageLinkOutcome(response.status, response.body);
    // A failure text or an empty url is an error either way; an empty url with no failure text
    // gets the generic upload text.
    if (!outcome.failure.isEmpty() || outcome.url.isEmpty())
        throw Failure(Kind::Refused, response.status,
                      outcome.failure.isEmpty() ? text("camera.imageUploadFailed") : outcome.failure);
    co_return outcome.url;
}

// --- Products -----------------------------------------------------------------

QByteArray productQueryBody(const QString &firstKey, const QString &firstValue, const Caller &caller)
{
    return ordered({
        {firstKey, firstValue},
        {QStringLiteral("user_id"), caller.userId},
        {QStringLiteral("token"), caller.token},
        {QStringLiteral("lang"), caller.lang},
    });
}

QCoro::Task<std::optional<QString>> lookUpProduct(QString barcode, Caller caller)
{
    // Whatever goes wrong, the scanner shows a lost connection.
    const QString connectionError = text("search.connectionError");
    auto request = post(productLookupUrl(), productQueryBody(QStringLiteral("barcode"), barcode, caller),
                        kProductTimeoutMs, connectionError);
    const http::Response response = co_await request;
    const std::optional<QJsonObject> reply = objectOf(response.body);
    // Only 200 and 404 are understood, and both must carry a JSON object. A 404 object means
    // nothing was found, not an error.
    if (!reply || (response.status != 200 && response.status != 404))
        throw Failure(Kind::Malformed, response.status, connectionError);
    const QJsonValue error = reply->value(QLatin1String("error"));
    const QJsonValue id = reply->value(QLatin1String("product_id"));
    // Found only when all of these hold: status 200, `error` absent or null, `status` equal to
    // "success", and `product_id` present and not null. Example: 200 with
    // {"status":"success","product_id":null} resolves with nothing; with a numeric product_id it
    // throws Malformed.
    const bool found = response.status == 200 && (error.isUndefined() || error.isNull()) &&
                       reply->value(QLatin1String("status")).toString() == QLatin1String("success") &&
                       !id.isUndefined() && !id.isNull();
    if (!found) co_return std::nullopt;
    if (!id.isString()) throw Failure(Kind::Malformed, response.status, connectionError);
    co_return id.toString();
}

QCoro::Task<QStringList> searchProducts(QString query, Caller caller)
{
    const QString connectionError = text("search.connectionError");
    auto request = post(productSearchUrl(), productQueryBody(QStringLiteral("query"), query, caller),
                        kProductTimeoutMs, connectionError);
    const http::Response response = co_await request;
    // Any non-200 shows the connection error. Only a 200 whose `status` is not "success" shows the
    // service's own `error` text.
    if (response.status != 200) throw Failure(Kind::Refused, response.status, connectionError);
    const QJsonObject reply = QJsonDocument::fromJson(response.body).object();
    if (reply.value(QLatin1String("status")).toString() != QLatin1String("success")) {
        const QString error = reply.value(QLatin1String("error")).toString();
        throw Failure(Kind::Refused, response.status, error.isEmpty() ? text("search.searchError") : error);
    }
    QStringList ids;
    // Non-string ids are skipped silently; the rest keep the service's order.
    for (const QJsonValue &id : reply.value(QLatin1String("results")).toArray())
        if (id.isString()) ids << id.toString();
    co_return ids;
}

QByteArray extractionBody(const QString &frontLink, const QString &nutritionLink, const QString &lang)
{
    // image_urls always holds both links, front first.
    return ordered({
        {QStringLiteral("image_urls"), QVariantList{frontLink, nutritionLink}},
        {QStringLiteral("lang"), lang},
    });
}

QCoro::Task<QJsonObject> extractProduct(QString frontLink, QString nutritionLink, QString token, QString lang)
{
    auto request = post(productExtractionUrl(), extractionBody(frontLink, nutritionLink, lang), kExtractionTimeoutMs,
                        {}, {{"Authorization", "Bearer " + token.toUtf8()}});
    const http::Response response = co_await request;
    QString parseError;
    const std::optional<QJsonObject> reply = objectOf(response.body, &parseError);
    if (!reply)
        throw Failure(Kind::Malformed, response.status,
                      parseError.isEmpty() ? QStringLiteral("The reply is not a JSON object") : parseError);
    // Only a boolean `success` of true counts, and the HTTP status is never checked. So a 200 with
    // success false throws Refused, and a 500 with success true resolves.
    const QJsonValue success = reply->value(QLatin1String("success"));
    if (!(success.isBool() && success.toBool())) {
        const QJsonValue error = reply->value(QLatin1String("error"));
        const QString reason = error.isString() ? error.toString() : text("camera.unknownError");
        qCWarning(lcBackend).noquote() << QStringLiteral("API Error: ") + reason;
        qCWarning(lcBackend).noquote() << QStringLiteral("API Response: ") + QString::fromUtf8(QJsonDocument(*reply).toJson(QJsonDocument::Compact));
        throw Failure(Kind::Refused, response.status, reason);
    }
    // A missing or non-object `data` resolves with an empty object.
    co_return reply->value(QLatin1String("data")).toObject();
}

QByteArray productAddingBody(const QString &barcode, const QVariantMap &data, const QVariantMap &photoLinks,
                             const Caller &caller)
{
    // Every field goes, with its default when the extraction left it out (a
    // serving of 100, as every product reader assumes).
    const struct {
        const char *key;
        QVariant fallback;
    } fields[] = {
        {"product_name_en", QString()}, {"product_name_ar", QString()}, {"brand", QString()},
        {"category", QString()},        {"calories", 0},               {"protein_g", 0},
        {"carbs_g", 0},                 {"fat_g", 0},                  {"serving_size_number", 100},
        {"serving_size_unit", QStringLiteral("g")}, {"total_servings", 1}, {"total_product_weight", 0},
        {"total_product_weight_unit", QStringLiteral("g")}, {"confidence_level", QStringLiteral("medium")},
        {"additional_insights", QString()},
    };
    records::OrderedFields body{
        {QStringLiteral("uid"), caller.userId},
        {QStringLiteral("token"), caller.token},
        {QStringLiteral("barcode"), barcode},
    };
    // Walks the table in order; a value that is absent or null in `data` takes the table's
    // fallback. Example: data without serving_size_number sends 100, and without serving_size_unit
    // sends "g".
    for (const auto &f : fields) {
        const QVariant v = data.value(QLatin1String(f.key));
        body.append({QLatin1String(f.key), v.isValid() && !v.isNull() ? v : f.fallback});
    }
    // The photo links and lang follow the table, so the key order is uid, token, barcode, the
    // fifteen fields, the two image URLs, then lang. A missing link is sent as an empty string.
    body.append({QStringLiteral("front_image_url"), photoLinks.value(QStringLiteral("front"), QString())});
    body.append({QStringLiteral("nutrition_image_url"), photoLinks.value(QStringLiteral("nutrition"), QString())});
    body.append({QStringLiteral("lang"), caller.lang});
    return ordered(body);
}

QCoro::Task<QString> addProduct(QString barcode, QVariantMap data, QVariantMap photoLinks, Caller caller)
{
    auto request = post(productAddingUrl(), productAddingBody(barcode, data, photoLinks, caller), kAddingTimeoutMs);
    const http::Response response = co_await request;
    const std::optional<QJsonObject> reply = objectOf(response.body);
    if (!reply) throw Failure(Kind::Malformed, response.status, QStringLiteral("The reply is not a JSON object"));
    const QJsonValue success = reply->value(QLatin1String("success"));
    // As in extractProduct, only a boolean `success` of true counts, whatever the HTTP status.
    if (!(success.isBool() && success.toBool())) {
        const QJsonValue error = reply->value(QLatin1String("error"));
        qCWarning(lcBackend).noquote() << QStringLiteral("API returned error: ") + error.toString();
        throw Failure(Kind::Refused, response.status, error.isString() ? error.toString() : text("camera.unknownError"));
    }
    // The id sits under data.product_id. Any other shape resolves with an empty id instead of
    // throwing.
    const QJsonValue id = reply->value(QLatin1String("data")).toObject().value(QLatin1String("product_id"));
    co_return id.isString() ? id.toString() : QString();
}

// --- Friends --------------------------------------------------------------------

QByteArray checkUsernameBody(const QString &username, const Caller &caller)
{
    return ordered({
        {QStringLiteral("username"), username},
        {QStringLiteral("user_id"), caller.userId},
        {QStringLiteral("token"), caller.token},
    });
}

QCoro::Task<bool> isUsernameAvailable(QString username, Caller caller)
{
    // The address comes from CloudFunctions, not from a setting of its own.
    auto request = post(CloudFunctions::url(QString::fromLatin1(checkUsernameFunction)),
                        checkUsernameBody(username, caller), 0);
    const http::Response response = co_await request;
    // A non-200 status is Refused with a fixed English text, and the body goes only to the log.
    if (response.status != 200) {
        qCWarning(lcBackend).noquote() << QStringLiteral("Username check failed: ") + QString::fromUtf8(response.body);
        throw Failure(Kind::Refused, response.status, QStringLiteral("Failed to check username availability"));
    }
    const std::optional<QJsonObject> answer = objectOf(response.body);
    if (!answer) throw Failure(Kind::Malformed, response.status, QStringLiteral("The answer is not JSON"));
    const QJsonValue available = answer->value(QLatin1String("available"));
    // Only a boolean true means the name is available; a missing or non-boolean field reads as
    // taken.
    co_return available.isBool() && available.toBool();
}

QByteArray removeFriendBody(const QString &friendId, const Caller &caller)
{
    return ordered({
        {QStringLiteral("user_id"), caller.userId},
        {QStringLiteral("friend_id"), friendId},
        {QStringLiteral("token"), caller.token},
    });
}

QCoro::Task<void> removeFriend(QString friendId, Caller caller)
{
    auto request = post(CloudFunctions::url(QString::fromLatin1(removeFriendFunction)), removeFriendBody(friendId, caller), 0);
    const http::Response response = co_await request;
    // Judged by `status` alone, not by the HTTP status.
    const std::optional<QJsonObject> answer = objectOf(response.body);
    if (!answer) throw Failure(Kind::Malformed, response.status, QStringLiteral("The answer is not JSON"));
    if (answer->value(QLatin1String("status")).toString() == QLatin1String("success")) co_return;
    const QString message = answer->value(QLatin1String("message")).toString();
    // A missing or empty `message` falls back to a fixed English text.
    throw Failure(Kind::Refused, response.status, message.isEmpty() ? QStringLiteral("Failed to remove friend") : message);
}

} // namespace BackendClient
