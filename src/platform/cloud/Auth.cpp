#include "cloud/Auth.h"

#include "facility/Clock.h"
#include "facility/OwnerOnly.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QtConcurrent>

#include <sodium.h>
#include <sqlite3.h>

#include <atomic>

namespace cloud {

namespace {

constexpr int SchemaVersion = 1;

Auth *g_instance = nullptr;
std::atomic<bool> g_minimumHashCost{false};

// One prepared statement, finalized on scope exit.
class Stmt {
public:
    Stmt(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Stmt() { sqlite3_finalize(m_stmt); }
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;

    bool ok() const { return m_stmt != nullptr; }
    Stmt &bind(int i, const QString &v)
    {
        const QByteArray u = v.toUtf8();
        sqlite3_bind_text(m_stmt, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt &bind(int i, const QByteArray &v)
    {
        sqlite3_bind_text(m_stmt, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt &bind(int i, qint64 v)
    {
        sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    int step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    QString text(int col) const
    {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col)),
                                 sqlite3_column_bytes(m_stmt, col));
    }
    QByteArray bytes(int col) const
    {
        return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, col)),
                          sqlite3_column_bytes(m_stmt, col));
    }
    qint64 integer(int col) const { return sqlite3_column_int64(m_stmt, col); }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

bool exec(sqlite3 *db, const char *sql, QString *error = nullptr)
{
    char *msg = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &msg) == SQLITE_OK)
        return true;
    if (error)
        *error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(db));
    sqlite3_free(msg);
    return false;
}

QString randomText(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    out.reserve(length);
    for (int i = 0; i < length; ++i)
        out.append(QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]));
    return out;
}

