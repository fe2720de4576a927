#include "cloud/DocumentStore.h"

#include "cloud/SqliteCheck.h"
#include "cloud/Timestamp.h"
#include "cloud/ValueCodec.h"
#include "facility/OwnerOnly.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <QtEndian>

#include <cmath>
#include <sqlite3.h>

namespace cloud::detail {

namespace {

// The log's size (in pages) at which it is copied back into the file.
constexpr int kCheckpointPages = 1000;

// Marks our files, so a foreign SQLite file is refused instead of written into.
constexpr int kApplicationId = 0x4e4c564f; // "NLVO"

// Index kinds: the value's rank, plus kArrayElement for elements of a top-level array.
constexpr int kArrayElement = 16;

const char *const kSchema[] = {
    "CREATE TABLE docs(id INTEGER PRIMARY KEY, coll TEXT NOT NULL, name TEXT NOT NULL, data BLOB NOT NULL,"
    " UNIQUE(coll, name))",
    // built: the last document indexed while the field's index is being made; NULL once complete.
    "CREATE TABLE fields(id INTEGER PRIMARY KEY, coll TEXT NOT NULL, name TEXT NOT NULL, built INTEGER,"
    " UNIQUE(coll, name))",
    "CREATE TABLE idx(f INTEGER NOT NULL, t INTEGER NOT NULL, v, doc INTEGER NOT NULL,"
    " PRIMARY KEY(f, t, v, doc)) WITHOUT ROWID",
    "CREATE INDEX idx_doc ON idx(doc)",
};

QString errorCode(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("data-loss");
    default:
        return QStringLiteral("unavailable");
    }
}

void bindText(sqlite3_stmt *s, int i, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

QString columnText(sqlite3_stmt *s, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

// Time stamps are indexed as 12 bytes whose byte order is their time order.
QByteArray timeKey(const Timestamp &t)
{
    QByteArray key(12, Qt::Uninitialized);
    qToBigEndian<quint64>(quint64(t.seconds) ^ (quint64(1) << 63), key.data());
    qToBigEndian<quint32>(quint32(t.nanoseconds), key.data() + 8);
    return key;
}

// Binds the kind at `ti` and the value at `ti + 1`.
void bindIndexValue(sqlite3_stmt *s, int ti, const QVariant &v, bool element)
{
    const Rank rank = rankOf(v);
    sqlite3_bind_int(s, ti, int(rank) + (element ? kArrayElement : 0));
    switch (rank) {
    case Rank::Null: sqlite3_bind_int(s, ti + 1, 0); break;
    case Rank::Boolean: sqlite3_bind_int(s, ti + 1, v.toBool() ? 1 : 0); break;
    case Rank::Number:
        if (v.metaType().id() == QMetaType::LongLong) sqlite3_bind_int64(s, ti + 1, v.toLongLong());
        else sqlite3_bind_double(s, ti + 1, v.toDouble());
        break;
    case Rank::Time: {
        const QByteArray key = timeKey(v.value<Timestamp>());
        sqlite3_bind_blob(s, ti + 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        break;
    }
    case Rank::Text: bindText(s, ti + 1, v.toString()); break;
    case Rank::Bytes: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(s, ti + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: sqlite3_bind_null(s, ti + 1); break;
    }
}

// Steps from one schema version to the next, each run in one transaction.
const char *const kMigrations[][2] = {
    // 1 -> 2: indexes are made in slices; the ones already there are complete.
    {"ALTER TABLE fields ADD COLUMN built INTEGER", nullptr},
};

struct Reset {
    sqlite3_stmt *s;
    ~Reset()
    {
        if (s) {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    }
};

} // namespace

DocumentStore::~DocumentStore()
{
    {
        const std::lock_guard<std::mutex> hold(m_aside->lock);
        m_aside->closed = true;
    }
    for (sqlite3_stmt *s : std::as_const(m_statements)) sqlite3_finalize(s);
    if (m_db) sqlite3_close(m_db);
}

bool DocumentStore::indexable(const QVariant &v)
{
    const Rank rank = rankOf(v);
    return rank != Rank::Array && rank != Rank::Map && !isNaN(v);
}

std::optional<Error> DocumentStore::failure(const QString &what) const
{
    const int rc = sqlite3_extended_errcode(m_db);
    return Error(errorCode(rc), what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(m_db)));
}

std::optional<Error> DocumentStore::exec(const char *sql)
{
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        return failure(QStringLiteral("Storage failed"));
    return std::nullopt;
}

sqlite3_stmt *DocumentStore::statement(const QString &sql, std::optional<Error> *error)
{
    if (sqlite3_stmt *s = m_statements.value(sql)) return s;
    sqlite3_stmt *s = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
        *error = failure(QStringLiteral("Storage failed"));
        return nullptr;
    }
    m_statements.insert(sql, s);
    return s;
}

namespace {

// Why the file is refused as it is (not ours, newer, damaged), or empty; it
// only reads. *version: its schema version.
QString judge(sqlite3 *db, const QString &file, int schemaVersion, int *version)
{
    const auto corrupt = [&](const QString &detail) {
        return QStringLiteral("The database file %1 is corrupt or is not a database (%2)").arg(file, detail);
    };
    int appId = 0, objects = 0;
    if (!readInt(db, "PRAGMA application_id", &appId) || !readInt(db, "PRAGMA user_version", version)
        || !readInt(db, "SELECT count(*) FROM sqlite_master", &objects)) {
        const int rc = sqlite3_extended_errcode(db);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        if ((rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB) return corrupt(msg);
        return QStringLiteral("Cannot read the database file %1: %2").arg(file, msg);
    }
    if (appId != 0 && appId != kApplicationId) return QStringLiteral("The file %1 is not a database of this app").arg(file);
    if (*version > schemaVersion)
        return QStringLiteral("The database file %1 was written by a newer version of the app (schema %2; "
                              "this version reads schema %3). It has been left unchanged.")
            .arg(file)
            .arg(*version)
            .arg(schemaVersion);
    if (*version == 0 && objects > 0) return QStringLiteral("The file %1 is not a database of this app").arg(file);
    if (*version == 0) return {};
    if (appId != kApplicationId) return corrupt(QStringLiteral("unknown application id"));
    int tables = 0;
    if (!readInt(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN ('docs','fields','idx')", &tables))
        return corrupt(QString::fromUtf8(sqlite3_errmsg(db)));
    if (tables != 3) return corrupt(QStringLiteral("tables are missing"));
    // Damaged pages would leave whole collections unreadable while writes go
    // on into the file: it is checked before anything is written to it.
    const QString damage = DocumentStore::damaged(db);
    if (!damage.isEmpty())
        return QStringLiteral("The database file %1 is damaged: %2. It has been left unchanged: restore it "
                              "from a copy, or move it away to start empty.")
            .arg(file, damage);
    return {};
}

} // namespace

bool DocumentStore::open(const QString &file, int schemaVersion, QString *error)
{
    m_file = file;
    const auto refuse = [&](const QString &why) {
        if (error) *error = why;
        // Closing must not move anything from a WAL into a file we refuse.
        if (m_db) sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        return false;
    };
    // A database that held data and is now an empty file (with nothing in its
    // log to bring back) was lost: say so instead of starting a new one.
    m_marker = file + QStringLiteral(".written");
    m_marked = QFileInfo::exists(m_marker);
    const QFileInfo info(file), log(file + QStringLiteral("-wal"));
    if (m_marked && !info.exists())
        return refuse(QStringLiteral("The database file %1 is missing, but %2 shows that it held data. It has not been "
                                     "started afresh: restore it from a copy, or delete %2 to start empty.")
                          .arg(file, m_marker));
    if (m_marked && info.size() == 0 && (!log.exists() || log.size() <= 32))
        return refuse(QStringLiteral("The database file %1 is empty, but %2 shows that it held data. It has not been "
                                     "started afresh: restore it from a copy, or delete both files to start empty.")
                          .arg(file, m_marker));
    // The file as it lies (with a journal or log beside it, as the open will
    // find it) is judged on a handle that writes nothing, so that a refused
    // file stays as it was and gets nothing beside it.
    int version = 0;
    if (info.size() > 0 || log.size() > 0) {
        QString why;
        sqlite3 *reader = openUnchanged(file, &why);
        if (!reader)
            return refuse(QStringLiteral("Cannot open the database file %1: %2. It has been left unchanged.").arg(file, why));
        const QString refusal = judge(reader, file, schemaVersion, &version);
        sqlite3_close(reader);
        if (!refusal.isEmpty()) return refuse(refusal);
    }
    const QByteArray path = file.toUtf8();
    if (sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        return refuse(QStringLiteral("Cannot open the database file %1: %2").arg(file, msg));
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 2000);
    const auto corrupt = [&](const QString &detail) {
        return refuse(QStringLiteral("The database file %1 is corrupt or is not a database (%2)").arg(file, detail));
    };
    if (!readInt(m_db, "PRAGMA user_version", &version)) {
        return refuse(QStringLiteral("Cannot read the database file %1: %2").arg(file, QString::fromUtf8(sqlite3_errmsg(m_db))));
    }

    // The user's log is the owner's alone. SQLite gives its -wal and -shm files
    // the mode of the database file, so that is tightened before the log exists.
    OwnerOnly::tighten({file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm"), m_marker});
    if (std::optional<Error> e = exec("PRAGMA journal_mode=WAL")) return refuse(e->message());
    // NORMAL is durable across a crash of the process in WAL mode; a power loss can
    // only drop the last commits, never corrupt the file.
    if (std::optional<Error> e = exec("PRAGMA synchronous=NORMAL")) return refuse(e->message());
    // What is deleted or replaced is overwritten in the file, not left in its
    // free space: a deleted account's entries must not be readable from it.
    if (std::optional<Error> e = exec("PRAGMA secure_delete=ON")) return refuse(e->message());
    // Queries read a collection's rows once and the system caches the file:
    // a page cache of the default 2 MB only holds a long history twice.
    if (std::optional<Error> e = exec("PRAGMA cache_size=-256")) return refuse(e->message());
    // Copying the log back into the file takes far longer than a commit: it
    // happens on a thread of its own, not inside the commit that fills the log.
    sqlite3_wal_hook(m_db, [](void *self, sqlite3 *, const char *, int pages) {
        if (pages >= kCheckpointPages) static_cast<DocumentStore *>(self)->checkpointAside();
        return SQLITE_OK;
    }, this);

    const auto transaction = [&](const QList<QByteArray> &statements, int toVersion) {
        std::optional<Error> e = exec("BEGIN IMMEDIATE");
        for (const QByteArray &sql : statements)
            if (!e) e = exec(sql.constData());
        if (!e) e = exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId).toUtf8().constData());
        if (!e) e = exec(QStringLiteral("PRAGMA user_version=%1").arg(toVersion).toUtf8().constData());
        if (!e) e = exec("COMMIT");
        if (e) exec("ROLLBACK");
        return e;
    };
    if (version == 0) {
        QList<QByteArray> statements;
        for (const char *sql : kSchema) statements.append(sql);
        if (std::optional<Error> e = transaction(statements, schemaVersion))
            return refuse(QStringLiteral("Cannot create the database in %1: %2").arg(file, e->message()));
    }
    for (int from = version; from > 0 && from < schemaVersion; ++from) {
        QList<QByteArray> statements;
        for (const char *sql : kMigrations[from - 1])
            if (sql) statements.append(sql);
        if (std::optional<Error> e = transaction(statements, from + 1))
            return refuse(QStringLiteral("Cannot update the database in %1: %2").arg(file, e->message()));
    }

    // Our tables must all be there, and the field list is kept in memory.
    int tables = 0;
    if (!readInt(m_db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name IN ('docs','fields','idx')", &tables))
        return corrupt(QString::fromUtf8(sqlite3_errmsg(m_db)));
    if (tables != 3) return corrupt(QStringLiteral("tables are missing"));
    if (std::optional<Error> e = loadFields()) {
        if (e->code() == QLatin1String("data-loss")) return corrupt(e->message());
        return refuse(QStringLiteral("Cannot read the database file %1: %2").arg(file, e->message()));
    }
    int documents = 0;
    if (!m_marked && readInt(m_db, "SELECT EXISTS(SELECT 1 FROM docs)", &documents) && documents) mark();
    startLogAside();
    return true;
}

bool DocumentStore::openForReading(const QString &file, QString *error)
{
    m_file = file;
    if (sqlite3_open_v2(file.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        if (error) *error = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory");
        return false;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 2000);
    if (std::optional<Error> e = exec("PRAGMA cache_size=-256")) {
        if (error) *error = e->message();
        return false;
    }
    return true;
}

std::optional<Error> DocumentStore::beginRead()
{
    if (std::optional<Error> e = exec("BEGIN")) return e;
    // In WAL mode the read transaction takes its snapshot at its first read, not at BEGIN.
    if (std::optional<Error> e = exec("SELECT count(*) FROM fields")) {
        rollback();
        return e;
    }
    return std::nullopt;
}

QString DocumentStore::damaged(sqlite3 *db)
{
    // quick_check reads every page once: it finds pages that are not what
    // their tree expects, not documents whose contents were changed.
    const QStringList problems = pageProblems(db);
    if (problems.isEmpty()) return {};
    // Which parts the damage is in, each checked on its own.
    const struct {
        const char *sql;
        const char *what;
    } parts[] = {
        {"PRAGMA quick_check(docs)", "the stored documents"},
        {"PRAGMA quick_check(idx)", "the query index"},
        {"PRAGMA quick_check(fields)", "the list of queried fields"},
    };
    QStringList where;
    for (const auto &part : parts)
        if (!pageProblems(db, part.sql).isEmpty()) where.append(QString::fromLatin1(part.what));
    if (where.isEmpty()) where.append(QStringLiteral("the file's own structure"));
    return QStringLiteral("%1 problem%2 in %3 (first: %4)")
        .arg(problems.size())
        .arg(problems.size() == 1 ? "" : "s")
        .arg(where.join(QStringLiteral(", ")), problems.value(0));
}

namespace {

// A checkpoint of `mode` on a handle of its own. A new handle learns that the
// file is in WAL mode only when it first reads: until then a checkpoint finds
// no log and does nothing.
QString checkpoint(const QString &file, int mode, bool *whole = nullptr)
{
    sqlite3 *db = nullptr;
    QString error;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
    } else {
        sqlite3_busy_timeout(db, 2000);
        int logged = -1, copied = -1;
        if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_wal_checkpoint_v2(db, nullptr, mode, &logged, &copied) != SQLITE_OK)
            error = QString::fromUtf8(sqlite3_errmsg(db));
        else if (logged < 0)
            error = QStringLiteral("the database is not in WAL mode");
        else if (whole)
            *whole = logged > 0 && copied == logged;
    }
    sqlite3_close(db);
    return error;
}

// The first commit into an empty log writes the log's header and waits for
// it to reach the disk (and, for a new log file, its folder): a write of
// nothing new on a handle of its own does that, so the app's own commits
// after it only append. On a busy disk that wait is what a user would feel.
void startLog(const QString &file)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        const auto number = [db](const char *sql) {
            sqlite3_stmt *s = nullptr;
            qint64 value = -1;
            if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
                value = sqlite3_column_int64(s, 0);
            sqlite3_finalize(s);
            return value;
        };
        // Only into this app's database in WAL mode, as the app left it (the
        // path may name another file by now); the version is written back
        // unchanged, so only the log sees the write.
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
            const qint64 version = number("PRAGMA user_version");
            const QByteArray again = "PRAGMA user_version=" + QByteArray::number(version);
            sqlite3_stmt *s = nullptr;
            bool wal = false;
            if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
                wal = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), "wal") == 0;
            sqlite3_finalize(s);
            const bool ours = wal && version > 0 && number("PRAGMA application_id") == kApplicationId;
            if (ours && sqlite3_exec(db, again.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            else
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_close(db);
}

} // namespace

QString DocumentStore::emptyLog(const QString &file) { return checkpoint(file, SQLITE_CHECKPOINT_TRUNCATE); }

void DocumentStore::runAside(std::function<void(const QString &)> work)
{
    if (m_aside->busy.exchange(true)) return;
    QThreadPool::globalInstance()->start([file = m_file, aside = m_aside, work = std::move(work)] {
        {
            const std::lock_guard<std::mutex> hold(aside->lock);
            if (!aside->closed) work(file);
        }
        aside->busy.store(false);
    });
}

void DocumentStore::startLogAside() { runAside(&startLog); }

void DocumentStore::checkpointAside()
{
    runAside([](const QString &file) {
        // A log copied back whole starts again at its next write: that write
        // is made here too, not by the app's next commit.
        bool whole = false;
        if (checkpoint(file, SQLITE_CHECKPOINT_PASSIVE, &whole).isEmpty() && whole) startLog(file);
    });
}

void DocumentStore::mark()
{
    QFile f(m_marker);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        f.setPermissions(OwnerOnly::kFile);
        f.write("The database next to this file has held data since " + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8()
                + ".\nIf the database is ever an empty file, it was lost: restore it rather than start afresh.\n");
    }
    m_marked = f.exists();
}

std::optional<Error> DocumentStore::loadFields()
{
    m_fields.clear();
    m_lastField = 0;
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT id, coll, name, built IS NULL FROM fields", -1, &s, nullptr) != SQLITE_OK)
        return failure(QStringLiteral("Cannot read the field list"));
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const QString key = columnText(s, 1) + QLatin1Char('/') + columnText(s, 2);
        m_fields.insert(key, sqlite3_column_int64(s, 0));
        if (sqlite3_column_int(s, 3)) m_complete.insert(key);
        m_lastField = std::max(m_lastField, sqlite3_column_int64(s, 0));
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return failure(QStringLiteral("Cannot read the field list"));
    return std::nullopt;
}

std::optional<Error> DocumentStore::load(const QString &collection, const QString &id, qint64 *rowid, QByteArray *bytes)
{
    *rowid = 0;
    bytes->clear();
    std::optional<Error> error;
    sqlite3_stmt *s = statement(QStringLiteral("SELECT id, data FROM docs WHERE coll=?1 AND name=?2"), &error);
    if (!s) return error;
    Reset reset{s};
    bindText(s, 1, collection);
    bindText(s, 2, id);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        *rowid = sqlite3_column_int64(s, 0);
        *bytes = QByteArray(static_cast<const char *>(sqlite3_column_blob(s, 1)), sqlite3_column_bytes(s, 1));
        return std::nullopt;
    }
    if (rc == SQLITE_DONE) return std::nullopt;
    return failure(QStringLiteral("Cannot read %1/%2").arg(collection, id));
}

std::optional<Error> DocumentStore::collections(QStringList *out)
{
    out->clear();
    std::optional<Error> error;
    sqlite3_stmt *s = statement(QStringLiteral("SELECT DISTINCT coll FROM docs ORDER BY coll"), &error);
    if (!s) return error;
    Reset reset{s};
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) out->append(columnText(s, 0));
    if (rc == SQLITE_DONE) return std::nullopt;
    return failure(QStringLiteral("Cannot list the collections"));
}

std::optional<Error> DocumentStore::candidates(const QString &collection, const QList<Term> &terms,
                                               const std::optional<Range> &range, const RowFn &row)
{
    QString sql;
    QList<std::function<void(sqlite3_stmt *)>> binders;
    int next = 1;
    const auto termSql = [&](qint64 field, bool element, const QVariant &value, const QString &op) {
        const int fi = next, ti = next + 1;
        next += 3;
        binders.append([=](sqlite3_stmt *s) {
            sqlite3_bind_int64(s, fi, field);
            bindIndexValue(s, ti, value, element);
        });
        return QStringLiteral("SELECT doc FROM idx WHERE f=?%1 AND t=?%2 AND v%3?%4").arg(fi).arg(ti).arg(op).arg(ti + 1);
    };
    QStringList parts;
    for (const Term &term : terms) {
        const qint64 field = readyIndex(collection, term.field);
        if (field == 0) continue; // no index: the other terms or a scan find the documents
        QStringList alternatives;
        for (const QVariant &v : term.values) alternatives.append(termSql(field, term.arrayElement, v, QStringLiteral("=")));
        parts.append(alternatives.size() == 1 ? alternatives.first()
                                              : QStringLiteral("SELECT doc FROM (%1)").arg(alternatives.join(QStringLiteral(" UNION ALL "))));
    }
    // With equality terms too, the range keeps a long history's recent days
    // from being read whole.
    if (range) {
        if (const qint64 field = readyIndex(collection, range->field))
            parts.append(termSql(field, false, range->value, range->op));
    }
    if (!parts.isEmpty()) {
        sql = QStringLiteral("SELECT name, data FROM docs WHERE id IN (%1)").arg(parts.join(QStringLiteral(" INTERSECT ")));
    } else {
        binders.append([&collection](sqlite3_stmt *s) { bindText(s, 1, collection); });
        sql = QStringLiteral("SELECT name, data FROM docs WHERE coll=?1");
    }

    std::optional<Error> error;
    sqlite3_stmt *s = statement(sql, &error);
    if (!s) return error;
    Reset reset{s};
    for (const auto &bind : binders) bind(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const QByteArray bytes(static_cast<const char *>(sqlite3_column_blob(s, 1)), sqlite3_column_bytes(s, 1));
        if (std::optional<Error> e = row(columnText(s, 0), bytes)) return e;
    }
    if (rc != SQLITE_DONE) return failure(QStringLiteral("Cannot read %1").arg(collection));
    return std::nullopt;
}

std::optional<Error> DocumentStore::begin()
{
    if (std::optional<Error> e = exec("BEGIN IMMEDIATE")) return e;
    // Another handle may have started indexing a field since we last looked;
    // field ids only grow, so the largest tells.
    std::optional<Error> error;
    sqlite3_stmt *s = statement(QStringLiteral("SELECT coalesce(max(id), 0) FROM fields"), &error);
    if (s) {
        Reset reset{s};
        if (sqlite3_step(s) != SQLITE_ROW) error = failure(QStringLiteral("Cannot read the field list"));
        else if (sqlite3_column_int64(s, 0) != m_lastField) error = loadFields();
    }
    if (error) rollback();
    return error;
}

std::optional<Error> DocumentStore::commit()
{
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::optional<Error> e = failure(QStringLiteral("Could not save"));
        rollback();
        return e;
    }
    if (!m_marked) mark();
    return std::nullopt;
}

void DocumentStore::rollback()
{
    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

qint64 DocumentStore::readyIndex(const QString &collection, const QString &field)
{
    // A complete index stays complete; one being made may have been finished
    // by another handle meanwhile.
    const QString key = collection + QLatin1Char('/') + field;
    if (m_complete.contains(key)) return m_fields.value(key);
    std::optional<Error> error;
    sqlite3_stmt *s = statement(QStringLiteral("SELECT id FROM fields WHERE coll=?1 AND name=?2 AND built IS NULL"), &error);
    if (!s) return 0;
    Reset reset{s};
    bindText(s, 1, collection);
    bindText(s, 2, field);
    if (sqlite3_step(s) != SQLITE_ROW) return 0;
    m_complete.insert(key);
    m_fields.insert(key, sqlite3_column_int64(s, 0));
    return sqlite3_column_int64(s, 0);
}

bool DocumentStore::indexReady(const QString &collection, const QString &field)
{
    return readyIndex(collection, field) != 0;
}

std::optional<Error> DocumentStore::indexSlice(const QString &collection, const QString &field, int budgetMs, bool *complete)
{
    *complete = false;
    if (std::optional<Error> e = begin()) return e;
    const auto fail = [&](const std::optional<Error> &e) {
        rollback();
        m_lastField = -1; // reread the list at the next begin
        return e;
    };
    const QString key = collection + QLatin1Char('/') + field;
    std::optional<Error> error;
    qint64 id = m_fields.value(key);
    if (!id) {
        sqlite3_stmt *add = statement(QStringLiteral("INSERT INTO fields(coll, name, built) VALUES(?1, ?2, 0)"), &error);
        if (!add) return fail(error);
        Reset reset{add};
        bindText(add, 1, collection);
        bindText(add, 2, field);
        if (sqlite3_step(add) != SQLITE_DONE) return fail(failure(QStringLiteral("Could not index %1").arg(key)));
        id = sqlite3_last_insert_rowid(m_db);
        m_fields.insert(key, id);
        m_lastField = std::max(m_lastField, id);
    }
    sqlite3_stmt *progress = statement(QStringLiteral("SELECT built FROM fields WHERE id=?1"), &error);
    if (!progress) return fail(error);
    qint64 from = 0;
    {
        Reset reset{progress};
        sqlite3_bind_int64(progress, 1, id);
        if (sqlite3_step(progress) != SQLITE_ROW) return fail(failure(QStringLiteral("Could not index %1").arg(key)));
        *complete = sqlite3_column_type(progress, 0) == SQLITE_NULL;
        from = sqlite3_column_int64(progress, 0);
    }
    if (!*complete) {
        // In rowid order from where the last slice stopped (+coll keeps SQLite
        // from reading the whole collection through the name index and sorting it).
        sqlite3_stmt *scan = statement(QStringLiteral("SELECT id, data FROM docs WHERE +coll=?1 AND id>?2 ORDER BY id"), &error);
        if (!scan) return fail(error);
        QElapsedTimer clock;
        clock.start();
        Reset reset{scan};
        bindText(scan, 1, collection);
        sqlite3_bind_int64(scan, 2, from);
        int rc, rows = 0;
        while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
            from = sqlite3_column_int64(scan, 0);
            const QByteArray bytes = QByteArray::fromRawData(static_cast<const char *>(sqlite3_column_blob(scan, 1)),
                                                             sqlite3_column_bytes(scan, 1));
            QVariant value;
            // A damaged document is left out; reading it reports the damage.
            if (decodeTopLevelField(bytes, field, &value) == 1)
                if (std::optional<Error> e = writeEntries(from, id, value)) return fail(e);
            if (++rows % 8 == 0 && clock.elapsed() >= budgetMs) break;
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(failure(QStringLiteral("Could not index %1").arg(key)));
        *complete = rc == SQLITE_DONE;
        sqlite3_stmt *mark = statement(QStringLiteral("UPDATE fields SET built=?2 WHERE id=?1"), &error);
        if (!mark) return fail(error);
        Reset resetMark{mark};
        sqlite3_bind_int64(mark, 1, id);
        if (*complete) sqlite3_bind_null(mark, 2);
        else sqlite3_bind_int64(mark, 2, from);
        if (sqlite3_step(mark) != SQLITE_DONE) return fail(failure(QStringLiteral("Could not index %1").arg(key)));
    }
    if (std::optional<Error> e = commit()) {
        *complete = false;
        m_lastField = -1;
        return e;
    }
    return std::nullopt;
}

std::optional<Error> DocumentStore::writeEntries(qint64 rowid, qint64 field, const QVariant &value)
{
    std::optional<Error> error;
    sqlite3_stmt *s = statement(QStringLiteral("INSERT OR IGNORE INTO idx(f, t, v, doc) VALUES(?1, ?2, ?3, ?4)"), &error);
    if (!s) return error;
    const auto add = [&](const QVariant &v, bool element) -> std::optional<Error> {
        Reset reset{s};
        sqlite3_bind_int64(s, 1, field);
        bindIndexValue(s, 2, v, element);
        sqlite3_bind_int64(s, 4, rowid);
        if (sqlite3_step(s) != SQLITE_DONE) return failure(QStringLiteral("Could not save"));
        return std::nullopt;
    };
    if (value.metaType().id() != QMetaType::QVariantList) return indexable(value) ? add(value, false) : std::nullopt;
    for (const QVariant &element : *static_cast<const QVariantList *>(value.constData()))
        if (indexable(element))
            if (std::optional<Error> e = add(element, true)) return e;
    return std::nullopt;
}

std::optional<Error> DocumentStore::writeIndex(qint64 rowid, const QString &collection, const QVariantMap &data)
{
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        const qint64 field = m_fields.value(collection + QLatin1Char('/') + it.key());
        if (field == 0) continue; // never queried: not indexed
        if (std::optional<Error> e = writeEntries(rowid, field, it.value())) return e;
    }
    return std::nullopt;
}

std::optional<Error> DocumentStore::insert(const QString &collection, const QString &id, const QByteArray &bytes,
                                           const QVariantMap &data)
{
    std::optional<Error> error;
    sqlite3_stmt *s = statement(QStringLiteral("INSERT INTO docs(coll, name, data) VALUES(?1, ?2, ?3)"), &error);
    if (!s) return error;
    {
        Reset reset{s};
        bindText(s, 1, collection);
        bindText(s, 2, id);
        sqlite3_bind_blob(s, 3, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
        if (sqlite3_step(s) != SQLITE_DONE) return failure(QStringLiteral("Could not save"));
    }
    return writeIndex(sqlite3_last_insert_rowid(m_db), collection, data);
}

std::optional<Error> DocumentStore::replace(qint64 rowid, const QString &collection, const QByteArray &bytes,
                                            const QVariantMap &data)
{
    std::optional<Error> error;
    sqlite3_stmt *update = statement(QStringLiteral("UPDATE docs SET data=?2 WHERE id=?1"), &error);
    sqlite3_stmt *clear = update ? statement(QStringLiteral("DELETE FROM idx WHERE doc=?1"), &error) : nullptr;
    if (!clear) return error;
    {
        Reset reset{update};
        sqlite3_bind_int64(update, 1, rowid);
        sqlite3_bind_blob(update, 2, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
        if (sqlite3_step(update) != SQLITE_DONE) return failure(QStringLiteral("Could not save"));
    }
    {
        Reset reset{clear};
        sqlite3_bind_int64(clear, 1, rowid);
        if (sqlite3_step(clear) != SQLITE_DONE) return failure(QStringLiteral("Could not save"));
    }
    return writeIndex(rowid, collection, data);
}

std::optional<Error> DocumentStore::remove(qint64 rowid)
{
    std::optional<Error> error;
    sqlite3_stmt *del = statement(QStringLiteral("DELETE FROM docs WHERE id=?1"), &error);
    sqlite3_stmt *clear = del ? statement(QStringLiteral("DELETE FROM idx WHERE doc=?1"), &error) : nullptr;
    if (!clear) return error;
    for (sqlite3_stmt *s : {del, clear}) {
        Reset reset{s};
        sqlite3_bind_int64(s, 1, rowid);
        if (sqlite3_step(s) != SQLITE_DONE) return failure(QStringLiteral("Could not save"));
    }
    return std::nullopt;
}

} // namespace cloud::detail
