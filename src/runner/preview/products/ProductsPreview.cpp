#include "ProductsPreview.h"

#include "cloud/Database.h"
#include "facility/Navigator.h"
#include "screens/search/ProductDetailsState.h"
#include "screens/search/ProductReportSheetState.h"
#include "services/ProductService.h"

#include <QQmlEngine>

void ProductsPreview::openDetails(const QString &productId, double customAmount, bool report)
{
    open(productId, customAmount, report);
}

QCoro::Task<void> ProductsPreview::open(QString productId, double customAmount, bool report)
{
    auto read = ProductService::readProducts({productId});
    const QList<QVariantMap> found = co_await read;
    if (found.isEmpty()) co_return;
    auto *state = new ProductDetailsState(found.first(), QStringLiteral("lunch"), Navigator::instance());
    QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
    if (customAmount > 0) {
        state->setUseCustomAmount(true);
        state->setCustomAmount(customAmount);
    }
    state->setRouteId(Navigator::instance()->push(QString::fromLatin1(ProductDetailsState::source),
                                                  {{QStringLiteral("state"), QVariant::fromValue<QObject *>(state)}}));
    if (report) ProductReportSheetState::show(state->record())->setIssue(1);
}
