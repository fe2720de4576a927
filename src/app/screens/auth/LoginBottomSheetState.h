#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "controllers/AuthController.h"


// The log-in sheet's fields and rules. Errors are translation keys (empty:
// none); they are set only when the form is submitted.
class LoginBottomSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthController *auth MEMBER m_auth REQUIRED)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY fieldsChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY fieldsChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
public:
    explicit LoginBottomSheetState(QObject *parent = nullptr);


    QString emailError() const { return m_emailError; }
    QString passwordError() const { return m_passwordError; }
    void setEmail(const QString &v) { m_email = v; emit fieldsChanged(); }
    void setPassword(const QString &v) { m_password = v; emit fieldsChanged(); }

    // Runs every rule; true when all pass.
    Q_INVOKABLE bool validate();
    // Validates, then signs in with the texts as typed.
    Q_INVOKABLE bool _handleLogin();
    Q_INVOKABLE void continueWithApple();
    Q_INVOKABLE void continueWithGoogle();

signals:
    void fieldsChanged();
    void errorsChanged();

private:
    QPointer<AuthController> m_auth;
    QString m_email, m_password;
    QString m_emailError, m_passwordError;
};
