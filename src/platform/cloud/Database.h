#pragma once

// The embedded document database: top-level collections of documents, queries,
// live listeners, batched writes, transactions and field values, stored in one
// SQLite file.
//
// Values travel as described in cloud/Value.h; integer and real stay distinct.
// Queries compare numbers by value (2000 == 2000.0), other values only within
// their own type; a document that lacks a filtered or ordered field is left out.
// A top-level field is indexed from the first query that filters on it: that
// query indexes its collection a slice per turn of the event loop before it
// answers; later ones, and every write, use the index.
//
// A stored document that cannot be read is left out of query answers and
// reported once, through unreadableDocuments(); reading it by reference fails
// with "data-loss". A write is refused ("invalid-argument") when its document
// would nest deeper than the reader accepts or exceed the hosted database's
// size limit.
//
// Delivery rules:
//  - Everything runs on the thread that owns the Database (the Qt event loop).
//  - Reads and writes do their work at once; their tasks may be complete when
//    they are returned (a query that must first index a field is not).
//    Failures are thrown as cloud::Error into the awaiter.
//  - A commit (one write, a batch or a transaction) is one SQLite transaction:
//    it is applied whole or not at all, and a failed commit leaves the stored
//    data and every listener untouched.
//  - The first snapshot of a listener is delivered from the event loop, so code
//    that follows addSnapshotListener runs first. It holds the state at the
//    moment of delivery.
//  - After a commit succeeds, every listener whose results it changes gets one
//    new snapshot, synchronously, before the write's task completes. A commit
//    that changes nothing a listener shows sends that listener nothing.
//  - A write made from inside a listener callback is delivered after the
//    callbacks of the commit being delivered, so each listener sees commits in
//    order.
//  - A listener that receives an error is stopped. ListenerRegistration::remove()
//    stops a listener; calling it again (or on a copy) does nothing, and copying
//    or destroying a registration does not stop anything.

#include "cloud/Error.h"
#include "cloud/Timestamp.h"
#include "cloud/Value.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace cloud {

class Database;
class DocumentReference;
class CollectionReference;
class Transaction;

namespace detail {
class Engine;
class ListenerHub;
struct DocData;
// A fingerprint of a document's stored bytes: equal fingerprints mean equal
// documents. Listeners and transactions compare it instead of keeping a
// copy of the bytes beside the decoded document.
struct Digest {
    quint64 a = 0, b = 0;
    qsizetype size = 0;
    bool operator==(const Digest &) const = default;
};
using DocPtr = std::shared_ptr<const DocData>;
} // namespace detail

// A write-time instruction stored in a QVariant in place of a value.
struct FieldValue {
    enum class Kind { Invalid, ServerTimestamp, ArrayUnion, ArrayRemove, Increment, Delete };
    Kind kind = Kind::Invalid;
    QVariantList elements; // ArrayUnion, ArrayRemove
    QVariant operand;      // Increment: qint64 or double

    static QVariant serverTimestamp();
    static QVariant arrayUnion(const QVariantList &elements);
    static QVariant arrayRemove(const QVariantList &elements);
    static QVariant increment(int by);
    static QVariant increment(qint64 by);
    static QVariant increment(double by);
    static QVariant deleteField();
};

struct SetOptions {
    bool mergeFields = false;
    static SetOptions merge() { return SetOptions{true}; }
};

class ListenerRegistration {
public:
    ListenerRegistration() = default;
    void remove();

private:
    friend class detail::ListenerHub;
    ListenerRegistration(Database *db, quint64 id);
    QPointer<Database> m_db;
    quint64 m_id = 0;
};

class DocumentSnapshot;

class DocumentReference {
public:
    DocumentReference() = default;

    QString id() const { return m_id; }
    QString path() const;
    CollectionReference parent() const;
    Database *database() const { return m_db; }

