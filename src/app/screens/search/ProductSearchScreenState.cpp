/*
 * Runs the product search screen. setText stores the query and restarts a single-shot debounce
 * timer; its timeout runs performSearch with the latest text. performSearch fetches an id token,
 * asks the backend for matching product ids, reads those products and puts them in
 * ProductResultsModel. A search counter lets only the newest search change state. openProduct
 * opens the details page for a row. When that page reports an added meal, this screen closes its
 * own route too.
 */
#include "screens/search/ProductSearchScreenState.h"

#include "controllers/SettingsController.h"
#include "controllers/UserController.h"
#include "facility/Navigator.h"
#include "models/ProductRecord.h"
#include "screens/search/ProductDetailsState.h"
#include "services/BackendClient.h"
#include "services/ProductService.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "models/NumberFormat.h"
#include "utils/Session.h"

#include <QPointer>

namespace {

QString asStored(const ProductRecord &record, const char *key)
{
    // Shows the nutrient as stored: integers without decimals, other numbers through numToString,
    // and "0" when the field is missing.
    const auto n = record.number(QString::fromLatin1(key));
    if (!n) return QStringLiteral("0");
    return n->isInteger() ? numfmt::intToString(n->intValue()) : numfmt::numToString(n->toDouble());
}

} // namespace

QVariant ProductResultsModel::data(const QModelIndex &index, int role) const
{
    // Each read wraps the row in a new ProductRecord. An invalid index or unknown role gives an
    // empty QVariant.
    if (!isRow(index)) return {};
    const ProductRecord record(rowAt(index.row()));
    switch (role) {
    case IdRole: return record.id().value_or(QString());
    case NameRole: return record.displayName(AppTranslations::languageCode() == QLatin1String("en"));
    case ImageRole: return record.imageLink().value_or(QString());
    case CaloriesRole: return asStored(record, "calories");
    case ProteinRole: return asStored(record, "protein_g");
    case CarbsRole: return asStored(record, "carbs_g");
    case FatRole: return asStored(record, "fat_g");
    case PerServingRole:
        // The serving size is rounded half away from zero (27.5 gives 28). The unit is the
        // record's own, or the translated gram word as fallback.
        return AppTranslations::tr(
            QStringLiteral("search.perServing"),
            {{QStringLiteral("size"), numfmt::intToString(numfmt::roundHalfAwayFromZero(record.servingSize()))},
             {QStringLiteral("unit"), record.unit(AppTranslations::tr(QStringLiteral("search.gram")))}});
    default: return {};
    }
}

QHash<int, QByteArray> ProductResultsModel::roleNames() const
{
    return {{IdRole, "productId"},     {NameRole, "name"},       {ImageRole, "imageUrl"},
            {CaloriesRole, "calories"}, {ProteinRole, "protein"}, {CarbsRole, "carbs"},
            {FatRole, "fat"},           {PerServingRole, "perServing"}};
}

bool ProductResultsModel::update(QVariantMap &held, QVariantMap &incoming)
{
    // The held row is replaced only when it differs; the return value reports whether it changed.
    if (held == incoming) return false;
    held = incoming;
    return true;
}

ProductSearchScreenState::ProductSearchScreenState(QObject *parent) : QObject(parent)
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kDebounceMs);
    // The lambda reads m_pendingQuery when the timer fires, so only the last text typed within
    // kDebounceMs is searched.
    connect(&m_debounce, &QTimer::timeout, this, [this] { performSearch(m_pendingQuery); });
}

void ProductSearchScreenState::setMealType(const QString &mealType)
{
    if (mealType == m_mealType) return;
    m_mealType = mealType;
    emit mealTypeChanged();
}

void ProductSearchScreenState::setRouteId(int routeId)
{
    if (routeId == m_routeId) return;
    m_routeId = routeId;
    emit routeIdChanged();
}

void ProductSearchScreenState::setText(const QString &text)
{
    if (text == m_text) return;
    m_text = text;
    emit textChanged();
    m_pendingQuery = text;
    // Starting a running timer restarts it, so each keystroke pushes the search back.
    m_debounce.start();
}

bool ProductSearchScreenState::isBeta() const
{
    const SettingsController *settings = m_controllers.settings;
    return settings && settings->isBarcodeInBeta();
}

void ProductSearchScreenState::setLoading(bool loading)
{
    if (loading == m_loading) return;
    m_loading = loading;
    emit loadingChanged();
}

void ProductSearchScreenState::setErrorMessage(const QString &message)
{
    if (message == m_errorMessage) return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

void ProductSearchScreenState::setResults(const QList<QVariantMap> &products)
{
    const int before = m_results.rowCount();
    m_results.setProducts(products);
    // Only a change in row count emits; new products with the same count emit nothing from here.
    if (m_results.rowCount() != before) emit resultCountChanged();
}

QCoro::Task<void> ProductSearchScreenState::performSearch(QString query)
{
    // Every call bumps the counter, empty queries included, so clearing the text also discards an
    // earlier search still awaiting.
    const quint64 number = ++m_searchNumber;
    if (query.trimmed().isEmpty()) {
        setResults({});
        setLoading(false);
        co_return;
    }
    QPointer<ProductSearchScreenState> self(this);
    // False once the state is gone or a newer search has started. It is checked after every await
    // so a slow reply never overwrites newer results, errors or the loading flag.
    const auto latest = [&] { return self && number == m_searchNumber; };
    setLoading(true);
    setErrorMessage({});
    try {
        const UserController *user = m_controllers.user;
        const QString userId = user && user->userModel() ? user->userModel()->userId : QString();
        auto tokenRead = Session::idToken();
        const QString token = co_await tokenRead;
        if (!latest()) co_return;
        // An empty token becomes a ShownError, whose translated message is shown as is. Other
        // exceptions go through errorText.
        if (token.isEmpty()) throw ShownError(AppTranslations::tr(QStringLiteral("search.authError")));
        auto search = BackendClient::searchProducts(query, {userId, token, AppTranslations::languageCode()});
        QStringList ids = co_await search;
        if (!latest()) co_return;
        ids.removeDuplicates(); // one card per product, at its first place
        auto reading = ProductService::readProducts(ids);
        const QList<QVariantMap> products = co_await reading;
        if (!latest()) co_return;
        setResults(products);
        setLoading(false);
    } catch (const ShownError &e) {
        // A failure from an outdated search is dropped silently.
        if (!latest()) co_return;
        setErrorMessage(e.message());
        setLoading(false);
    } catch (const std::exception &e) {
        if (!latest()) co_return;
        setErrorMessage(errorText(e));
        setLoading(false);
    }
}

void ProductSearchScreenState::openProduct(int row)
{
    // Rows outside the model are ignored.
    if (row < 0 || row >= m_results.rowCount()) return;
    _showProductDetailsSheet(m_results.rows().at(row));
}

QCoro::Task<void> ProductSearchScreenState::_showProductDetailsSheet(QVariantMap product)
{
    QPointer<ProductSearchScreenState> self(this);
    auto details = ProductDetailsState::open(std::move(product), m_mealType, m_controllers);
    const QVariant result = co_await details;
    // Closes this screen only when the details page returned true and this screen's route is set
    // and still in the navigator.
    if (self && result.toBool() && m_routeId && Navigator::instance()->contains(m_routeId))
        Navigator::instance()->close(m_routeId, true);
}
