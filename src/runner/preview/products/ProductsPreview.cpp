/*
 * Opens product screens for screenshots through the Navigator. openDetails reads one product by
 * id, then pushes its details page with a ProductDetailsState built on m_controllers, optionally
 * in custom-amount mode and with the report sheet on top. openFlowStep pushes one stage of the
 * missing-product flow: the adding screen over the review screen, a verdict dialog over the
 * submission screen, or the new product's details reached through adding.
 */
#include "ProductsPreview.h"

#include "cloud/Database.h"
#include "facility/Navigator.h"
#include "screens/camera/ProductAddingState.h"
#include "coordinators/ProductFlow.h"
#include "screens/search/ProductDetailsState.h"
#include "screens/search/ProductReportSheetState.h"
#include "services/ProductService.h"
#include "translations/AppTranslations.h"

#include <QQmlEngine>

void ProductsPreview::openDetails(const QString &productId, double customAmount, bool report)
{
    // The returned task is dropped, so open runs on its own and resumes when the read finishes; it
    // takes the id and the controllers by value, so it does not depend on this object.
    open(productId, customAmount, report, m_controllers);
}

QCoro::Task<void> ProductsPreview::open(QString productId, double customAmount, bool report,
                                       ProductControllers controllers)
{
    auto read = ProductService::readProducts({productId});
    const QList<QVariantMap> found = co_await read;
    // With no product for that id, nothing is pushed.
    if (found.isEmpty()) co_return;
    auto *state = new ProductDetailsState(found.first(), QStringLiteral("lunch"), Navigator::instance());
    state->setControllers(controllers);
    // C++ ownership keeps the QML engine from deleting the state it receives through the route's
    // properties.
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    if (customAmount > 0) {
        state->setUseCustomAmount(true);
        state->setCustomAmount(customAmount);
    }
    state->setRouteId(Navigator::instance()->push(QString::fromLatin1(ProductDetailsState::source),
                                                  {{QStringLiteral("state"), QVariant::fromValue<QObject *>(state)}}));
    // The report sheet opens over the pushed page, with its issue set to 1.
    if (report) ProductReportSheetState::show(state->record(), controllers)->setIssue(1);
}

void ProductsPreview::openFlowStep(const QString &step, const QVariantMap &props)
{
    auto *nav = Navigator::instance();
    const auto text = [](const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); };
    if (step == QLatin1String("details")) {
        auto read = ProductService::readProducts({props.value(QStringLiteral("productId")).toString()});
        // The read is started first and moved into a detached coroutine lambda, which shows the
        // details via the adding screen only if a product comes back.
        [](QCoro::Task<QList<QVariantMap>> reading, ProductControllers controllers) -> QCoro::Task<void> {
            const QList<QVariantMap> found = co_await reading;
            if (!found.isEmpty()) ProductDetailsState::showViaAdding(found.first(), QStringLiteral("dinner"), controllers);
        }(std::move(read), m_controllers);
        return;
    }
    if (step == QLatin1String("adding-error")) {
        nav->pushGuarded(QString::fromLatin1(ProductFlow::reviewSource), props);
        QVariantMap adding = props;
        nav->push(QString::fromLatin1(ProductFlow::addingSource), adding);
        return;
    }
    // A verdict over a submission that has ended.
    nav->pushGuarded(QString::fromLatin1(ProductFlow::submissionSource), props);
    // Any step other than "details" and "adding-error" is a verdict; only "not-food" gets the
    // not-food texts, and every other value gets the unclear-photos texts.
    const bool notFood = step == QLatin1String("not-food");
    nav->showDialog(QString::fromLatin1(ProductFlow::verdictSource),
                    {{QStringLiteral("title"), text(notFood ? "camera.notFoodProductTitle" : "camera.unclearPhotosTitle")},
                     {QStringLiteral("message"), notFood ? QStringLiteral("Dish soap") : text("camera.insufficientPhotoInfo")},
                     {QStringLiteral("action"), text(notFood ? "camera.returnToHomePage" : "camera.retakePhotosAction")}},
                    false);
}
