/*
 * Wraps the engine `d` in Qt value types: references, snapshots, queries, batches and
 * transactions. Each carries a `QPointer<Database>` plus a collection, id or query spec, and
 * becomes null once the database is destroyed. Operations validate, call the engine synchronously,
 * and return a QCoro task that has already succeeded or failed. Transactions buffer reads (as
 * fingerprints) and writes, and `commitTransaction` hands both to the engine. The process default
 * database lives in `g_instance`, which the destructor clears.
 */
#include "cloud/Database.h"

#include "cloud/DatabaseEngine.h"
#include "cloud/ValueCodec.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace cloud {

namespace {

// Not owned; the destructor resets it only when it still points at the database being destroyed.
Database *g_instance = nullptr;

// Reported by every operation whose reference lost its database.
Error closed() { return Error(QStringLiteral("unavailable"), QStringLiteral("The database is closed")); }

// Wraps a value computed before the call in a task, so callers await reads and writes the same way
// even though the work is already done.
template<typename T>
QCoro::Task<T> ready(T value)
{
    co_return value;
}

QCoro::Task<void> done() { co_return; }

// The `co_return` makes this a coroutine, so the exception is stored in the task and rethrown at
// the `co_await`, not at the call site.
template<typename T>
QCoro::Task<T> failed(Error error)
{
    throw error;
    co_return T();
}

// `void` needs its own version because the general one returns `T()`.
template<>
QCoro::Task<void> failed<void>(Error error)
{
    throw error;
    co_return;
}

// Turns an engine result into a task: nullopt completes, an error is thrown into the awaiter.
QCoro::Task<void> outcome(const std::optional<Error> &error) { return error ? failed<void>(*error) : done(); }

// A path segment must be non-empty, slash-free and not "." or "..". Example: "users" and "..x"
// pass; "a/b", "" and ".." fail.
bool validSegment(const QString &s)
{
    return !s.isEmpty() && !s.contains(QLatin1Char('/')) && s != QLatin1String(".") && s != QLatin1String("..");
}

} // namespace

// ----- FieldValue -----

static QVariant fieldValue(FieldValue::Kind kind, QVariantList elements = {}, QVariant operand = {})
{
    // Packs a write-time instruction into a QVariant, so a write's data map can carry it in place
    // of a plain value.
    FieldValue v;
    v.kind = kind;
    v.elements = std::move(elements);
    v.operand = std::move(operand);
    return QVariant::fromValue(v);
}

QVariant FieldValue::serverTimestamp() { return fieldValue(Kind::ServerTimestamp); }
QVariant FieldValue::arrayUnion(const QVariantList &elements) { return fieldValue(Kind::ArrayUnion, elements); }
QVariant FieldValue::arrayRemove(const QVariantList &elements) { return fieldValue(Kind::ArrayRemove, elements); }
// An `int` is widened to `qint64`, so integer increments always carry a `qint64` operand, while
// the `double` overload keeps a real one.
QVariant FieldValue::increment(int by) { return fieldValue(Kind::Increment, {}, QVariant::fromValue<qint64>(by)); }
QVariant FieldValue::increment(qint64 by) { return fieldValue(Kind::Increment, {}, QVariant::fromValue<qint64>(by)); }
QVariant FieldValue::increment(double by) { return fieldValue(Kind::Increment, {}, QVariant(by)); }
QVariant FieldValue::deleteField() { return fieldValue(Kind::Delete); }

// ----- ListenerRegistration -----

ListenerRegistration::ListenerRegistration(Database *db, quint64 id) : m_db(db), m_id(id) {}

// Zeroing the id makes a second call do nothing. A null `m_db` (database destroyed) skips the
// engine.
void ListenerRegistration::remove()
{
    if (m_db && m_id) m_db->d->removeListener(m_id);
    m_id = 0;
}

// ----- DocumentReference -----

DocumentReference::DocumentReference(Database *db, QString collection, QString id, QString error)
    : m_db(db), m_collection(std::move(collection)), m_id(std::move(id)), m_error(std::move(error))
{
}

// For a malformed reference this is rebuilt from the split parts and may differ from the path the
// caller gave.
QString DocumentReference::path() const { return m_collection + QLatin1Char('/') + m_id; }

CollectionReference DocumentReference::parent() const { return m_db ? m_db->collection(m_collection) : CollectionReference(); }