    QCoro::Task<DocumentSnapshot> get() const;
    QCoro::Task<void> set(const QVariantMap &data, SetOptions options = {}) const;
    // Keys are field paths ("a.b" reaches into map a); fails when the document is missing.
    QCoro::Task<void> update(const QVariantMap &fields) const;
    QCoro::Task<void> remove() const;

    using Listener = std::function<void(const DocumentSnapshot &, const std::optional<Error> &)>;
    ListenerRegistration addSnapshotListener(Listener listener) const;

    bool operator==(const DocumentReference &other) const
    {
        return m_db == other.m_db && m_collection == other.m_collection && m_id == other.m_id;
    }

private:
    friend class Database;
    friend class CollectionReference;
    friend class DocumentSnapshot;
    friend class Transaction;
    friend class detail::Engine;
    DocumentReference(Database *db, QString collection, QString id, QString error);

    QPointer<Database> m_db;
    QString m_collection;
    QString m_id;
    QString m_error; // not empty for a malformed path
};

class DocumentSnapshot {
public:
    DocumentSnapshot() = default;

    QString id() const;
    bool exists() const;
    // The document's fields; empty when it does not exist.
    QVariantMap data() const;
    // The value at a field path ("a.b"); an invalid QVariant when absent
    // (a stored null is QVariant::fromValue(nullptr)).
    QVariant get(const QString &fieldPath) const;
    DocumentReference reference() const;

private:
    friend class detail::ListenerHub;
    DocumentSnapshot(Database *db, QString collection, detail::DocPtr doc);

    QPointer<Database> m_db;
    QString m_collection;
    detail::DocPtr m_doc;
};

class DocumentChange {
public:
    enum Type { Added, Modified, Removed };

    Type type() const { return m_type; }
    const DocumentSnapshot &doc() const { return m_doc; }
    int oldIndex() const { return m_oldIndex; } // -1 for Added
    int newIndex() const { return m_newIndex; } // -1 for Removed

private:
    friend class detail::ListenerHub;
    Type m_type = Added;
    DocumentSnapshot m_doc;
    int m_oldIndex = -1;
    int m_newIndex = -1;
};

class QuerySnapshot {
public:
    QuerySnapshot() = default;

    const QList<DocumentSnapshot> &docs() const { return m_docs; }
    // Applying the changes in order to the previous docs() yields this docs().
    const QList<DocumentChange> &docChanges() const { return m_changes; }
    int size() const { return int(m_docs.size()); }
    bool empty() const { return m_docs.isEmpty(); }

private:
    friend class detail::ListenerHub;
    QList<DocumentSnapshot> m_docs;
    QList<DocumentChange> m_changes;
};

enum class Op { Equal, NotEqual, LessThan, LessThanOrEqual, GreaterThan, GreaterThanOrEqual, In, ArrayContains };

namespace detail {
struct Filter {
    QString field;
    Op op = Op::Equal;
    QVariant value;
};
struct Order {
    QString field;
    bool descending = false;
};
struct QuerySpec {
    QString collection;
    QString error; // not empty for a malformed collection name
    QList<Filter> filters;
    QList<Order> orders;
    std::optional<qint64> limit;
};
} // namespace detail

class QuerySnapshot;

class Query {
public:
    Query() = default;

    Query where(const QString &field, Op op, const QVariant &value) const;
    Query whereEqualTo(const QString &field, const QVariant &value) const { return where(field, Op::Equal, value); }
    Query whereNotEqualTo(const QString &field, const QVariant &value) const { return where(field, Op::NotEqual, value); }
    Query whereLessThan(const QString &field, const QVariant &value) const { return where(field, Op::LessThan, value); }
    Query whereLessThanOrEqualTo(const QString &field, const QVariant &value) const { return where(field, Op::LessThanOrEqual, value); }
    Query whereGreaterThan(const QString &field, const QVariant &value) const { return where(field, Op::GreaterThan, value); }
    Query whereGreaterThanOrEqualTo(const QString &field, const QVariant &value) const { return where(field, Op::GreaterThanOrEqual, value); }
    Query whereIn(const QString &field, const QVariantList &values) const { return where(field, Op::In, values); }
    Query whereArrayContains(const QString &field, const QVariant &value) const { return where(field, Op::ArrayContains, value); }
    Query orderBy(const QString &field, bool descending = false) const;
    Query limit(qint64 count) const;

