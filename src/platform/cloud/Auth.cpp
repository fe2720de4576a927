// The accounts' operations: sign-up, sign-in and sign-out, password reset,
// deletion, ID tokens and the sign-in state stream. The file, the hashing,
// the token format and the reset mail live in cloud/auth/.

#include "cloud/Auth.h"

#include "cloud/auth/AccountStore.h"
#include "cloud/auth/AuthCrypto.h"
#include "cloud/auth/IdToken.h"
#include "cloud/auth/ResetMail.h"
#include "facility/Clock.h"

#include <QCoroFuture>
#include <QRegularExpression>
#include <QtConcurrent>

#include <sodium.h>

#include <atomic>

namespace cloud {

using authcrypto::codeHash;
using authcrypto::randomText;

namespace {

// The destructor clears this when the default instance is destroyed, so instance() then returns
// null rather than a dangling pointer.
Auth *g_instance = nullptr;
// The flag is read once as each hashing starts and passed to the worker as an argument, so
// changing it affects only later hashes.
std::atomic<bool> g_minimumHashCost{false};

// Lenient like the platform's own check: something@something.tld, no spaces.
bool looksLikeEmail(const QString &email)
{
    // The pattern is compiled once and shared by all calls.
    static const QRegularExpression re(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return re.match(email).hasMatch();
}

QString normalizeEmail(const QString &email) { return email.toLower(); }

AuthError invalidCodeError()
{
    return AuthError(QStringLiteral("invalid-action-code"),
                     QStringLiteral("The reset link is not valid or was already used."));
}

AuthError expiredCodeError()
{
    return AuthError(QStringLiteral("expired-action-code"), QStringLiteral("The reset link has expired."));
}

AuthError weakPasswordError()
{
    return AuthError(QStringLiteral("weak-password"),
                     QStringLiteral("The password must be %1 characters long or more.").arg(Auth::MinPasswordLength));
}

AuthError closedError()
{
    return AuthError(QStringLiteral("internal-error"), QStringLiteral("The account service was closed."));
}

} // namespace

// ---------------------------------------------------------------------------

QByteArray Auth::loadOrCreateSecret(const QString &dataDir, QString *error)
{
    return idtoken::loadOrCreateSecret(dataDir, error);
}

bool Auth::check(const QString &dataDir, QString *error)
{
    return idtoken::checkSecret(dataDir, error) && AccountStore::check(dataDir, error);
}

std::unique_ptr<Auth> Auth::open(const QString &dataDir, QString *error)
{
    // Both files are judged before either is written (the account file by its open).
    if (!idtoken::checkSecret(dataDir, error))
        return nullptr;
    // Opening the store comes after the secret check, so a bad secret leaves the account file
    // untouched. The secret is written only after both have passed.
    std::unique_ptr<AccountStore> store = AccountStore::open(dataDir, error);
    if (!store)
        return nullptr;
    const QByteArray secret = loadOrCreateSecret(dataDir, error);
    if (secret.isEmpty())
        return nullptr;
    std::unique_ptr<Auth> auth(new Auth(std::move(store), dataDir, secret));
    // A saved session whose account no longer exists leaves the user signed out.
    if (const std::optional<QString> uid = auth->m_store->sessionUid())
        auth->m_user = auth->m_store->account(*uid);
    return auth;
}

Auth::Auth(std::unique_ptr<AccountStore> store, QString dataDir, QByteArray secret)
    : m_store(std::move(store)), m_dataDir(std::move(dataDir)), m_secret(std::move(secret))
{
}

Auth::~Auth()
{
    if (g_instance == this)
        g_instance = nullptr;
    // The store is closed before the secret's bytes are wiped with sodium_memzero.
    m_store.reset();
    sodium_memzero(m_secret.data(), size_t(m_secret.size()));
}

// The default instance is a plain pointer and is not owned here.
Auth *Auth::instance() { return g_instance; }
void Auth::setInstance(Auth *auth) { g_instance = auth; }
void Auth::setMinimumHashCostForTests(bool on) { g_minimumHashCost = on; }

std::optional<User> Auth::currentUser() const { return m_user; }

void Auth::setSession(const std::optional<User> &user)
{
    // The session is persisted before the in-memory user changes. Dropping the cached token makes
    // the next getIdToken mint one for the new user.
    m_store->saveSession(user ? std::optional<QString>(user->uid) : std::nullopt);
    m_user = user;
    m_token.clear();
    m_tokenExpiresAt = 0;
    emit authStateChanged();
}

QCoro::Task<QByteArray> Auth::hashOnWorker(QString password)
{
    QPointer<Auth> self(this);
    // The password is encoded to UTF-8 and hashed on a pool thread, and the cost flag is read here
    // on the calling thread.
    auto work = QtConcurrent::run(authcrypto::hashPassword, password.toUtf8(), g_minimumHashCost.load());
    const QByteArray hash = co_await work;
    // If the Auth was destroyed during the await, its members cannot be touched, so this fails
    // with "internal-error" instead.
    if (!self)
        throw closedError();
    if (hash.isEmpty())
        throw AuthError(QStringLiteral("internal-error"), QStringLiteral("The password could not be hashed."));
    co_return hash;
}

// ---------------------------------------------------------------- sign-up, sign-in, sign-out

QCoro::Task<User> Auth::createUserWithEmailAndPassword(QString email, QString password)
{
    // Format, length and an address already in use are all checked before the costly hash, so
    // these requests fail without hashing.
    if (!looksLikeEmail(email))
        throw AuthError(QStringLiteral("invalid-email"), QStringLiteral("The email address is badly formatted."));
    if (password.size() < MinPasswordLength)
        throw weakPasswordError();
    const QString key = normalizeEmail(email);
    if (m_store->findByEmail(key))
        throw AuthError(QStringLiteral("email-already-in-use"),
                        QStringLiteral("The email address is already in use by another account."));

    auto hashing = hashOnWorker(password);
    const QByteArray hash = co_await hashing;

    // The new account gets a random 28-character uid and the lowercased address, and it starts
    // signed in through setSession.
    const User user{randomText(28), key, QString()};
    if (!m_store->insertAccount(user, hash, Clock::nowMs())) // another sign-up took the address while we hashed
        throw AuthError(QStringLiteral("email-already-in-use"),
                        QStringLiteral("The email address is already in use by another account."));
    setSession(user);
    co_return user;
}

QCoro::Task<User> Auth::signInWithEmailAndPassword(QString email, QString password)
{
    if (!looksLikeEmail(email))
        throw AuthError(QStringLiteral("invalid-email"), QStringLiteral("The email address is badly formatted."));
    if (password.isEmpty())
        throw AuthError(QStringLiteral("missing-password"), QStringLiteral("A password is required."));
    const auto found = m_store->findByEmail(normalizeEmail(email));
    if (!found)
        throw AuthError(QStringLiteral("user-not-found"),
                        QStringLiteral("There is no user record corresponding to this identifier."));

    QPointer<Auth> self(this);
    // The supplied password is checked against the stored hash on a pool thread.
    auto work = QtConcurrent::run(authcrypto::verifyPassword, found->second, password.toUtf8());
    const bool ok = co_await work;
    if (!self)
        throw closedError();
    if (!ok)
        throw AuthError(QStringLiteral("wrong-password"), QStringLiteral("The password is invalid."));
    // The account may have been deleted while the hash was checked.
    const auto user = m_store->account(found->first.uid);
    if (!user)
        throw AuthError(QStringLiteral("user-not-found"),
                        QStringLiteral("There is no user record corresponding to this identifier."));
    setSession(*user);
    co_return *user;
}

QCoro::Task<User> Auth::signInWithGoogle()
{
    throw AuthError(QStringLiteral("operation-not-allowed"),
                    QStringLiteral("Google sign-in is not available in the local cloud."));
    // This line is never reached; the co_return only makes the function a coroutine.
    co_return User{};
}

QCoro::Task<User> Auth::signInWithApple()
{
    throw AuthError(QStringLiteral("operation-not-allowed"),
                    QStringLiteral("Sign in with Apple is not available in the local cloud."));
    co_return User{};
}

QCoro::Task<void> Auth::signOut()
{
    // Signing out when nobody is signed in writes nothing and emits no signal.
    if (m_user)
        setSession(std::nullopt);
    co_return;
}

// ---------------------------------------------------------------- password reset

QCoro::Task<void> Auth::sendPasswordResetEmail(QString email)
{
    if (!looksLikeEmail(email))
        throw AuthError(QStringLiteral("invalid-email"), QStringLiteral("The email address is badly formatted."));
    const auto found = m_store->findByEmail(normalizeEmail(email));
    if (!found)
        throw AuthError(QStringLiteral("user-not-found"),
                        QStringLiteral("There is no user record corresponding to this identifier."));

    // The code is one of 62^32; the link is the only place it is kept whole.
    const QString code = randomText(32);
    // Only the code's hash and an expiry in seconds are stored. A request at 1000 s stores an
    // expiry of 4600 s.
    m_store->addResetCode(codeHash(code), found->first.uid, Clock::nowMs() / 1000 + ResetCodeLifetimeSecs);
    QUrl link;
    // Without a reset page the mail is still written, but its link is an empty URL.
    if (m_resetPage.isValid()) {
        link = m_resetPage;
        link.setQuery(QStringLiteral("code=") + code);
    }
    writeResetMail(m_dataDir, found->first.email, link);
    co_return;
}

QString Auth::verifyPasswordResetCode(const QString &code) const
{
    // An empty code is refused without a store lookup.
    const auto found = code.isEmpty() ? std::nullopt : m_store->resetCode(codeHash(code));
    if (!found)
        throw invalidCodeError();
    // A code is expired from its expiry second on: stored 4600, checked at 4600, it is refused.
    if (Clock::nowMs() / 1000 >= found->first)
        throw expiredCodeError();
    return found->second;
}

QCoro::Task<void> Auth::confirmPasswordReset(QString code, QString newPassword)
{
    // Checking the code first lets a bad or expired code fail before hashing. It is checked again
    // when redeemed, because it may be used up or expire during the hash.
    verifyPasswordResetCode(code);
    if (newPassword.size() < MinPasswordLength)
        throw weakPasswordError();

    auto hashing = hashOnWorker(newPassword);
    const QByteArray hash = co_await hashing;

    // The code is used up in the same step that sets the password.
    if (m_store->redeemResetCode(codeHash(code), Clock::nowMs() / 1000, hash).isEmpty())
        throw invalidCodeError();
    co_return;
}

// ---------------------------------------------------------------- deletion

QCoro::Task<void> Auth::deleteCurrentUser()
{
    if (!m_user)
        throw AuthError(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in."));
    // Unlike setSession, this path does not call saveSession; the user, the cached token and its
    // expiry are reset directly.
    m_store->deleteAccount(m_user->uid);
    m_user.reset();
    m_token.clear();
    m_tokenExpiresAt = 0;
    emit authStateChanged();
    co_return;
}

// ---------------------------------------------------------------- tokens

QCoro::Task<QString> Auth::getIdToken(bool forceRefresh)
{
    if (!m_user)
        throw AuthError(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in."));
    const qint64 now = Clock::nowMs() / 1000;
    // A new token is minted when forced, when there is none, or when five minutes or less remain.
    // A token minted at 0 s expires at 3600 s and is replaced from 3300 s on.
    if (forceRefresh || m_token.isEmpty() || m_tokenExpiresAt - now <= TokenRefreshMarginSecs) {
        m_token = idtoken::mint(*m_user, now, TokenLifetimeSecs, m_secret);
        m_tokenExpiresAt = now + TokenLifetimeSecs;
    }
    // A copy: QCoro 0.8 moves from an lvalue given to co_return.
    co_return QString(m_token);
}

std::optional<IdTokenClaims> Auth::verifyIdToken(const QByteArray &token, const QByteArray &secret,
                                                 TokenCheck *why, qint64 nowMs)
{
    return idtoken::verify(token, secret, why, nowMs);
}

std::optional<IdTokenClaims> Auth::checkIdToken(const QByteArray &token, TokenCheck *why) const
{
    // No time is passed, so the default -1 applies and the expiry is checked against the current
    // time.
    auto claims = verifyIdToken(token, m_secret, why);
    // A token with a valid signature whose account is gone is refused with NoAccount, so deleted
    // accounts' tokens stop working.
    if (claims && !m_store->account(claims->uid)) {
        if (why)
            *why = TokenCheck::NoAccount;
        return std::nullopt;
    }
    return claims;
}

// ---------------------------------------------------------------- listener

QMetaObject::Connection Auth::listenAuthState(QObject *context,
                                              std::function<void(const std::optional<User> &)> listener)
{
    // The listener and the heard flag are shared between the signal connection and the queued
    // first call.
    auto fn = std::make_shared<std::function<void(const std::optional<User> &)>>(std::move(listener));
    auto heard = std::make_shared<bool>(false);
    const QMetaObject::Connection conn = connect(this, &Auth::authStateChanged, context, [this, fn, heard] {
        *heard = true;
        (*fn)(m_user);
    });
    // The first call reads the state when it runs: a change in between is
    // then heard once, not followed by a stale "current" state.
    QMetaObject::invokeMethod(context, [self = QPointer<Auth>(this), fn, heard, conn] {
        // The queued first call is skipped when a change was already delivered, when the
        // connection has been disconnected, or when the Auth is gone. A listener therefore never
        // hears an older state after a newer one.
        if (!self || *heard || !conn)
            return;
        *heard = true;
        (*fn)(self->m_user);
    }, Qt::QueuedConnection);
    return conn;
}

} // namespace cloud