// Lenient like the platform's own check: something@something.tld, no spaces.
bool looksLikeEmail(const QString &email)
{
    static const QRegularExpression re(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return re.match(email).hasMatch();
}

QString normalizeEmail(const QString &email) { return email.toLower(); }

QByteArray hashPassword(QByteArray password, bool minimumCost)
{
    const unsigned long long ops = minimumCost ? crypto_pwhash_argon2id_OPSLIMIT_MIN
                                               : crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE;
    const size_t mem = minimumCost ? crypto_pwhash_argon2id_MEMLIMIT_MIN
                                   : crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE;
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str_alg(out, password.constData(), size_t(password.size()), ops, mem,
                                         crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(password.data(), size_t(password.size()));
    return rc == 0 ? QByteArray(out) : QByteArray();
}

bool verifyPassword(QByteArray hash, QByteArray password)
{
    const bool ok = crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                             size_t(password.size())) == 0;
    sodium_memzero(password.data(), size_t(password.size()));
    return ok;
}

QByteArray b64(const QByteArray &raw)
{
    return raw.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

QByteArray mac(const QByteArray &message, const QByteArray &secret)
{
    QByteArray out(crypto_auth_BYTES, Qt::Uninitialized);
    crypto_auth(reinterpret_cast<unsigned char *>(out.data()),
                reinterpret_cast<const unsigned char *>(message.constData()),
                quint64(message.size()), reinterpret_cast<const unsigned char *>(secret.constData()));
    return out;
}

// Only a hash of a reset code is stored: the file alone does not give a
// working link.
QByteArray codeHash(const QString &code)
{
    const QByteArray raw = code.toUtf8();
    unsigned char out[crypto_generichash_BYTES];
    crypto_generichash(out, sizeof out, reinterpret_cast<const unsigned char *>(raw.constData()),
                       quint64(raw.size()), nullptr, 0);
    return QByteArray(reinterpret_cast<const char *>(out), sizeof out).toHex();
}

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

AuthError storageError(sqlite3 *db)
{
    return AuthError(QStringLiteral("internal-error"),
                     QStringLiteral("Account storage failed: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

} // namespace

// ---------------------------------------------------------------------------

QByteArray Auth::loadOrCreateSecret(const QString &dataDir, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QByteArray();
    };
    if (sodium_init() < 0)
        return fail(QStringLiteral("libsodium could not be initialised"));
    if (!QDir().mkpath(dataDir))
        return fail(QStringLiteral("Cannot create the data folder %1").arg(dataDir));

    const QString path = QDir(dataDir).filePath(QStringLiteral("auth.secret"));
    if (!QFileInfo::exists(path)) {
        // Written whole under a temporary name, then moved in place: a crash
        // never leaves a half-written secret behind.
        QByteArray secret(crypto_auth_KEYBYTES, Qt::Uninitialized);
        randombytes_buf(secret.data(), size_t(secret.size()));
        const QString tmp = path + QStringLiteral(".tmp-") + randomText(8);
        QFile f(tmp);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly::kFile))
            return fail(QStringLiteral("Cannot create %1: %2").arg(tmp, f.errorString()));
        const bool written = f.write(secret) == secret.size() && f.flush();
        f.close();
        sodium_memzero(secret.data(), size_t(secret.size()));
        if (!written || !QFile::rename(tmp, path)) {
            QFile::remove(tmp);
            if (!QFileInfo::exists(path))
                return fail(QStringLiteral("Cannot write %1").arg(path));
        }
    }

    OwnerOnly::tighten({path});
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    const QByteArray secret = f.readAll();
    if (secret.size() != int(crypto_auth_KEYBYTES))
        return fail(QStringLiteral("%1 is damaged (expected %2 bytes, found %3)")
                        .arg(path).arg(crypto_auth_KEYBYTES).arg(secret.size()));
    return secret;
}

std::unique_ptr<Auth> Auth::open(const QString &dataDir, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::unique_ptr<Auth>();
    };
    QString why;
    const QByteArray secret = loadOrCreateSecret(dataDir, &why);
    if (secret.isEmpty())
        return fail(why);

    const QString path = QDir(dataDir).filePath(QStringLiteral("auth.sqlite"));
    if (!QFileInfo::exists(path)) {
        // Create it owner-only before SQLite does; its journal inherits the mode.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly::kFile) && !QFileInfo::exists(path))
            return fail(QStringLiteral("Cannot create %1: %2").arg(path, f.errorString()));
    }
    // As made, or loosened since: before SQLite opens it, so that a journal it
    // makes takes the tightened mode (a journal left by a crash is tightened too).
    OwnerOnly::tighten({path, path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")});

    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return fail(QStringLiteral("Cannot open %1: %2").arg(path, msg));
    }
    sqlite3_busy_timeout(db, 2000);

    int version = -1;
    {
        Stmt st(db, "PRAGMA user_version");
        if (st.step() == SQLITE_ROW)
            version = int(st.integer(0));
    }
    if (version < 0) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return fail(QStringLiteral("%1 is not a readable account file: %2").arg(path, msg));
    }
    if (version > SchemaVersion) {
        sqlite3_close(db);
        return fail(QStringLiteral("%1 was written by a newer version (schema %2, this one knows %3)")
                        .arg(path).arg(version).arg(SchemaVersion));
    }
    if (version == 0) {
        QString msg;
        const bool ok = exec(db,
                             "BEGIN;"
                             "CREATE TABLE accounts ("
                             "  uid TEXT PRIMARY KEY,"
                             "  email TEXT NOT NULL UNIQUE,"
                             "  password_hash TEXT NOT NULL,"
                             "  display_name TEXT NOT NULL DEFAULT '',"
                             "  created_at INTEGER NOT NULL);"
                             "CREATE TABLE session ("
                             "  id INTEGER PRIMARY KEY CHECK (id = 1),"
                             "  uid TEXT NOT NULL);"
                             "PRAGMA user_version = 1;"
                             "COMMIT;",
                             &msg);
        if (!ok) {
            exec(db, "ROLLBACK");
            sqlite3_close(db);
            return fail(QStringLiteral("Cannot set up %1: %2").arg(path, msg));
        }
    }

    // Added after the first schema; a build that does not know it ignores it.
    if (QString msg; !exec(db,
                           "CREATE TABLE IF NOT EXISTS password_resets ("
                           "  code_hash TEXT PRIMARY KEY,"
                           "  uid TEXT NOT NULL,"
                           "  expires_at INTEGER NOT NULL)",
                           &msg)) {
        sqlite3_close(db);
        return fail(QStringLiteral("Cannot set up %1: %2").arg(path, msg));
    }

    std::unique_ptr<Auth> auth(new Auth(db, dataDir, secret));
    {
        Stmt st(db, "SELECT uid FROM session WHERE id = 1");
        if (st.step() == SQLITE_ROW)
            auth->m_user = auth->loadAccount(st.text(0));
    }
    return auth;
}

