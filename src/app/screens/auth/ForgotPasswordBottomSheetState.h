#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "controllers/AuthController.h"


// The forgot-password sheet's one field and its rule.
class ForgotPasswordBottomSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthController *auth MEMBER m_auth REQUIRED)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY fieldsChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY errorsChanged)
public:
    explicit ForgotPasswordBottomSheetState(QObject *parent = nullptr);


    QString emailError() const { return m_emailError; }
    void setEmail(const QString &v) { m_email = v; emit fieldsChanged(); }

    Q_INVOKABLE bool validate();
    // Validates, then asks for the reset mail; the sheet stays open.
    Q_INVOKABLE bool _handleResetPassword();

signals:
    void fieldsChanged();
    void errorsChanged();

private:
    QPointer<AuthController> m_auth;
    QString m_email;
    QString m_emailError;
};
