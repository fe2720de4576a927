#pragma once

// The SQLite side of the database: documents as CBOR rows, plus an index table
// of (field, kind, value) -> document for top-level scalar fields and the
// scalar elements of top-level arrays, so that queries find their candidates
// without reading a whole collection. A field is indexed from the first query
// that filters on it: its row in `fields` is made at once, so that every commit
// from then on (of any handle or process: each write transaction rereads the
// field list when it grew) writes its entries, and the documents already there
// are indexed in short slices (indexSlice), each its own transaction. Until the
// last slice the field's index is not used. Fields that are never queried cost
// nothing on write.

#include "cloud/Error.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace cloud::detail {

class DocumentStore {
public:
    DocumentStore() = default;
    ~DocumentStore();
    DocumentStore(const DocumentStore &) = delete;
    DocumentStore &operator=(const DocumentStore &) = delete;

    bool open(const QString &file, int schemaVersion, QString *error);
    // A second, read-only handle on a database another handle opened, for a
    // read on a thread of its own. beginRead() fixes what it sees: every
    // commit made before the call, none made after, never half of one.
    bool openForReading(const QString &file, QString *error);
    std::optional<Error> beginRead();
    QString fileName() const { return m_file; }

    // rowid 0 and empty bytes when the document does not exist.
    std::optional<Error> load(const QString &collection, const QString &id, qint64 *rowid, QByteArray *bytes);

    // Candidate documents for a query: those that have one of `values` at
    // each term's field and whose range field compares with the range's value
    // by its op (all must hold); with neither, the whole collection.
    struct Term {
        QString field;
        bool arrayElement = false;
        QVariantList values; // indexable scalars
    };
    struct Range {
        QString field;
        QString op; // "<", "<=", ">", ">="
        QVariant value;
    };
    using RowFn = std::function<std::optional<Error>(const QString &id, const QByteArray &bytes)>;
    std::optional<Error> candidates(const QString &collection, const QList<Term> &terms,
                                    const std::optional<Range> &range, const RowFn &row);

    // The names of the collections that hold at least one document, sorted.
    std::optional<Error> collections(QStringList *out);

    // Indexes more of the collection's documents for `field` (making its
    // index if needed) for about `budgetMs`; *complete once all are indexed.
    std::optional<Error> indexSlice(const QString &collection, const QString &field, int budgetMs, bool *complete);
    // Whether the field's index is complete (any handle may have built it).
    bool indexReady(const QString &collection, const QString &field);

    // Starts a write transaction with the current list of indexed fields.
    std::optional<Error> begin();
    std::optional<Error> commit();
    void rollback();
    // Inside a transaction: write a document and its index entries.
    std::optional<Error> insert(const QString &collection, const QString &id, const QByteArray &bytes,
                                const QVariantMap &data);
    std::optional<Error> replace(qint64 rowid, const QString &collection, const QByteArray &bytes,
                                 const QVariantMap &data);
    std::optional<Error> remove(qint64 rowid);

    static bool indexable(const QVariant &normalised);
    // What is damaged in the file of `db`, in a few words; empty when its pages are sound.
    static QString damaged(sqlite3 *db);
    // Copies the whole log back into the file and empties it, on a handle of
    // its own (any thread); waits for readers up to the busy time-out. The
    // error's text, empty when done.
    static QString emptyLog(const QString &file);

private:
    sqlite3_stmt *statement(const QString &sql, std::optional<Error> *error);
    std::optional<Error> exec(const char *sql);
    std::optional<Error> failure(const QString &what) const;
    std::optional<Error> writeIndex(qint64 rowid, const QString &collection, const QVariantMap &data);
    // The id of the field's complete index; 0 when there is none (yet).
    qint64 readyIndex(const QString &collection, const QString &field);
    std::optional<Error> loadFields();
    // Writes the marker that says this database has held data.
    void mark();
    void checkpointAside();
    void startLogAside();
    std::optional<Error> writeEntries(qint64 rowid, qint64 field, const QVariant &value);

    sqlite3 *m_db = nullptr;
    QString m_file;
    QHash<QString, sqlite3_stmt *> m_statements;
    QHash<QString, qint64> m_fields; // "collection/field" -> id, for the indexed fields
    QSet<QString> m_complete;        // the fields whose index is complete
    qint64 m_lastField = 0;          // the highest id in m_fields
    QString m_marker;                // "<file>.written", made after the first commit
    bool m_marked = false;
    // The work on the file done aside (one at a time); the store waits for it
    // as it closes, so none reaches a file of the same name made after.
    struct Aside {
        std::atomic<bool> busy{false};
        std::mutex lock;
        bool closed = false;
    };
    std::shared_ptr<Aside> m_aside = std::make_shared<Aside>();
    void runAside(std::function<void(const QString &)> work);
};

} // namespace cloud::detail