    QCoro::Task<QuerySnapshot> get() const;

    using Listener = std::function<void(const QuerySnapshot &, const std::optional<Error> &)>;
    ListenerRegistration addSnapshotListener(Listener listener) const;

    // The answer's changes from now on, without the answer itself: for every
    // later commit that changes documents of the collection, those the query
    // matches now (Modified, as they are now) and the others it changed
    // (Removed: not in the answer, whether they were before or not).
    // Delivered like a snapshot listener's later snapshots.
    using ChangeListener = std::function<void(const QList<DocumentChange> &, const std::optional<Error> &)>;
    ListenerRegistration addChangeListener(ChangeListener listener) const;

    // The answer read on a thread of its own, through a read-only connection of
    // its own, as the data stood at the call: every commit made before it and
    // none made after, so a change listener added in the same turn of the loop
    // hears exactly the rest. `each` runs on that thread for every document in
    // the query's order, then `finish` there; `done` runs afterwards on the
    // database's thread, with the error when the read failed (what `each` saw
    // is then incomplete). Nothing runs once the database is closed.
    using AsideRow = std::function<void(const QString &id, const QVariantMap &data)>;
    void readAside(AsideRow each, std::function<void()> finish,
                   std::function<void(const std::optional<Error> &)> done) const;

    Database *database() const { return m_db; }

protected:
    friend class Database;
    Query(Database *db, detail::QuerySpec spec) : m_db(db), m_spec(std::move(spec)) {}

    QPointer<Database> m_db;
    detail::QuerySpec m_spec;
};

class CollectionReference : public Query {
public:
    CollectionReference() = default;

    QString id() const { return m_spec.collection; }
    QString path() const { return m_spec.collection; }
    // A reference with a new generated id (20 letters and digits).
    DocumentReference doc() const;
    DocumentReference doc(const QString &id) const;
    // Creates a document with a generated id.
    QCoro::Task<DocumentReference> add(const QVariantMap &data) const;

private:
    friend class Database;
    friend class DocumentReference;
    CollectionReference(Database *db, detail::QuerySpec spec) : Query(db, std::move(spec)) {}
};

namespace detail {
struct Write {
    enum Kind { Set, Merge, Update, Delete };
    Kind kind = Set;
    DocumentReference ref;
    QVariantMap data;
};
} // namespace detail

// Writes committed together: all of them or none.
class WriteBatch {
public:
    WriteBatch() = default;

    WriteBatch &set(const DocumentReference &ref, const QVariantMap &data, SetOptions options = {});
    WriteBatch &update(const DocumentReference &ref, const QVariantMap &fields);
    WriteBatch &remove(const DocumentReference &ref);
    QCoro::Task<void> commit();

private:
    friend class Database;
    explicit WriteBatch(Database *db) : m_db(db) {}
    QPointer<Database> m_db;
    QList<detail::Write> m_writes;
    bool m_committed = false;
};

// Reads first, then writes; committed whole when the function returns, and
// only when no document it read has changed meanwhile (else it runs again).
class Transaction {
public:
    QCoro::Task<DocumentSnapshot> get(const DocumentReference &ref);
    Transaction &set(const DocumentReference &ref, const QVariantMap &data, SetOptions options = {});
    Transaction &update(const DocumentReference &ref, const QVariantMap &fields);
    Transaction &remove(const DocumentReference &ref);

private:
    friend class Database;
    friend class detail::Engine;
    explicit Transaction(Database *db) : m_db(db) {}
    QPointer<Database> m_db;
    QList<detail::Write> m_writes;
    QHash<QString, detail::Digest> m_reads; // path -> fingerprint of the stored bytes when read (empty: missing)
    QString m_error;                    // first misuse, reported at commit
};

