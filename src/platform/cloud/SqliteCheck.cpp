#include "cloud/SqliteCheck.h"

#include <QFileInfo>
#include <QUrl>
#include <QUrlQuery>

#include <sqlite3.h>

namespace cloud::detail {

sqlite3 *openUnchanged(const QString &file, QString *error, bool *afterRecovery)
{
    *afterRecovery = false;
    if (QFileInfo(file + QStringLiteral("-journal")).size() > 0) {
        *afterRecovery = true;
        return nullptr;
    }
    const QString log = file + QStringLiteral("-wal");
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    QUrlQuery query;
    if (QFileInfo(log).size() == 0) {
        // Nothing to read in a log: the file alone, and SQLite opens no log for it.
        query.addQueryItem(QStringLiteral("immutable"), QStringLiteral("1"));
    } else {
        query.addQueryItem(QStringLiteral("mode"), QStringLiteral("ro"));
        // A log without its -shm (removed by hand) still gets one made: a
        // reader cannot read a log without it.
        if (QFileInfo::exists(file + QStringLiteral("-shm"))) query.addQueryItem(QStringLiteral("readonly_shm"), QStringLiteral("1"));
    }
    url.setQuery(query);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(url.toEncoded().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        if (error) *error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    return db;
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
