#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// Screenshot routes of the product roads: a product's details in a given
// state, with the report sheet over it if asked.
class ProductsPreview : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;
    // customAmount > 0: the custom-amount mode with that amount.
    Q_INVOKABLE void openDetails(const QString &productId, double customAmount, bool report);

private:
    static QCoro::Task<void> open(QString productId, double customAmount, bool report);
};