class Database : public QObject {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 2;

    // nullptr and a message when the file cannot be opened, is not a database
    // of ours, is corrupt, or was written by a newer schema (left untouched).
    static std::unique_ptr<Database> open(const QString &file, QString *error);
    ~Database() override;

    // The process default used by the app.
    static Database *instance();
    static void setInstance(Database *db);

    QString fileName() const;

    CollectionReference collection(const QString &name);
    // "collection/id"; a malformed path gives a reference whose operations
    // fail with "invalid-argument".
    DocumentReference doc(const QString &path);
    WriteBatch batch();
    // The ids of the collections that hold documents, sorted (what an
    // administrator's listing of the root collections gives).
    QCoro::Task<QStringList> listCollections();

    // fn(Transaction &) -> QCoro::Task<T>. Runs fn, then commits its writes.
    // When a document it read changed before the commit, fn runs again, up to
    // maxAttempts times; then the task fails with "aborted". Errors thrown by fn
    // end the transaction without writing.
    template<typename F>
    auto runTransaction(F fn, int maxAttempts = 5)
    {
        using TaskType = std::invoke_result_t<F &, Transaction &>;
        using T = typename TaskType::value_type;
        return runTransactionImpl<T>(std::function<QCoro::Task<T>(Transaction &)>(std::move(fn)), maxAttempts);
    }

    // Copies the log back into the file and empties it, away from the event
    // loop, so that old copies of what was deleted are in neither file (what
    // is deleted is overwritten in the file itself). Fails with "unavailable"
    // when readers held the log too long.
    QCoro::Task<void> emptyLog();

    // Test hook: the next commit fails after its writes reached SQLite and
    // before SQLite commits, as a failing disk would; it reports `code`.
    void failNextCommit(const QString &code = QStringLiteral("unavailable"));
    // Test hook: every live query of `collection` gets the error `code` (and
    // so stops), as a lost connection would.
    void failQueryListeners(const QString &collection, const QString &code = QStringLiteral("unavailable"));

signals:
    // Stored documents ("collection/id") that could not be read and were left
    // out of an answer; each is reported once per open database.
    void unreadableDocuments(const QStringList &paths);

private:
    friend class detail::Engine;
    friend class DocumentReference;
    friend class CollectionReference;
    friend class Query;
    friend class WriteBatch;
    friend class Transaction;
    friend class ListenerRegistration;

    Database();
    std::optional<Error> commitTransaction(Transaction &tx);

    template<typename T>
    QCoro::Task<T> runTransactionImpl(std::function<QCoro::Task<T>(Transaction &)> fn, int maxAttempts)
    {
        QPointer<Database> self(this);
        for (int attempt = 1;; ++attempt) {
            if (!self) throw Error(QStringLiteral("unavailable"), QStringLiteral("The database is closed"));
            Transaction tx(self);
            if constexpr (std::is_void_v<T>) {
                auto body = fn(tx);
                co_await body;
                if (!self) throw Error(QStringLiteral("unavailable"), QStringLiteral("The database is closed"));
                const std::optional<Error> error = self->commitTransaction(tx);
                if (!error) co_return;
                if (error->code() != QLatin1String("aborted") || attempt >= maxAttempts) throw *error;
            } else {
                auto body = fn(tx);
                T result = co_await body;
                if (!self) throw Error(QStringLiteral("unavailable"), QStringLiteral("The database is closed"));
                const std::optional<Error> error = self->commitTransaction(tx);
                if (!error) co_return result;
                if (error->code() != QLatin1String("aborted") || attempt >= maxAttempts) throw *error;
            }
        }
    }

    std::unique_ptr<detail::Engine> d;
};

} // namespace cloud

Q_DECLARE_METATYPE(cloud::FieldValue)
