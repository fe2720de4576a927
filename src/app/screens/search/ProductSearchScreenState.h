#pragma once

#include "screens/search/ProductControllers.h"
#include "utils/KeyedListModel.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

// The result rows: one product each, keyed by its document id.
class ProductResultsModel : public KeyedListModel<QVariantMap> {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Roles { IdRole = Qt::UserRole + 1, NameRole, ImageRole, CaloriesRole, ProteinRole, CarbsRole, FatRole, PerServingRole };
    using KeyedListModel::KeyedListModel;
    void setProducts(const QList<QVariantMap> &products) { sync(products); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const QVariantMap &row) const override { return row.value(QStringLiteral("id")).toString(); }
    bool update(QVariantMap &held, QVariantMap &incoming) override;
};

// Product text search: a search starts 500 ms after the last change of the
// field (or from the error state's retry), lists the products the service
// names, in its order, and opens one on ProductDetailsScreen.
//
// Searches are numbered: only the latest applies its outcome, so a slow
// earlier reply never replaces a later one. A search gives up after
// BackendClient::kProductTimeoutMs.
class ProductSearchScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser NOTIFY controllersChanged REQUIRED)
    Q_PROPERTY(MealsController *meals READ meals WRITE setMeals NOTIFY controllersChanged REQUIRED)
    Q_PROPERTY(SettingsController *settings READ settings WRITE setSettings NOTIFY controllersChanged REQUIRED)
    Q_PROPERTY(ThemeController *theme READ theme WRITE setTheme NOTIFY controllersChanged REQUIRED)
    Q_PROPERTY(QString mealType READ mealType WRITE setMealType NOTIFY mealTypeChanged)
    Q_PROPERTY(int routeId READ routeId WRITE setRouteId NOTIFY routeIdChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(ProductResultsModel *results READ results CONSTANT)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY resultCountChanged)
    Q_PROPERTY(bool isBeta READ isBeta NOTIFY controllersChanged)
public:
    static constexpr int kDebounceMs = 500;

    explicit ProductSearchScreenState(QObject *parent = nullptr);

    NALVO_PRODUCT_CONTROLLER_ACCESSORS

    QString mealType() const { return m_mealType; }
    void setMealType(const QString &mealType);
    int routeId() const { return m_routeId; }
    void setRouteId(int routeId);
    QString text() const { return m_text; }
    // Restarts the debounce with this text.
    void setText(const QString &text);
    bool loading() const { return m_loading; }
    QString errorMessage() const { return m_errorMessage; }
    bool hasError() const { return !m_errorMessage.isEmpty(); }
    ProductResultsModel *results() { return &m_results; }
    int resultCount() const { return m_results.rowCount(); }
    bool isBeta() const;

    Q_INVOKABLE void retry() { performSearch(m_text); }
    QCoro::Task<void> performSearch(QString query);
    Q_INVOKABLE void openProduct(int row);
    QCoro::Task<void> _showProductDetailsSheet(QVariantMap product);

signals:
    void controllersChanged();
    void mealTypeChanged();
    void routeIdChanged();
    void textChanged();
    void loadingChanged();
    void errorMessageChanged();
    void resultCountChanged();

private:
    void setLoading(bool loading);
    void setErrorMessage(const QString &message);
    void setResults(const QList<QVariantMap> &products);

    QString m_mealType;
    int m_routeId = 0;
    QString m_text;
    QString m_pendingQuery;
    bool m_loading = false;
    QString m_errorMessage;
    ProductResultsModel m_results;
    QTimer m_debounce;
    quint64 m_searchNumber = 0;
    ProductControllers m_controllers;
};
