/*
 * Submits the reviewed product to the backend and then routes. It reads the user id and ID token,
 * adds the product, reads the stored product back, and shows its details in place of this screen.
 * fail() is where m_submitting returns to false, with inline error text and an optional toast.
 * Every resume after an await first checks that the object, and usually its route, still exist.
 */
#include "screens/camera/ProductAddingState.h"

#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "coordinators/ProductFlow.h"
#include "screens/search/ProductDetailsState.h"
#include "services/BackendClient.h"
#include "services/ProductService.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"
#include "utils/Within.h"
#include "services/AppToast.h"

#include <QPointer>

namespace {
// Not tr(): inside a QObject that name is Qt's own.
QString text(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

// Every toast here sits at the bottom with white text. Success uses 3000 ms in the success colour;
// failures use 5000 ms in the error colour.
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
    qCInfo(lcCamera).noquote() << QStringLiteral("Navigating to MainNavigation");
    ProductFlow::goHome();
    toast(text("camera.productAdded"), text("camera.productAddedSuccessfully"), AppToast::kSuccessColor, 3000);
}
} // namespace

// True only when a route id has been set (0 means none) and the navigator still holds that route.
bool ProductAddingState::mounted() const { return m_routeId && Navigator::instance()->contains(m_routeId); }

// An empty toastMessage shows only the inline error text, as for a missing user or token.
void ProductAddingState::fail(const QString &errorText, const QString &toastMessage)
{
    m_submitting = false;
    m_errorText = errorText;
    emit submittingChanged();
    if (!toastMessage.isEmpty()) toast(text("common.error"), toastMessage, AppToast::kErrorColor, 5000);
}

QCoro::Task<void> ProductAddingState::_submitProduct()
{
    // Guards against re-entry, so a second tap while a request is running sends nothing.
    if (m_submitting) co_return;
    QPointer<ProductAddingState> self(this);
    // The route id and meal type are copied before the first await, so later checks and navigation
    // use the values from the moment of submission.
    const int routeId = m_routeId;
    const QString mealType = mealTypeValue();
    qCInfo(lcCamera).noquote() << QStringLiteral("Starting _submitProduct()");
    m_submitting = true;
    m_errorText.clear();
    emit submittingChanged();
    // Once the screen is closed a success still ends the flow at home; a
    // failure is only logged.
    const auto open = [&] { return self && Navigator::instance()->contains(routeId); };
    try {
        qCInfo(lcCamera).noquote() << QStringLiteral("Getting current user...");
        const QString uid = Session::currentUid();
        if (uid.isEmpty()) {
            qCWarning(lcCamera).noquote() << QStringLiteral("No current user found");
            fail(text("camera.userNotFoundPleaseLogin"), {});
            co_return;
        }
        qCInfo(lcCamera).noquote() << QStringLiteral("Getting ID token...");
        auto tokenRead = Session::idToken();
        const QString token = co_await tokenRead;
        // Only the object's survival is checked here. Whether the route is still open is checked
        // where the outcome is known.
        if (!self) co_return;
        if (token.isEmpty()) {
            qCWarning(lcCamera).noquote() << QStringLiteral("Failed to get ID token");
            fail(text("camera.authTokenFailed"), {});
            co_return;
        }
        qCInfo(lcCamera).noquote() << QStringLiteral("Making API call...");
        QString id;
        try {
            auto adding = BackendClient::addProduct(barcodeValue(), productData(), photoLinksValue(),
                                                    {uid, token, AppTranslations::languageCode()});
            id = co_await adding;
        } catch (const BackendClient::Failure &e) {
            // Only a refusal is answered with the service's own message. Every other failure kind
            // rethrows to the outer catch, which shows the generic retry text.
            if (e.kind() != BackendClient::Failure::Kind::Refused) throw;
            if (!open()) co_return;
            fail(e.message(),
                 AppTranslations::tr(QStringLiteral("camera.failedToAddProduct"), {{QStringLiteral("error"), e.message()}}));
            co_return;
        }
        qCInfo(lcCamera).noquote() << QStringLiteral("Product added successfully");
        qCInfo(lcCamera).noquote() << QStringLiteral("Product ID: ") + id;
        qCInfo(lcCamera).noquote() << QStringLiteral("MealType: ") + mealType;
        // Stored, whatever comes next: never invite a second submission.
        if (id.isEmpty()) {
            endAtHome();
            co_return;
        }
        qCInfo(lcCamera).noquote() << QStringLiteral("MealType provided, fetching product data...");
        // The read is bounded to kTimeoutMs (60000 ms) by within().
        auto read = within(ProductService::readProducts({id}), kTimeoutMs, QStringLiteral("Reading the product"));
        const QList<QVariantMap> found = co_await read;
        // The product is already stored, so an empty read or a closed screen both end at home
        // rather than showing an error.
        if (found.isEmpty() || !open()) {
            endAtHome();
            co_return;
        }
        qCInfo(lcCamera).noquote() << QStringLiteral("Product found, navigating to ProductDetailsViaAddingScreen");
        ProductDetailsState::showViaAdding(found.first(), mealType, controllers());
        // The details screen is pushed first and this route closed afterwards, so the details take
        // this screen's place.
        Navigator::instance()->close(routeId);
    } catch (const std::exception &e) {
        qCWarning(lcCamera).noquote() << QStringLiteral("Error in _submitProduct: ") + ::errorText(e);
        // A failure after the screen was closed is only logged, with no toast or state change.
        if (!open()) co_return;
        fail(text("camera.errorAddingProductRetry"),
             AppTranslations::tr(QStringLiteral("camera.errorAddingProduct"), {{QStringLiteral("error"), ::errorText(e)}}));
    }
}
