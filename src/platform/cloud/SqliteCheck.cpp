#include "cloud/SqliteCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <sqlite3.h>

namespace cloud::detail {

namespace {

sqlite3 *openReader(const QString &uri, int flags, QString *error)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(uri.toUtf8().constData(), &db, flags | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        if (error) *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    return db;
}

// The file as the next writer will find it, when that writer would first
// change what lies beside it (put a journal back, make an -shm for a log):
// the file and its companions are copied to a private folder, opened there
// for writing (SQLite puts back the journal's last whole commit into the
// copy) and read into memory. Nothing of the original is opened.
sqlite3 *openRecoveredCopy(const QString &file, QString *error)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        if (error) *error = QStringLiteral("no temporary folder to check it in: %1").arg(dir.errorString());
        return nullptr;
    }
    const QString copy = dir.filePath(QStringLiteral("check.sqlite"));
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        if (!QFileInfo::exists(file + suffix)) continue;
        if (!QFile::copy(file + suffix, copy + suffix)) {
            if (error) *error = QStringLiteral("it could not be copied to be checked");
            return nullptr;
        }
    }
    sqlite3 *writer = openReader(QUrl::fromLocalFile(copy).toString(QUrl::FullyEncoded), SQLITE_OPEN_READWRITE, error);
    if (!writer) return nullptr;
    sqlite3_int64 size = 0;
    unsigned char *bytes = sqlite3_serialize(writer, "main", &size, 0);
    if (!bytes) {
        if (error) *error = QString::fromUtf8(sqlite3_errmsg(writer));
        sqlite3_close(writer);
        return nullptr;
    }
    sqlite3_close(writer);
    // Read in memory, where there is no log: the header says "rollback journal".
    if (size >= 20 && bytes[18] == 2) bytes[18] = bytes[19] = 1;
    sqlite3 *db = openReader(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE, error);
    if (!db) {
        sqlite3_free(bytes);
        return nullptr;
    }
    if (sqlite3_deserialize(db, "main", bytes, size, size, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY)
        != SQLITE_OK) {
        if (error) *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

} // namespace

sqlite3 *openUnchanged(const QString &file, QString *error)
{
    const QString log = file + QStringLiteral("-wal");
    const bool logged = QFileInfo(log).size() > 0;
    if (QFileInfo(file + QStringLiteral("-journal")).size() > 0 || (logged && !QFileInfo::exists(file + QStringLiteral("-shm"))))
        return openRecoveredCopy(file, error);
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    QUrlQuery query;
    if (!logged) {
        // Nothing to read in a log: the file alone, and SQLite opens no log for it.
        query.addQueryItem(QStringLiteral("immutable"), QStringLiteral("1"));
    } else {
        query.addQueryItem(QStringLiteral("mode"), QStringLiteral("ro"));
        query.addQueryItem(QStringLiteral("readonly_shm"), QStringLiteral("1"));
    }
    url.setQuery(query);
    return openReader(QString::fromLatin1(url.toEncoded()), SQLITE_OPEN_READONLY, error);
}

QStringList pageProblems(sqlite3 *db, const char *sql)
{
    QStringList rows;
    sqlite3_stmt *s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        rows.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0)));
        rc = SQLITE_OK;
    }
    // A check may end on an error after the problems it found.
    if (rc != SQLITE_DONE && rows.isEmpty()) rows.append(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_finalize(s);
    if (rows == QStringList{QStringLiteral("ok")}) return {};
    // A row may hold several problems, a line each, after one naming the database.
    QStringList problems;
    for (const QString &row : std::as_const(rows))
        for (const QString &line : row.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (!line.startsWith(QLatin1String("***"))) problems.append(line.trimmed());
    return problems;
}

bool readInt(sqlite3 *db, const char *sql, int *out)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) return false;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) *out = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return rc == SQLITE_ROW;
}

} // namespace cloud::detail
