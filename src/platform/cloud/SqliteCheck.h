#pragma once

// Judging a SQLite file before anything writes to it: a handle that reads the
// file as it lies on disk and makes nothing beside it, and the check of its
// pages. A refused file is then left exactly as it was, with no -wal or -shm
// file made beside it.

#include <QString>
#include <QStringList>

struct sqlite3;

namespace cloud::detail {

// A read-only handle on `file`, or nullptr and *error. With no log holding
// commits the file alone is read; with one, the reads go through it and the
// -shm file is only read. A rollback journal left by a crash cannot be put
// back by a reader: then nullptr with *afterRecovery, and the file is to be
// judged on the writing handle, once SQLite has put back its last whole commit.
sqlite3 *openUnchanged(const QString &file, QString *error, bool *afterRecovery);

// The problems a PRAGMA quick_check (`sql`) finds, a line each; empty when the
// pages are sound. A check that cannot run gives its error.
QStringList pageProblems(sqlite3 *db, const char *sql = "PRAGMA quick_check");

// One integer a statement answers; false when it cannot be read.
bool readInt(sqlite3 *db, const char *sql, int *out);

} // namespace cloud::detail
