#include "screens/camera/ProductAddingState.h"

#include "facility/Navigator.h"
#include "http/Http.h"
#include "screens/camera/ProductFlow.h"
#include "screens/search/ProductDetailsState.h"
#include "services/ProductService.h"
#include "translations/AppTranslations.h"
#include "utils/Console.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"
#include "utils/Within.h"
#include "widgets/AppToast.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {
// Not tr(): inside a QObject that name is Qt's own.
QString text(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

QByteArray json(const QVariant &value)
{
    return QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

void toast(const QString &title, const QString &message, QRgb colour, int durationMs)
{
    ToastOptions o;
    o.backgroundColor = QColor::fromRgb(colour);
    o.colorText = Qt::white;
    o.bottom = true;
    o.durationMs = durationMs;
    AppToast::show(title, message, o);
}

// The product is stored but cannot be shown: home, with the good news.
void endAtHome()
{
    print(QStringLiteral("Navigating to MainNavigation"));
    ProductFlow::goHome();
    toast(text("camera.productAdded"), text("camera.productAddedSuccessfully"), AppToast::kSuccessColor, 3000);
}
} // namespace

QByteArray ProductAddingState::requestBody(const QString &uid, const QString &token, const QString &barcode,
                                           const QVariantMap &data, const QVariantMap &photoLinks, const QString &lang)
{
    const auto field = [&data](const char *key, const QVariant &fallback) {
        const QVariant v = data.value(QLatin1String(key));
        return json(v.isValid() && !v.isNull() ? v : fallback);
    };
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
    QByteArray body = "{\"uid\":" + json(uid) + ",\"token\":" + json(token) + ",\"barcode\":" + json(barcode);
    for (const auto &f : fields) body += ",\"" + QByteArray(f.key) + "\":" + field(f.key, f.fallback);
    body += ",\"front_image_url\":" + json(photoLinks.value(QStringLiteral("front"), QString()));
    body += ",\"nutrition_image_url\":" + json(photoLinks.value(QStringLiteral("nutrition"), QString()));
    body += ",\"lang\":" + json(lang) + '}';
    return body;
}

bool ProductAddingState::mounted() const { return m_routeId && Navigator::instance()->contains(m_routeId); }

void ProductAddingState::fail(const QString &errorText, const QString &toastMessage)
{
    m_submitting = false;
    m_errorText = errorText;
    emit submittingChanged();
    if (!toastMessage.isEmpty()) toast(text("common.error"), toastMessage, AppToast::kErrorColor, 5000);
}

QCoro::Task<void> ProductAddingState::_submitProduct()
{
    if (m_submitting) co_return;
    QPointer<ProductAddingState> self(this);
    const int routeId = m_routeId;
    const QString mealType = mealTypeValue();
    print(QStringLiteral("Starting _submitProduct()"));
    m_submitting = true;
    m_errorText.clear();
    emit submittingChanged();
    // Once the screen is closed a success still ends the flow at home; a
    // failure is only logged.
    const auto open = [&] { return self && Navigator::instance()->contains(routeId); };
    try {
        print(QStringLiteral("Getting current user..."));
        const QString uid = Session::currentUid();
        if (uid.isEmpty()) {
            print(QStringLiteral("No current user found"));
            fail(text("camera.userNotFoundPleaseLogin"), {});
            co_return;
        }
        print(QStringLiteral("Getting ID token..."));
        auto tokenRead = Session::idToken();
        const QString token = co_await tokenRead;
        if (!self) co_return;
        if (token.isEmpty()) {
            print(QStringLiteral("Failed to get ID token"));
            fail(text("camera.authTokenFailed"), {});
            co_return;
        }
        print(QStringLiteral("Preparing request data..."));
        const QByteArray body =
            requestBody(uid, token, barcodeValue(), productData(), photoLinksValue(), AppTranslations::languageCode());
        print(QStringLiteral("Making API call..."));
        http::Options options;
        options.timeoutMs = kTimeoutMs;
        auto request = http::postJson(ProductService::addingEndpoint(), body, options);
        const http::Response response = co_await request;
        print(QStringLiteral("Parsing response..."));
        const QJsonDocument parsed = QJsonDocument::fromJson(response.body);
        if (!parsed.isObject()) throw std::runtime_error("The reply is not a JSON object");
        const QJsonObject reply = parsed.object();
        const QJsonValue success = reply.value(QLatin1String("success"));
        if (!(success.isBool() && success.toBool())) {
            const QJsonValue error = reply.value(QLatin1String("error"));
            print(QStringLiteral("API returned error: ") + error.toString());
            if (!open()) co_return;
            const QString reason = error.isString() ? error.toString() : text("camera.unknownError");
            fail(reason, AppTranslations::tr(QStringLiteral("camera.failedToAddProduct"), {{QStringLiteral("error"), reason}}));
            co_return;
        }
        print(QStringLiteral("Product added successfully"));
        const QJsonValue id = reply.value(QLatin1String("data")).toObject().value(QLatin1String("product_id"));
        print(QStringLiteral("Product ID: ") + id.toString());
        print(QStringLiteral("MealType: ") + mealType);
        // Stored, whatever comes next: never invite a second submission.
        if (!id.isString() || id.toString().isEmpty()) {
            endAtHome();
            co_return;
        }
        print(QStringLiteral("MealType provided, fetching product data..."));
        auto read = within(ProductService::readProducts({id.toString()}), kTimeoutMs, QStringLiteral("Reading the product"));
        const QList<QVariantMap> found = co_await read;
        if (found.isEmpty() || !open()) {
            endAtHome();
            co_return;
        }
        print(QStringLiteral("Product found, navigating to ProductDetailsViaAddingScreen"));
        ProductDetailsState::showViaAdding(found.first(), mealType);
        Navigator::instance()->close(routeId);
    } catch (const std::exception &e) {
        print(QStringLiteral("Error in _submitProduct: ") + ::errorText(e));
        if (!open()) co_return;
        fail(text("camera.errorAddingProductRetry"),
             AppTranslations::tr(QStringLiteral("camera.errorAddingProduct"), {{QStringLiteral("error"), ::errorText(e)}}));
    }
}
