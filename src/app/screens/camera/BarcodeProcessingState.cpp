#include "screens/camera/BarcodeProcessingState.h"

#include "cloud/Database.h"
#include "controllers/UserController.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "http/Http.h"
#include "screens/search/ProductDetailsState.h"
#include "services/ProductService.h"
#include "translations/AppTranslations.h"
#include "utils/CloudAccess.h"
#include "utils/Session.h"
#include "widgets/AppToast.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

BarcodeProcessingState::BarcodeProcessingState(QString barcode, QString mealType, QObject *parent)
    : QObject(parent), m_barcode(std::move(barcode)), m_mealType(std::move(mealType))
{
}

void BarcodeProcessingState::start(int routeId)
{
    m_routeId = routeId;
    _processBarcode();
}

bool BarcodeProcessingState::mounted() const { return m_routeId && Navigator::instance()->contains(m_routeId); }

void BarcodeProcessingState::finish(const QVariant &result)
{
    if (mounted()) Navigator::instance()->close(m_routeId, result);
}

void BarcodeProcessingState::fail(const QString &message)
{
    m_outcome = Outcome::Failed;
    AppToast::error(AppTranslations::tr(QStringLiteral("common.error")), message);
    finish(false);
}

QCoro::Task<void> BarcodeProcessingState::_processBarcode()
{
    QPointer<BarcodeProcessingState> self(this);
    const QString connectionError = AppTranslations::tr(QStringLiteral("search.connectionError"));
    std::optional<QString> productId;
    try {
        auto tokenRead = Session::idToken();
        const QString token = co_await tokenRead;
        if (!self || !mounted()) co_return;
        if (token.isEmpty()) {
            fail(AppTranslations::tr(QStringLiteral("camera.authVerificationFailed")));
            co_return;
        }
        const auto *user = Registry::find<UserController>();
        const QString userId = user && user->userModel() ? user->userModel()->userId : QString();
        if (userId.isEmpty()) {
            fail(connectionError);
            co_return;
        }
        http::Options options;
        options.timeoutMs = ProductService::kTimeoutMs;
        auto request = http::postJson(ProductService::lookupEndpoint(),
                                      ProductService::requestBody(QStringLiteral("barcode"), m_barcode, userId, token,
                                                                  AppTranslations::languageCode()),
                                      options);
        const http::Response response = co_await request;
        if (!self || !mounted()) co_return;
        const QJsonDocument json = QJsonDocument::fromJson(response.body);
        if (!json.isObject() || (response.status != 200 && response.status != 404)) {
            fail(connectionError);
            co_return;
        }
        const QJsonObject reply = json.object();
        const QJsonValue error = reply.value(QLatin1String("error"));
        const QJsonValue id = reply.value(QLatin1String("product_id"));
        const bool success = response.status == 200 && (error.isUndefined() || error.isNull()) &&
                             reply.value(QLatin1String("status")).toString() == QLatin1String("success") &&
                             !id.isUndefined() && !id.isNull();
        if (success) {
            if (!id.isString()) {
                fail(connectionError);
                co_return;
            }
            productId = id.toString();
        }
    } catch (const std::exception &) {
        if (self && mounted()) fail(connectionError);
        co_return;
    }

    QVariantMap product;
    if (productId) {
        try {
            auto read = ProductService::readProducts({*productId});
            const QList<QVariantMap> found = co_await read;
            if (!self || !mounted()) co_return;
            if (!found.isEmpty()) product = found.first();
        } catch (const std::exception &) {
            if (self && mounted()) fail(connectionError);
            co_return;
        }
    }

    if (!product.isEmpty()) {
        m_outcome = Outcome::ProductShown;
        auto details = ProductDetailsState::open(product, m_mealType);
        const QVariant result = co_await details;
        if (!self) co_return;
        finish(result.toBool() ? QVariant(true) : QVariant(false));
        co_return;
    }

    m_outcome = Outcome::NotFound;
    auto notFound = Navigator::instance()->openForResult(
        Navigator::Page, QString::fromLatin1(notFoundSource),
        {{QStringLiteral("barcode"), m_barcode}, {QStringLiteral("mealType"), m_mealType}});
    co_await notFound;
    if (!self) co_return;
    finish(false);
}
