#pragma once

#include "cloud/Auth.h"
#include "facility/Registry.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class UserController;

// The one way in and out of an account: e-mail sign-in and sign-up, Google
// and Apple sign-in, the password-reset mail and sign-out. Every operation
// shares the busy flag: while one runs, another call is dropped. Failures end
// in a toast and in errorMessage (translated).
//
// After a sign-in the profile document is made sure of; the route stack is
// then cleared and the entry gate, which follows the same profile, shows the
// main navigation, the onboarding or the welcome page.
class AuthController : public QObject, public Registrable {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage WRITE setErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool isPasswordVisible READ isPasswordVisible NOTIFY isPasswordVisibleChanged)
public:
    // `profile` is released, reloaded or cleared around the account's
    // deletion and at sign-out; may be null.
    explicit AuthController(UserController *profile, QObject *parent = nullptr);
    void onInit() override;

    bool isLoading() const { return m_isLoading; }
    QString errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const QString &message);
    bool isPasswordVisible() const { return m_isPasswordVisible; }

    // E-mail and password exactly as typed.
    QCoro::Task<void> handleEmailSignIn(QString email, QString password);
    QCoro::Task<void> handleEmailSignUp(QString email, QString password, QString name);
    QCoro::Task<void> handleGoogleSignIn();
    QCoro::Task<void> handleAppleSignIn();
    QCoro::Task<void> resetPassword(QString email);
    QCoro::Task<void> signOut();
    // Removes what goes with the signed-in account (services/AccountData.h),
    // then the account itself, and shows the gate. Any failure is thrown and
    // leaves the user signed in; what was removed stays removed.
    QCoro::Task<void> deleteAccount();

    Q_INVOKABLE void togglePasswordVisibility();
    // Views: starts signOut without waiting.
    Q_INVOKABLE void requestSignOut();

    // Translation key of an authentication error code.
    static QString authErrorKey(const QString &code);
    static QString resetErrorKey(const QString &code);

signals:
    void isLoadingChanged();
    void errorMessageChanged();
    void isPasswordVisibleChanged();

private:
    friend class AuthOperation;
    bool begin();
    void end();
    void setLoading(bool loading);

    void _onSignInState(const std::optional<cloud::User> &user);
    QCoro::Task<void> _fetchUserForPush(cloud::User user);
    QCoro::Task<void> _processSignedInUser(cloud::User user);
    QCoro::Task<void> _createUserDocument(cloud::User user, QString name);
    QCoro::Task<void> _finishSignUp(cloud::User user);
    void _handleAuthError(const cloud::AuthError &error);
    void _showLoadingOverlay();
    void _dismissLoadingOverlay();
    void showFailureToast(const QString &message);
    void showHome();

    bool m_isLoading = false;
    QString m_errorMessage;
    bool m_isPasswordVisible = false;
    QPointer<UserController> m_profile;
    int m_overlayRoute = 0;
};