QCoro::Task<DocumentSnapshot> DocumentReference::get() const
{
    // Passing nullptr skips the same-database check; only the path, an empty reference and a
    // closed database are checked.
    if (std::optional<Error> e = detail::Engine::checkReference(*this, nullptr)) return failed<DocumentSnapshot>(*e);
    detail::DocPtr doc;
    // Reads synchronously; a stored document that cannot be decoded fails with "data-loss".
    if (std::optional<Error> e = m_db->d->read(m_collection, m_id, &doc)) return failed<DocumentSnapshot>(*e);
    return ready(m_db->d->snapshot(m_collection, doc));
}

QCoro::Task<void> DocumentReference::set(const QVariantMap &data, SetOptions options) const
{
    if (!m_db) return failed<void>(closed());
    // The reference itself is validated inside the engine's commit, which fails the task with
    // "invalid-argument" for a malformed path.
    detail::Write w{options.mergeFields ? detail::Write::Merge : detail::Write::Set, *this, data};
    // A nullptr transaction means no read fingerprints are compared before writing.
    return outcome(m_db->d->commit({w}, nullptr));
}

QCoro::Task<void> DocumentReference::update(const QVariantMap &fields) const
{
    if (!m_db) return failed<void>(closed());
    return outcome(m_db->d->commit({detail::Write{detail::Write::Update, *this, fields}}, nullptr));
}

QCoro::Task<void> DocumentReference::remove() const
{
    if (!m_db) return failed<void>(closed());
    return outcome(m_db->d->commit({detail::Write{detail::Write::Delete, *this, {}}}, nullptr));
}

ListenerRegistration DocumentReference::addSnapshotListener(Listener listener) const
{
    // Even on a closed database the listener gets its result queued from the event loop, so it
    // still runs after this call returns. The returned default registration has id 0, so
    // `remove()` on it does nothing.
    if (!m_db) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [listener] { listener(DocumentSnapshot(), closed()); },
                                  Qt::QueuedConnection);
        return {};
    }
    return m_db->d->listen(*this, std::move(listener));
}

// ----- DocumentSnapshot -----

DocumentSnapshot::DocumentSnapshot(Database *db, QString collection, detail::DocPtr doc)
    : m_db(db), m_collection(std::move(collection)), m_doc(std::move(doc))
{
}

QString DocumentSnapshot::id() const { return m_doc ? m_doc->id : QString(); }
bool DocumentSnapshot::exists() const { return m_doc && m_doc->exists; }
QVariantMap DocumentSnapshot::data() const { return m_doc ? m_doc->fields() : QVariantMap(); }

QVariant DocumentSnapshot::get(const QString &fieldPath) const
{
    QStringList path;
    // A malformed field path and a missing or absent field all give an invalid QVariant.
    if (!m_doc || !detail::splitFieldPath(fieldPath, &path)) return {};
    return m_doc->value(path).value_or(QVariant());
}

DocumentReference DocumentSnapshot::reference() const
{
    // A default snapshot yields a reference with empty collection and id, which `checkReference`
    // later rejects as an empty reference.
    return DocumentReference(m_db, m_collection, id(), QString());
}

// ----- Query -----

Query Query::where(const QString &field, Op op, const QVariant &value) const
{
    // Builders copy and return a new query, leaving this one reusable. Filters and orderings
    // accumulate in call order, while `limit` replaces any earlier limit.
    Query q = *this;
    q.m_spec.filters.append(detail::Filter{field, op, value});
    return q;
}

Query Query::orderBy(const QString &field, bool descending) const
{
    Query q = *this;
    q.m_spec.orders.append(detail::Order{field, descending});
    return q;
}

Query Query::limit(qint64 count) const
{
    Query q = *this;
    q.m_spec.limit = count;
    return q;
}

QCoro::Task<QuerySnapshot> Query::get() const
{
    if (!m_db) return failed<QuerySnapshot>(closed());
    detail::CompiledQuery query;
    if (std::optional<Error> e = m_db->d->compile(m_spec, &query)) return failed<QuerySnapshot>(*e);
    // Not complete on return when a filtered field still needs indexing; the engine then yields to
    // the event loop between slices.
    return m_db->d->get(std::move(query));
}

