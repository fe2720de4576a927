#pragma once

// Judging a SQLite file before anything writes to it: a handle that reads the
// file as it lies on disk and makes nothing beside it, and the check of its
// pages. A refused file is then left exactly as it was, with no -wal or -shm
// file made beside it.

#include <QString>
#include <QStringList>

struct sqlite3;

namespace cloud::detail {

// A read-only handle on `file` as the next writer will find it, or nullptr
// and *error; nothing beside the file is made, changed or removed. With no
// log holding commits the file alone is read; with a log and its -shm, the
// reads go through the log and the -shm is only read. A rollback journal
// left by a crash (or a log without its -shm) would be changed by any opener:
// then a private copy is put back and read instead.
sqlite3 *openUnchanged(const QString &file, QString *error);

// The problems a PRAGMA quick_check (`sql`) finds, a line each; empty when the
// pages are sound. A check that cannot run gives its error.
QStringList pageProblems(sqlite3 *db, const char *sql = "PRAGMA quick_check");

// One integer a statement answers; false when it cannot be read.
bool readInt(sqlite3 *db, const char *sql, int *out);

} // namespace cloud::detail
