/*
 * Keeps accounts, the signed-in session and password-reset codes in an SQLite file named
 * auth.sqlite in the data directory. check judges the file on a handle that writes nothing; open
 * runs check, makes the file owner-only, creates the schema if it has none, then hands the handle
 * to an AccountStore that owns it. A ".written" marker beside the file records that it has held
 * accounts, so a file found missing or empty later is refused rather than silently recreated. Each
 * method prepares its own Stmt; storage failures throw AuthError, and changes that touch several
 * tables run in one BEGIN IMMEDIATE transaction.
 */
#include "cloud/auth/AccountStore.h"

#include "cloud/SqliteCheck.h"
#include "facility/OwnerOnly.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace cloud {

namespace {

constexpr int SchemaVersion = 1;

// One prepared statement, finalized on scope exit.
class Stmt {
public:
    // A failed prepare leaves the statement null; step then returns SQLITE_ERROR, so callers see a
    // failure instead of a result.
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
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is required because `u` is destroyed
        // when bind returns.
        sqlite3_bind_text(m_stmt, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Stmt &bind(int i, const QByteArray &v)
    {
        // Byte arrays are bound as text, so password and code hashes are stored and matched as
        // TEXT values, and a lookup must bind them the same way.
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
        // The text is fetched before its byte count, so the count describes that text form.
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

// On failure *error gets SQLite's message; sqlite3_free accepts the null left when there is none.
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

// Why the account file is refused as it is (newer, not ours, damaged), or
// empty; it only reads. *version: its schema version.
QString judge(sqlite3 *db, const QString &path, int *version)
{
    int objects = 0;
    // A file SQLite cannot read fails here, as does one whose user_version is above SchemaVersion.
    if (!detail::readInt(db, "PRAGMA user_version", version) || !detail::readInt(db, "SELECT count(*) FROM sqlite_master", &objects))
        return QStringLiteral("%1 is not a readable account file: %2").arg(path, QString::fromUtf8(sqlite3_errmsg(db)));
    if (*version > SchemaVersion)
        return QStringLiteral("%1 was written by a newer version (schema %2, this one knows %3)")
            .arg(path).arg(*version).arg(SchemaVersion);
    // Version 0 with no objects is a new, empty database; version 0 with tables in it belongs to
    // something else.
    if (*version == 0) {
        if (objects > 0) return QStringLiteral("%1 is not an account file of this app").arg(path);
        return {};
    }
    int tables = 0;
    if (!detail::readInt(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN ('accounts','session')", &tables)
        || tables != 2)
        return QStringLiteral("%1 is not a readable account file: its tables are missing").arg(path);
    // Damaged pages would lose accounts or the session while new ones are
    // written into the file (the same person signing up again under a new
    // id): it is checked before anything is written to it.
    const QStringList problems = detail::pageProblems(db);
    if (!problems.isEmpty())
        return QStringLiteral("The account file %1 is damaged: %2 problem%3 (first: %4). It has been left unchanged: "
                              "restore it from a copy, or move it away to start with no accounts (the data of the old "
                              "ones can then not be reached).")
            .arg(path)
            .arg(problems.size())
            .arg(problems.size() == 1 ? "" : "s")
            .arg(problems.first());
    return {};
}

} // namespace

// Returns true when the file can be used or started afresh. On refusal the reason goes to *error;
// the file itself is never changed here.
bool AccountStore::check(const QString &dataDir, QString *error)
{
    const QString path = QDir(dataDir).filePath(QStringLiteral("auth.sqlite"));
    const QString marker = path + QStringLiteral(".written");
    const QFileInfo info(path);
    // The marker means accounts were written, so a missing or empty file means they were lost, not
    // that this is a first start.
    if (QFileInfo::exists(marker) && (!info.exists() || info.size() == 0)) {
        if (error)
            *error = QStringLiteral("The account file %1 is %2, but %3 shows that it held accounts. It has not been "
                                    "started afresh: restore it from a copy, or delete %4 to start with no "
                                    "accounts (the data of the old ones can then not be reached).")
                         .arg(path, info.exists() ? QStringLiteral("empty") : QStringLiteral("missing"), marker,
                              info.exists() ? QStringLiteral("both files") : marker);
        return false;
    }
    // QFileInfo::size() is 0 for a missing file too, so both cases are accepted here.
    if (info.size() == 0) return true; // made afresh
    QString why;
    // A journal left by a crash is judged as the open will put it back.
    sqlite3 *db = detail::openUnchanged(path, &why);
    if (!db) {
        if (error) *error = QStringLiteral("Cannot open %1: %2. It has been left unchanged.").arg(path, why);
        return false;
    }
    int version = 0;
    const QString refusal = judge(db, path, &version);
    sqlite3_close(db);
    if (!refusal.isEmpty() && error) *error = refusal;
    return refusal.isEmpty();
}

// Returns null, with the reason in *error, when check refuses the file or when it cannot be
// created, opened or set up.
std::unique_ptr<AccountStore> AccountStore::open(const QString &dataDir, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return std::unique_ptr<AccountStore>();
    };
    // The file is judged as it lies, on a handle that writes nothing.
    if (!check(dataDir, error))
        return nullptr;
    const QString path = QDir(dataDir).filePath(QStringLiteral("auth.sqlite"));
    const QString marker = path + QStringLiteral(".written");
    const bool marked = QFileInfo::exists(marker);
    if (!QFileInfo::exists(path)) {
        // Create it owner-only before SQLite does; its journal inherits the mode.
        QFile f(path);
        // NewOnly fails if the file already exists, for example when another process just made it;
        // that case is not an error.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly::kFile) && !QFileInfo::exists(path))
            return fail(QStringLiteral("Cannot create %1: %2").arg(path, f.errorString()));
    }
    // As made, or loosened since: before SQLite opens it, so that a journal it
    // makes takes the tightened mode (a journal left by a crash is tightened too).
    OwnerOnly::tighten({path, path + QStringLiteral("-journal"), path + QStringLiteral("-wal"),
                        path + QStringLiteral("-shm"), marker});

    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE, SQLite opens only the file made above. On failure it may still
    // return a handle, which must be closed.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return fail(QStringLiteral("Cannot open %1: %2").arg(path, msg));
    }
    // Waits up to 2000 ms for another connection's lock instead of failing at once.
    sqlite3_busy_timeout(db, 2000);

    int version = -1;
    // The version is read again on this handle, because open no longer relies on the one check
    // saw.
    if (!detail::readInt(db, "PRAGMA user_version", &version) || version > SchemaVersion) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return fail(QStringLiteral("%1 is not a readable account file: %2").arg(path, msg));
    }
    if (version == 0) {
        QString msg;
        // The schema and user_version are set in one transaction, so a failed setup leaves version
        // 0 and the next open tries again.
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

    std::unique_ptr<AccountStore> store(new AccountStore(db, marker));
    if (!marked) {
        // A file from before markers gets its own at the first start that finds an account.
        Stmt st(db, "SELECT EXISTS(SELECT 1 FROM accounts)");
        // A file that already holds accounts but has no marker gets one now.
        if (st.step() == SQLITE_ROW && st.integer(0)) store->mark();
    }
    return store;
}

AccountStore::AccountStore(sqlite3 *db, QString marker) : m_db(db), m_marker(std::move(marker))
{
    m_marked = QFileInfo::exists(m_marker);
}

void AccountStore::mark()
{
    QFile f(m_marker);
    // NewOnly never overwrites an existing marker. If creating it fails, m_marked stays false and
    // the next insertAccount tries again.
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly::kFile))
        f.write("The account file next to this one has held accounts since "
                + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8()
                + ".\nIf it is ever an empty file, it was lost: restore it rather than start afresh.\n");
    m_marked = QFileInfo::exists(m_marker);
}

