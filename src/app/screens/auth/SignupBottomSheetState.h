/*
 * Holds the sign-up sheet's four fields and their error keys for QML. Fields change through the
 * MEMBER properties, which emit fieldsChanged, or all at once through setFields. Errors change
 * only in validate, which emits errorsChanged once for all four. _handleSignup submits only when
 * validate passes; auth is REQUIRED, but with a null controller nothing is sent.
 */
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "controllers/AuthController.h"


// The sign-up sheet's fields and rules (errors are translation keys).
class SignupBottomSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthController *auth MEMBER m_auth REQUIRED)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY fieldsChanged)
    Q_PROPERTY(QString email MEMBER m_email NOTIFY fieldsChanged)
    Q_PROPERTY(QString password MEMBER m_password NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmPassword MEMBER m_confirm NOTIFY fieldsChanged)
    Q_PROPERTY(QString nameError READ nameError NOTIFY errorsChanged)
    Q_PROPERTY(QString emailError READ emailError NOTIFY errorsChanged)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY errorsChanged)
    Q_PROPERTY(QString confirmPasswordError READ confirmPasswordError NOTIFY errorsChanged)
public:
    explicit SignupBottomSheetState(QObject *parent = nullptr);


    QString nameError() const { return m_nameError; }
    QString emailError() const { return m_emailError; }
    QString passwordError() const { return m_passwordError; }
    QString confirmPasswordError() const { return m_confirmError; }
    // Sets all four fields and emits a single fieldsChanged, even when the values are unchanged.
    void setFields(const QString &name, const QString &email, const QString &password, const QString &confirm)
    {
        m_name = name; m_email = email; m_password = password; m_confirm = confirm;
        emit fieldsChanged();
    }

    Q_INVOKABLE bool validate();
    // Validates, then creates the account with the texts as typed.
    Q_INVOKABLE bool _handleSignup();

signals:
    void fieldsChanged();
    void errorsChanged();

private:
    QPointer<AuthController> m_auth;
    QString m_name, m_email, m_password, m_confirm;
    // Each holds a translation key, or an empty string when its rule passed at the last validate.
    QString m_nameError, m_emailError, m_passwordError, m_confirmError;
};
