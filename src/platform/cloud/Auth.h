#pragma once

// E-mail and password accounts of the local cloud.
//
// Accounts live in <data>/auth.sqlite (owner-only), passwords only as Argon2id
// hashes. ID tokens are "<payload>.<mac>" (both base64url): the payload is a
// small JSON object {uid, email, iat, exp} (seconds), the MAC an HMAC
// (crypto_auth) under a per-installation secret kept in <data>/auth.secret
// (0600). A token lives one hour; getIdToken() hands out the cached one until
// it is within five minutes of expiry, or a new one when forced.
//
// The signed-in account is kept in the same file, so a restart finds the user
// signed in, as the platform SDK does.
//
// Every operation runs on the event loop; password hashing runs on a worker.
// Failures throw AuthError; code() is the text callers map to messages
// ("user-not-found", "wrong-password", "email-already-in-use",
// "invalid-email", "weak-password", "missing-password",
// "operation-not-allowed", "no-current-user", "invalid-action-code",
// "expired-action-code", "internal-error").
//
// A password-reset mail carries a one-time link to the reset page of the
// local backend (setPasswordResetPage): its code works once, for one hour,
// for that account only; only a hash of it is stored.

#include "cloud/auth/AuthTypes.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace cloud {

class AccountStore;

class Auth : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 TokenLifetimeSecs = 3600;
    static constexpr qint64 TokenRefreshMarginSecs = 300;
    static constexpr int MinPasswordLength = 6;
    static constexpr qint64 ResetCodeLifetimeSecs = 3600;

    // Opens (or creates) the accounts of the data folder; nullptr and *error
    // when the files cannot be used (unreadable, newer schema, damaged, bad
    // secret); refused files are left as they were.
    static std::unique_ptr<Auth> open(const QString &dataDir, QString *error = nullptr);
    // What open() refuses, judged without writing anything: a start judges
    // every file before it writes any.
    static bool check(const QString &dataDir, QString *error = nullptr);
    ~Auth() override;

    // The process default the app uses (not owned).
    static Auth *instance();
    static void setInstance(Auth *auth);

    std::optional<User> currentUser() const;

    // Coroutines take their arguments by value: a caller's temporaries may be
    // gone by the time a suspended operation resumes.
    QCoro::Task<User> signInWithEmailAndPassword(QString email, QString password);
    QCoro::Task<User> createUserWithEmailAndPassword(QString email, QString password);
    // Not offered by the local cloud: fail with "operation-not-allowed".
    QCoro::Task<User> signInWithGoogle();
    QCoro::Task<User> signInWithApple();
    QCoro::Task<void> signOut();
    // Writes the mail, with its one-time link, to <data>/outbox/.
    QCoro::Task<void> sendPasswordResetEmail(QString email);
    // Where the mail's link points (the code is added as "?code=").
    void setPasswordResetPage(const QUrl &page) { m_resetPage = page; }
    // The address a reset code is for; fails while it cannot be used.
    QString verifyPasswordResetCode(const QString &code) const;
    // Sets the account's new password and uses the code up.
    QCoro::Task<void> confirmPasswordReset(QString code, QString newPassword);
    // Deletes the signed-in account and signs out.
    QCoro::Task<void> deleteCurrentUser();
    // The signed-in user's ID token; "no-current-user" without one.
    QCoro::Task<QString> getIdToken(bool forceRefresh = false);

    // Sign-in state stream: the listener hears the current state once, from
    // the event loop (after this call returns), then every change, until
    // `context` is destroyed or the returned connection is disconnected.
    QMetaObject::Connection listenAuthState(QObject *context,
                                            std::function<void(const std::optional<User> &)> listener);

    // The installation's token secret, created on first use (owner-only file).
    static QByteArray loadOrCreateSecret(const QString &dataDir, QString *error = nullptr);
    // Checks signature and expiry against `nowMs` (Clock::nowMs() by default).
    static std::optional<IdTokenClaims> verifyIdToken(const QByteArray &token, const QByteArray &secret,
                                                      TokenCheck *why = nullptr, qint64 nowMs = -1);
    // Also checks that the token's account still exists: a deleted account's
    // tokens end with it.
    std::optional<IdTokenClaims> checkIdToken(const QByteArray &token, TokenCheck *why = nullptr) const;

    // Tests only: the cheapest Argon2id limits, so a test suite runs fast.
    static void setMinimumHashCostForTests(bool on);

signals:
    // Sign-in, sign-out and deletion.
    void authStateChanged();

private:
    Auth(std::unique_ptr<AccountStore> store, QString dataDir, QByteArray secret);
    void setSession(const std::optional<User> &user);
    // Argon2id off the event loop; throws when it fails or the accounts closed.
    QCoro::Task<QByteArray> hashOnWorker(QString password);

    std::unique_ptr<AccountStore> m_store;
    QString m_dataDir;
    QByteArray m_secret;
    std::optional<User> m_user;
    QString m_token;
    qint64 m_tokenExpiresAt = 0;
    QUrl m_resetPage;
};

} // namespace cloud