Auth::Auth(sqlite3 *db, QString dataDir, QByteArray secret)
    : m_db(db), m_dataDir(std::move(dataDir)), m_secret(std::move(secret))
{
}

Auth::~Auth()
{
    if (g_instance == this)
        g_instance = nullptr;
    sqlite3_close(m_db);
    sodium_memzero(m_secret.data(), size_t(m_secret.size()));
}

Auth *Auth::instance() { return g_instance; }
void Auth::setInstance(Auth *auth) { g_instance = auth; }
void Auth::setMinimumHashCostForTests(bool on) { g_minimumHashCost = on; }

std::optional<User> Auth::currentUser() const { return m_user; }

std::optional<User> Auth::loadAccount(const QString &uid) const
{
    Stmt st(m_db, "SELECT uid, email, display_name FROM accounts WHERE uid = ?1");
    st.bind(1, uid);
    if (st.step() != SQLITE_ROW)
        return std::nullopt;
    return User{st.text(0), st.text(1), st.text(2)};
}

std::optional<std::pair<User, QByteArray>> Auth::findByEmail(const QString &normalizedEmail) const
{
    Stmt st(m_db, "SELECT uid, email, display_name, password_hash FROM accounts WHERE email = ?1");
    st.bind(1, normalizedEmail);
    if (st.step() != SQLITE_ROW)
        return std::nullopt;
    return std::make_pair(User{st.text(0), st.text(1), st.text(2)}, st.bytes(3));
}

void Auth::setSession(const std::optional<User> &user)
{
    if (user) {
        Stmt st(m_db, "INSERT OR REPLACE INTO session (id, uid) VALUES (1, ?1)");
        st.bind(1, user->uid);
        if (st.step() != SQLITE_DONE)
            throw storageError(m_db);
    } else {
        Stmt st(m_db, "DELETE FROM session");
        if (st.step() != SQLITE_DONE)
            throw storageError(m_db);
    }
    m_user = user;
    m_token.clear();
    m_tokenExpiresAt = 0;
    emit authStateChanged();
}

QCoro::Task<QByteArray> Auth::hashOnWorker(QString password)
{
    QPointer<Auth> self(this);
    auto work = QtConcurrent::run(hashPassword, password.toUtf8(), g_minimumHashCost.load());
    const QByteArray hash = co_await work;
    if (!self)
        throw closedError();
    if (hash.isEmpty())
        throw AuthError(QStringLiteral("internal-error"), QStringLiteral("The password could not be hashed."));
    co_return hash;
}

QCoro::Task<User> Auth::createUserWithEmailAndPassword(QString email, QString password)
{
    if (!looksLikeEmail(email))
        throw AuthError(QStringLiteral("invalid-email"), QStringLiteral("The email address is badly formatted."));
    if (password.size() < MinPasswordLength)
        throw weakPasswordError();
    const QString key = normalizeEmail(email);
    if (findByEmail(key))
        throw AuthError(QStringLiteral("email-already-in-use"),
                        QStringLiteral("The email address is already in use by another account."));

    auto hashing = hashOnWorker(password);
    const QByteArray hash = co_await hashing;

    const User user{randomText(28), key, QString()};
    {
        Stmt st(m_db, "INSERT INTO accounts (uid, email, password_hash, display_name, created_at) "
                      "VALUES (?1, ?2, ?3, '', ?4)");
        st.bind(1, user.uid).bind(2, user.email).bind(3, hash).bind(4, Clock::nowMs());
        const int rc = st.step();
        if (rc == SQLITE_CONSTRAINT) // another sign-up took the address while we hashed
            throw AuthError(QStringLiteral("email-already-in-use"),
                            QStringLiteral("The email address is already in use by another account."));
        if (rc != SQLITE_DONE)
            throw storageError(m_db);
    }
    setSession(user);
    co_return user;
}

