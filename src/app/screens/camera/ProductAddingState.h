#pragma once

#include "screens/camera/ProductReviewState.h"
#include "screens/search/ProductControllers.h"

#include <QByteArray>
#include <QCoroTask>

// ProductAddingScreen: the last confirmation, then the product-adding
// service. A stored product opens its details in place of this screen; a
// product stored without a readable document ends the flow at home with a
// green toast, as does a success that arrives after the screen was closed.
class ProductAddingState : public ProductReviewState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser NOTIFY controllersChanged REQUIRED)
    Q_PROPERTY(MealsController *meals READ meals WRITE setMeals NOTIFY controllersChanged REQUIRED)
    Q_PROPERTY(SettingsController *settings READ settings WRITE setSettings NOTIFY controllersChanged REQUIRED)
    Q_PROPERTY(ThemeController *theme READ theme WRITE setTheme NOTIFY controllersChanged REQUIRED)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY submittingChanged)
public:
    static constexpr int kTimeoutMs = 60000;

    explicit ProductAddingState(QObject *parent = nullptr) : ProductReviewState(parent) {}

    NALVO_PRODUCT_CONTROLLER_ACCESSORS

    bool submitting() const { return m_submitting; }
    QString errorText() const { return m_errorText; }

    Q_INVOKABLE void submit() { _submitProduct(); }
    QCoro::Task<void> _submitProduct();

signals:
    void controllersChanged();
    void submittingChanged();

private:
    bool mounted() const;
    void fail(const QString &errorText, const QString &toastMessage);

    bool m_submitting = false;
    QString m_errorText;
    ProductControllers m_controllers;
};
