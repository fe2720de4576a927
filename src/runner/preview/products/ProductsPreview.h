#pragma once

#include "screens/search/ProductControllers.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

// Screenshot routes of the product roads: a product's details in a given
// state, with the report sheet over it if asked.
class ProductsPreview : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser NOTIFY controllersChanged REQUIRED)
    Q_PROPERTY(MealsController *meals READ meals WRITE setMeals NOTIFY controllersChanged REQUIRED)
    Q_PROPERTY(SettingsController *settings READ settings WRITE setSettings NOTIFY controllersChanged REQUIRED)
    Q_PROPERTY(ThemeController *theme READ theme WRITE setTheme NOTIFY controllersChanged REQUIRED)
public:
    using QObject::QObject;
    NALVO_PRODUCT_CONTROLLER_ACCESSORS
    // customAmount > 0: the custom-amount mode with that amount.
    Q_INVOKABLE void openDetails(const QString &productId, double customAmount, bool report);
    // A step of the missing-product flow: "not-food" or "unclear" (the
    // verdict over the submission screen), "adding-error" (the adding screen
    // after a refusal), "details" (the new product's details, `productId`).
    Q_INVOKABLE void openFlowStep(const QString &step, const QVariantMap &props);

signals:
    void controllersChanged();

private:
    static QCoro::Task<void> open(QString productId, double customAmount, bool report, ProductControllers controllers);
    ProductControllers m_controllers;
};