ListenerRegistration Query::addSnapshotListener(Listener listener) const
{
    if (!m_db) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [listener] { listener(QuerySnapshot(), closed()); },
                                  Qt::QueuedConnection);
        return {};
    }
    return m_db->d->listen(m_spec, std::move(listener));
}

ListenerRegistration Query::addChangeListener(ChangeListener listener) const
{
    if (!m_db) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [listener] { listener({}, closed()); },
                                  Qt::QueuedConnection);
        return {};
    }
    return m_db->d->listenChanges(m_spec, std::move(listener));
}

void Query::readAside(AsideRow each, std::function<void()> finish,
                      std::function<void(const std::optional<Error> &)> done) const
{
    // Failures are queued rather than reported directly, so `done` never runs before `readAside`
    // returns, matching the successful path.
    const auto refuse = [&](const Error &e) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done, e] { done(e); }, Qt::QueuedConnection);
    };
    if (!m_db) return refuse(closed());
    detail::CompiledQuery query;
    if (std::optional<Error> e = m_db->d->compile(m_spec, &query)) return refuse(*e);
    // The callbacks move to the engine, which runs `each` and `finish` on the read thread and
    // `done` on the database's thread.
    m_db->d->readAside(std::move(query), std::move(each), std::move(finish), std::move(done));
}

// ----- CollectionReference -----

DocumentReference CollectionReference::doc() const { return doc(detail::Engine::newId()); }

DocumentReference CollectionReference::doc(const QString &id) const
{
    // A malformed collection name takes precedence over a bad id; either makes the reference's
    // operations fail with "invalid-argument".
    QString error = m_spec.error;
    if (error.isEmpty() && !validSegment(id)) error = QStringLiteral("Invalid document id \"%1\"").arg(id);
    return DocumentReference(m_db, m_spec.collection, id, error);
}

QCoro::Task<DocumentReference> CollectionReference::add(const QVariantMap &data) const
{
    if (!m_db) return failed<DocumentReference>(closed());
    // A fresh generated id; the reference is returned only after the Set commit succeeds.
    const DocumentReference ref = doc();
    if (std::optional<Error> e = m_db->d->commit({detail::Write{detail::Write::Set, ref, data}}, nullptr))
        return failed<DocumentReference>(*e);
    return ready(ref);
}

// ----- WriteBatch -----

WriteBatch &WriteBatch::set(const DocumentReference &ref, const QVariantMap &data, SetOptions options)
{
    // Writes keep their order. The engine applies later writes to the same document on top of
    // earlier ones within the one commit.
    m_writes.append({options.mergeFields ? detail::Write::Merge : detail::Write::Set, ref, data});
    return *this;
}

WriteBatch &WriteBatch::update(const DocumentReference &ref, const QVariantMap &fields)
{
    m_writes.append({detail::Write::Update, ref, fields});
    return *this;
}

WriteBatch &WriteBatch::remove(const DocumentReference &ref)
{
    m_writes.append({detail::Write::Delete, ref, {}});
    return *this;
}

QCoro::Task<void> WriteBatch::commit()
{
    // `m_committed` is set before the closed check, so a batch cannot be retried even when its
    // first commit failed. An empty batch succeeds without opening a SQLite transaction.
    if (m_committed)
        return failed<void>(Error(QStringLiteral("failed-precondition"), QStringLiteral("A write batch can be committed only once")));
    m_committed = true;
    if (!m_db) return failed<void>(closed());
    return outcome(m_db->d->commit(m_writes, nullptr));
}

// ----- Transaction -----

QCoro::Task<DocumentSnapshot> Transaction::get(const DocumentReference &ref)
{
    // The first misuse is also kept in `m_error`, so the commit fails with "invalid-argument" even
    // if the caller catches this error and continues.
    if (!m_writes.isEmpty()) {
        const Error e(QStringLiteral("invalid-argument"), QStringLiteral("A transaction must do all its reads before its writes"));
        if (m_error.isEmpty()) m_error = e.message();
        return failed<DocumentSnapshot>(e);
    }
    if (!m_db) return failed<DocumentSnapshot>(closed());
    // Passing `m_db` also rejects a reference that belongs to another database.
    if (std::optional<Error> e = detail::Engine::checkReference(ref, m_db)) return failed<DocumentSnapshot>(*e);
    detail::DocPtr doc;
    if (std::optional<Error> e = m_db->d->read(ref.m_collection, ref.m_id, &doc)) return failed<DocumentSnapshot>(*e);
    // Only the first read's fingerprint is kept, so the commit compares against what the
    // transaction first saw. A missing document is recorded too, so its creation meanwhile also
    // fails the comparison.
    if (!m_reads.contains(ref.path())) m_reads.insert(ref.path(), doc->digest);
    return ready(m_db->d->snapshot(ref.m_collection, doc));
}

