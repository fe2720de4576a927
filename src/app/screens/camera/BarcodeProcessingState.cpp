/*
 * Resolves a scanned barcode into a product page from its own navigator route, then closes that
 * route with true or false. _processBarcode reads the sign-in token and looks the barcode up on
 * the backend. It then reads the product by the returned id and either opens product details and
 * passes on their result, or opens the not-found page and closes with false. m_outcome records
 * which path was taken, and a failure shows a toast and closes with false.
 */
#include "screens/camera/BarcodeProcessingState.h"

#include "cloud/Database.h"
#include "controllers/UserController.h"
#include "facility/Navigator.h"
#include "screens/search/ProductDetailsState.h"
#include "services/BackendClient.h"
#include "services/ProductService.h"
#include "translations/AppTranslations.h"
#include "utils/CloudAccess.h"
#include "utils/Session.h"
#include "services/AppToast.h"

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

// A zero route id, or a route already closed, means the screen is gone, so nothing is closed or
// shown.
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
    // Checked after each await, because the object may be destroyed while suspended and the route
    // may have been closed.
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
        const UserController *user = m_controllers.user;
        // No user, or no user model, gives an empty id, which is reported as a connection error.
        const QString userId = user && user->userModel() ? user->userModel()->userId : QString();
        if (userId.isEmpty()) {
            fail(connectionError);
            co_return;
        }
        auto lookup = BackendClient::lookUpProduct(m_barcode, {userId, token, AppTranslations::languageCode()});
        productId = co_await lookup;
        if (!self || !mounted()) co_return;
    } catch (const std::exception &) {
        if (self && mounted()) fail(connectionError);
        co_return;
    }

    QVariantMap product;
    // No id from the lookup, or no product under it, leads to the not-found page.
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
        auto details = ProductDetailsState::open(product, m_mealType, m_controllers);
        const QVariant result = co_await details;
        // Only the object is checked here; finish itself skips a route that is already closed.
        if (!self) co_return;
        // Any result that is not true closes the route with false.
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
