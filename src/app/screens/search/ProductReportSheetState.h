#pragma once

#include "models/ProductRecord.h"
#include "screens/search/ProductControllers.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

// One opening of the report sheet: the chosen issue, the details and the
// submitting flag. Submitting stores a document of `reportedProductIssues`
// with the issue's label in the language on screen.
class ProductReportSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened with ProductReportSheetState::show")
    Q_PROPERTY(QStringList issueLabels READ issueLabels CONSTANT)
    Q_PROPERTY(int issue READ issue WRITE setIssue NOTIFY issueChanged)
    Q_PROPERTY(QString details READ details WRITE setDetails NOTIFY detailsChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
public:
    static constexpr const char *source = "qrc:/Nalvo/screens/search/ProductReportSheet.qml";
    static const QStringList issueKeys;

    // `newProduct`: a product just submitted, reported by its Arabic name
    // only (null when it has none).
    explicit ProductReportSheetState(ProductRecord product, QObject *parent = nullptr, bool newProduct = false);
    // Opens a new sheet for `product`; the state ends with it.
    static ProductReportSheetState *show(const ProductRecord &product, const ProductControllers &controllers,
                                         bool newProduct = false);
    // The signed-in profile the report names and the theme of its toast.
    void setControllers(const ProductControllers &controllers) { m_controllers = controllers; }

    QStringList issueLabels() const;
    int issue() const { return m_issue; }
    void setIssue(int issue);
    QString details() const { return m_details; }
    void setDetails(const QString &details);
    bool submitting() const { return m_submitting; }
    void setRouteId(int id) { m_routeId = id; }

    Q_INVOKABLE void submit();
    // Nothing without a chosen issue or while submitting; true when stored.
    QCoro::Task<bool> _submit();

signals:
    void issueChanged();
    void detailsChanged();
    void submittingChanged();

private:
    void setSubmitting(bool submitting);

    ProductRecord m_product;
    int m_issue = -1;
    QString m_details;
    bool m_submitting = false;
    int m_routeId = 0;
    bool m_newProduct = false;
    ProductControllers m_controllers;
};