AccountStore::~AccountStore() { sqlite3_close(m_db); }

// Reads SQLite's latest message, so it must be built before a ROLLBACK, which would replace that
// message.
AuthError AccountStore::storageError() const
{
    return AuthError(QStringLiteral("internal-error"),
                     QStringLiteral("Account storage failed: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
}

// Also nullopt when the query itself fails, which callers cannot tell from a missing account.
std::optional<User> AccountStore::account(const QString &uid) const
{
    Stmt st(m_db, "SELECT uid, email, display_name FROM accounts WHERE uid = ?1");
    st.bind(1, uid);
    if (st.step() != SQLITE_ROW)
        return std::nullopt;
    return User{st.text(0), st.text(1), st.text(2)};
}

// Matches the stored email exactly, so the caller must pass it in the normalised form it was
// inserted with.
std::optional<std::pair<User, QByteArray>> AccountStore::findByEmail(const QString &normalizedEmail) const
{
    Stmt st(m_db, "SELECT uid, email, display_name, password_hash FROM accounts WHERE email = ?1");
    st.bind(1, normalizedEmail);
    if (st.step() != SQLITE_ROW)
        return std::nullopt;
    return std::make_pair(User{st.text(0), st.text(1), st.text(2)}, st.bytes(3));
}

bool AccountStore::insertAccount(const User &user, const QByteArray &passwordHash, qint64 createdAtMs)
{
    Stmt st(m_db, "INSERT INTO accounts (uid, email, password_hash, display_name, created_at) "
                  "VALUES (?1, ?2, ?3, '', ?4)");
    st.bind(1, user.uid).bind(2, user.email).bind(3, passwordHash).bind(4, createdAtMs);
    const int rc = st.step();
    // A duplicate uid or email breaks a constraint and returns false. Any other failure throws.
    if (rc == SQLITE_CONSTRAINT)
        return false;
    if (rc != SQLITE_DONE)
        throw storageError();
    if (!m_marked) mark();
    return true;
}

// Removes the account, the saved session (whoever it names) and the account's reset codes
// together, or none of them.
void AccountStore::deleteAccount(const QString &uid)
{
    QString msg;
    // IMMEDIATE takes the write lock at once, so another writer cannot slip in between the three
    // deletes.
    if (!exec(m_db, "BEGIN IMMEDIATE", &msg))
        throw AuthError(QStringLiteral("internal-error"), msg);
    Stmt del(m_db, "DELETE FROM accounts WHERE uid = ?1");
    del.bind(1, uid);
    Stmt out(m_db, "DELETE FROM session");
    Stmt resets(m_db, "DELETE FROM password_resets WHERE uid = ?1");
    resets.bind(1, uid);
    if (del.step() != SQLITE_DONE || out.step() != SQLITE_DONE || resets.step() != SQLITE_DONE
        || !exec(m_db, "COMMIT", &msg)) {
        const AuthError error = storageError();
        exec(m_db, "ROLLBACK");
        throw error;
    }
}

std::optional<QString> AccountStore::sessionUid() const
{
    Stmt st(m_db, "SELECT uid FROM session WHERE id = 1");
    if (st.step() != SQLITE_ROW)
        return std::nullopt;
    return st.text(0);
}

// With a uid it writes row 1, and INSERT OR REPLACE keeps only that one row; without a uid it
// clears the session.
void AccountStore::saveSession(const std::optional<QString> &uid)
{
    if (uid) {
        Stmt st(m_db, "INSERT OR REPLACE INTO session (id, uid) VALUES (1, ?1)");
        st.bind(1, *uid);
        if (st.step() != SQLITE_DONE)
            throw storageError();
    } else {
        Stmt st(m_db, "DELETE FROM session");
        if (st.step() != SQLITE_DONE)
            throw storageError();
    }
}

void AccountStore::addResetCode(const QByteArray &codeHash, const QString &uid, qint64 expiresAtSecs)
{
    Stmt st(m_db, "INSERT INTO password_resets (code_hash, uid, expires_at) VALUES (?1, ?2, ?3)");
    st.bind(1, codeHash).bind(2, uid).bind(3, expiresAtSecs);
    // A code hash already present breaks the primary key and throws.
    if (st.step() != SQLITE_DONE)
        throw storageError();
}

// Gives the code's expiry and its account's email without checking the expiry, and nothing when
// the code or its account is missing.
std::optional<std::pair<qint64, QString>> AccountStore::resetCode(const QByteArray &codeHash) const
{
    Stmt st(m_db, "SELECT r.expires_at, a.email FROM password_resets r JOIN accounts a ON a.uid = r.uid "
                  "WHERE r.code_hash = ?1");
    st.bind(1, codeHash);
    if (st.step() != SQLITE_ROW)
        return std::nullopt;
    return std::make_pair(st.integer(0), st.text(1));
}

// Returns the uid whose password was set, or an empty string when the code is unknown or expired.
// A code expiring exactly at nowSecs counts as expired.
QString AccountStore::redeemResetCode(const QByteArray &codeHash, qint64 nowSecs, const QByteArray &passwordHash)
{
    QString msg;
    if (!exec(m_db, "BEGIN IMMEDIATE", &msg))
        throw AuthError(QStringLiteral("internal-error"), msg);
    QString uid;
    {
        // Deleting with RETURNING uses up the code and yields its uid in one step, so a code can
        // be redeemed only once.
        Stmt st(m_db, "DELETE FROM password_resets WHERE code_hash = ?1 AND expires_at > ?2 RETURNING uid");
        st.bind(1, codeHash).bind(2, nowSecs);
        if (st.step() == SQLITE_ROW)
            uid = st.text(0);
    }
    if (uid.isEmpty()) {
        exec(m_db, "ROLLBACK");
        return QString();
    }
    Stmt set(m_db, "UPDATE accounts SET password_hash = ?1 WHERE uid = ?2");
    set.bind(1, passwordHash).bind(2, uid);
    // Older links of the account end with this one.
    Stmt others(m_db, "DELETE FROM password_resets WHERE uid = ?1");
    others.bind(1, uid);
    // Any failed step undoes the whole change, so the code is not lost if the password was not
    // set.
    if (set.step() != SQLITE_DONE || others.step() != SQLITE_DONE || !exec(m_db, "COMMIT", &msg)) {
        const AuthError error = storageError();
        exec(m_db, "ROLLBACK");
        throw error;
    }
    return uid;
}

} // namespace cloud