QCoro::Task<User> Auth::signInWithEmailAndPassword(QString email, QString password)
{
    if (!looksLikeEmail(email))
        throw AuthError(QStringLiteral("invalid-email"), QStringLiteral("The email address is badly formatted."));
    if (password.isEmpty())
        throw AuthError(QStringLiteral("missing-password"), QStringLiteral("A password is required."));
    const auto found = findByEmail(normalizeEmail(email));
    if (!found)
        throw AuthError(QStringLiteral("user-not-found"),
                        QStringLiteral("There is no user record corresponding to this identifier."));

    QPointer<Auth> self(this);
    auto work = QtConcurrent::run(verifyPassword, found->second, password.toUtf8());
    const bool ok = co_await work;
    if (!self)
        throw closedError();
    if (!ok)
        throw AuthError(QStringLiteral("wrong-password"), QStringLiteral("The password is invalid."));
    // The account may have been deleted while the hash was checked.
    const auto user = loadAccount(found->first.uid);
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
    if (m_user)
        setSession(std::nullopt);
    co_return;
}

QCoro::Task<void> Auth::sendPasswordResetEmail(QString email)
{
    if (!looksLikeEmail(email))
        throw AuthError(QStringLiteral("invalid-email"), QStringLiteral("The email address is badly formatted."));
    const auto found = findByEmail(normalizeEmail(email));
    if (!found)
        throw AuthError(QStringLiteral("user-not-found"),
                        QStringLiteral("There is no user record corresponding to this identifier."));

    // The code is one of 62^32; the link is the only place it is kept whole.
    const QString code = randomText(32);
    {
        Stmt st(m_db, "INSERT INTO password_resets (code_hash, uid, expires_at) VALUES (?1, ?2, ?3)");
        st.bind(1, codeHash(code)).bind(2, found->first.uid).bind(3, Clock::nowMs() / 1000 + ResetCodeLifetimeSecs);
        if (st.step() != SQLITE_DONE)
            throw storageError(m_db);
    }
    QByteArray howTo;
    if (m_resetPage.isValid()) {
        QUrl link = m_resetPage;
        link.setQuery(QStringLiteral("code=") + code);
        howTo = "To choose a new password, open this link on the device where Nalvo runs, while it runs:\r\n"
                "\r\n" + link.toEncoded() + "\r\n\r\n"
                "The link works once, within one hour, and only while this run of Nalvo lasts (after a restart, "
                "ask for a new mail). Your old password stops working once you set a new one.\r\n";
    } else {
        howTo = "The reset page is not running: open Nalvo and ask for a new mail.\r\n";
    }

    // The file name never contains the address: it is user input.
    const QDateTime now = Clock::now();
    const QString dir = QDir(m_dataDir).filePath(QStringLiteral("outbox"));
    const QString name = QStringLiteral("%1-password-reset-%2.eml")
                             .arg(now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")), randomText(6));
    const QByteArray mail =
        "To: " + found->first.email.toUtf8() + "\r\n"
        "Subject: Reset your password\r\n"
        "Date: " + now.toString(Qt::RFC2822Date).toUtf8() + "\r\n"
        "Content-Type: text/plain; charset=utf-8\r\n"
        "\r\n"
        "Someone asked to reset the password of the account " + found->first.email.toUtf8() + ".\r\n"
        + howTo +
        "If it was not you, you can ignore this message.\r\n";
    // The link in it resets the password: the mail is the owner's alone from the start.
    QSaveFile f(QDir(dir).filePath(name));
    if (!OwnerOnly::makeFolder(dir) || !f.open(QIODevice::WriteOnly) || !f.setPermissions(OwnerOnly::kFile)
        || f.write(mail) != mail.size() || !f.commit())
        throw AuthError(QStringLiteral("internal-error"),
                        QStringLiteral("The mail could not be written: %1").arg(f.errorString()));
    co_return;
}

QString Auth::verifyPasswordResetCode(const QString &code) const
{
    Stmt st(m_db, "SELECT r.expires_at, a.email FROM password_resets r JOIN accounts a ON a.uid = r.uid "
                  "WHERE r.code_hash = ?1");
    st.bind(1, codeHash(code));
    if (code.isEmpty() || st.step() != SQLITE_ROW)
        throw invalidCodeError();
    if (Clock::nowMs() / 1000 >= st.integer(0))
        throw expiredCodeError();
    return st.text(1);
}

QCoro::Task<void> Auth::confirmPasswordReset(QString code, QString newPassword)
{
    verifyPasswordResetCode(code);
    if (newPassword.size() < MinPasswordLength)
        throw weakPasswordError();

    auto hashing = hashOnWorker(newPassword);
    const QByteArray hash = co_await hashing;

    // The code is used up in the same step that sets the password: of two
    // uses at once, one finds it gone.
    QString msg;
    if (!exec(m_db, "BEGIN IMMEDIATE", &msg))
        throw AuthError(QStringLiteral("internal-error"), msg);
    QString uid;
    {
        Stmt st(m_db, "DELETE FROM password_resets WHERE code_hash = ?1 AND expires_at > ?2 RETURNING uid");
        st.bind(1, codeHash(code)).bind(2, Clock::nowMs() / 1000);
        if (st.step() == SQLITE_ROW)
            uid = st.text(0);
    }
    if (uid.isEmpty()) {
        exec(m_db, "ROLLBACK");
        throw invalidCodeError();
    }
    Stmt set(m_db, "UPDATE accounts SET password_hash = ?1 WHERE uid = ?2");
    set.bind(1, hash).bind(2, uid);
    // Older links of the account end with this one.
    Stmt others(m_db, "DELETE FROM password_resets WHERE uid = ?1");
    others.bind(1, uid);
    if (set.step() != SQLITE_DONE || others.step() != SQLITE_DONE || !exec(m_db, "COMMIT", &msg)) {
        const AuthError error = storageError(m_db);
        exec(m_db, "ROLLBACK");
        throw error;
    }
    co_return;
}

QCoro::Task<void> Auth::deleteCurrentUser()
{
    if (!m_user)
        throw AuthError(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in."));
    QString msg;
    if (!exec(m_db, "BEGIN IMMEDIATE", &msg))
        throw AuthError(QStringLiteral("internal-error"), msg);
    Stmt del(m_db, "DELETE FROM accounts WHERE uid = ?1");
    del.bind(1, m_user->uid);
    Stmt out(m_db, "DELETE FROM session");
    Stmt resets(m_db, "DELETE FROM password_resets WHERE uid = ?1");
    resets.bind(1, m_user->uid);
    if (del.step() != SQLITE_DONE || out.step() != SQLITE_DONE || resets.step() != SQLITE_DONE
        || !exec(m_db, "COMMIT", &msg)) {
        const AuthError error = storageError(m_db);
        exec(m_db, "ROLLBACK");
        throw error;
    }
    m_user.reset();
    m_token.clear();
    m_tokenExpiresAt = 0;
    emit authStateChanged();
    co_return;
}

QCoro::Task<QString> Auth::getIdToken(bool forceRefresh)
{
    if (!m_user)
        throw AuthError(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in."));
    const qint64 now = Clock::nowMs() / 1000;
    if (forceRefresh || m_token.isEmpty() || m_tokenExpiresAt - now <= TokenRefreshMarginSecs) {
        m_token = mintToken(*m_user, now);
        m_tokenExpiresAt = now + TokenLifetimeSecs;
    }
    // A copy: QCoro 0.8 moves from an lvalue given to co_return.
    co_return QString(m_token);
}

QString Auth::mintToken(const User &user, qint64 nowSecs) const
{
    const QJsonObject claims{{QLatin1String("uid"), user.uid},
                             {QLatin1String("email"), user.email},
                             {QLatin1String("iat"), nowSecs},
                             {QLatin1String("exp"), nowSecs + TokenLifetimeSecs}};
    const QByteArray head = b64(QJsonDocument(claims).toJson(QJsonDocument::Compact));
    return QString::fromLatin1(head + '.' + b64(mac(head, m_secret)));
}

std::optional<IdTokenClaims> Auth::verifyIdToken(const QByteArray &token, const QByteArray &secret,
                                                 TokenCheck *why, qint64 nowMs)
{
    auto reject = [why](TokenCheck reason) -> std::optional<IdTokenClaims> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (secret.size() != int(crypto_auth_KEYBYTES) || sodium_init() < 0)
        return reject(TokenCheck::BadSignature);
    const qsizetype dot = token.indexOf('.');
    if (dot <= 0 || token.indexOf('.', dot + 1) >= 0)
        return reject(TokenCheck::Malformed);
    const QByteArray head = token.left(dot);
    const auto sig = QByteArray::fromBase64Encoding(token.mid(dot + 1), QByteArray::Base64UrlEncoding
                                                                           | QByteArray::AbortOnBase64DecodingErrors);
    if (!sig || sig.decoded.size() != int(crypto_auth_BYTES))
        return reject(TokenCheck::Malformed);
    if (crypto_auth_verify(reinterpret_cast<const unsigned char *>(sig.decoded.constData()),
                           reinterpret_cast<const unsigned char *>(head.constData()), quint64(head.size()),
                           reinterpret_cast<const unsigned char *>(secret.constData()))
        != 0)
        return reject(TokenCheck::BadSignature);

    const auto payload = QByteArray::fromBase64Encoding(head, QByteArray::Base64UrlEncoding
                                                                  | QByteArray::AbortOnBase64DecodingErrors);
    const QJsonObject o = payload ? QJsonDocument::fromJson(payload.decoded).object() : QJsonObject();
    IdTokenClaims claims{o.value(QLatin1String("uid")).toString(), o.value(QLatin1String("email")).toString(),
                         o.value(QLatin1String("iat")).toInteger(), o.value(QLatin1String("exp")).toInteger()};
    if (claims.uid.isEmpty() || claims.expiresAt <= 0)
        return reject(TokenCheck::Malformed);
    const qint64 now = (nowMs < 0 ? Clock::nowMs() : nowMs) / 1000;
    if (now >= claims.expiresAt)
        return reject(TokenCheck::Expired);
    if (why)
        *why = TokenCheck::Valid;
    return claims;
}

std::optional<IdTokenClaims> Auth::checkIdToken(const QByteArray &token, TokenCheck *why) const
{
    auto claims = verifyIdToken(token, m_secret, why);
    if (claims && !loadAccount(claims->uid)) {
        if (why)
            *why = TokenCheck::NoAccount;
        return std::nullopt;
    }
    return claims;
}

QMetaObject::Connection Auth::listenAuthState(QObject *context,
                                              std::function<void(const std::optional<User> &)> listener)
{
    auto fn = std::make_shared<std::function<void(const std::optional<User> &)>>(std::move(listener));
    auto heard = std::make_shared<bool>(false);
    const QMetaObject::Connection conn = connect(this, &Auth::authStateChanged, context, [this, fn, heard] {
        *heard = true;
        (*fn)(m_user);
    });
    // The first call reads the state when it runs: a change in between is
    // then heard once, not followed by a stale "current" state.
    QMetaObject::invokeMethod(context, [self = QPointer<Auth>(this), fn, heard, conn] {
        if (!self || *heard || !conn)
            return;
        *heard = true;
        (*fn)(self->m_user);
    }, Qt::QueuedConnection);
    return conn;
}

} // namespace cloud