Transaction &Transaction::set(const DocumentReference &ref, const QVariantMap &data, SetOptions options)
{
    // Nothing reaches the store until `commitTransaction`.
    m_writes.append({options.mergeFields ? detail::Write::Merge : detail::Write::Set, ref, data});
    return *this;
}

Transaction &Transaction::update(const DocumentReference &ref, const QVariantMap &fields)
{
    m_writes.append({detail::Write::Update, ref, fields});
    return *this;
}

Transaction &Transaction::remove(const DocumentReference &ref)
{
    m_writes.append({detail::Write::Delete, ref, {}});
    return *this;
}

// ----- Database -----

Database::Database() : d(std::make_unique<detail::Engine>(this)) {}

Database::~Database()
{
    if (g_instance == this) g_instance = nullptr;
}

std::unique_ptr<Database> Database::open(const QString &file, QString *error)
{
    std::unique_ptr<Database> db(new Database());
    // On failure the new database, and its engine, are destroyed here; `error` carries the store's
    // message.
    if (!db->d->store.open(file, kSchemaVersion, error)) return nullptr;
    return db;
}

Database *Database::instance() { return g_instance; }
// Does not take ownership.
void Database::setInstance(Database *db) { g_instance = db; }

QString Database::fileName() const { return d->store.fileName(); }

CollectionReference Database::collection(const QString &name)
{
    detail::QuerySpec spec;
    spec.collection = name;
    // The error is stored in the spec instead of failing now. Operations on the collection, and
    // references made from it, report it later.
    if (!validSegment(name)) spec.error = QStringLiteral("Invalid collection name \"%1\"").arg(name);
    return CollectionReference(this, spec);
}

DocumentReference Database::doc(const QString &path)
{
    // Example: "users/42" gives users and 42. "a/b/c" gives collection "a", id "c" and an error.
    // "users" has one part, so collection and id are both "users", with an error.
    const QStringList parts = path.split(QLatin1Char('/'));
    if (parts.size() != 2 || !validSegment(parts.at(0)) || !validSegment(parts.at(1)))
        return DocumentReference(this, parts.size() >= 2 ? parts.at(0) : path, parts.last(),
                                 QStringLiteral("Invalid document path \"%1\": expected collection/id").arg(path));
    return DocumentReference(this, parts.at(0), parts.at(1), QString());
}

WriteBatch Database::batch() { return WriteBatch(this); }

QCoro::Task<QStringList> Database::listCollections()
{
    QStringList names;
    if (std::optional<Error> e = d->store.collections(&names)) return failed<QStringList>(*e);
    // An immediately invoked coroutine lambda returns the list as an already-completed task.
    return [](QStringList result) -> QCoro::Task<QStringList> { co_return result; }(std::move(names));
}

QCoro::Task<void> Database::emptyLog()
{
    // Runs the store's static `emptyLog` on a pool thread with the file name; the event loop keeps
    // running until the result arrives.
    auto work = QtConcurrent::run(&detail::DocumentStore::emptyLog, fileName());
    const QString error = co_await work;
    // A non-empty string from the worker is its failure message.
    if (!error.isEmpty()) throw Error(QStringLiteral("unavailable"), QStringLiteral("Cannot empty the log: ") + error);
}

// Stored on the engine and consumed by the first later commit that reaches SQLite. A commit that
// fails earlier, or has nothing to write, leaves it set.
void Database::failNextCommit(const QString &code) { d->failNextCommitCode = code; }

void Database::failQueryListeners(const QString &collection, const QString &code)
{
    d->failQueryListeners(collection, Error(code, QStringLiteral("The listener was stopped (injected)")));
}

// Passing the transaction makes the engine check its misuse flag and compare its read fingerprints
// before writing.
std::optional<Error> Database::commitTransaction(Transaction &tx) { return d->commit(tx.m_writes, &tx); }

} // namespace cloud
