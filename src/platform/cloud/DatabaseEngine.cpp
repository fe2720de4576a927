/*
 * Implements the engine behind `Database`: single-document reads, queries, an off-thread read,
 * commits and listener registration. A query streams candidate rows from the store, decodes and
 * filters them, then sorts and applies the limit. Before answering, `get` indexes the queried
 * fields in time slices. A commit validates every write, applies the writes in order to an
 * in-memory copy of each touched document inside one SQLite transaction, stores only documents
 * whose bytes changed, and notifies the listener hub only after SQLite commits. The store, the
 * hub, the unreadable and unindexable sets and the injected-failure code are shared across these
 * paths.
 */
#include "cloud/DatabaseEngine.h"

#include "cloud/FieldTransforms.h"
#include "cloud/ValueCodec.h"
#include "facility/Clock.h"

#include <QLocale>
#include <QPointer>
#include <QRandomGenerator>

#include <qcoro/qcorotimer.h>

#include <algorithm>

namespace cloud::detail {

namespace {

Error invalid(const QString &message) { return Error(QStringLiteral("invalid-argument"), message); }

} // namespace

std::optional<Error> Engine::read(const QString &collection, const QString &id, DocPtr *out)
{
    // A `rowid` of 0 after `load` means no stored document.
    qint64 rowid = 0;
    QByteArray bytes;
    if (std::optional<Error> e = store.load(collection, id, &rowid, &bytes)) return e;
    auto doc = std::make_shared<DocData>();
    doc->id = id;
    doc->exists = rowid != 0;
    // The fingerprint is taken even for a missing document, so transactions can record that it was
    // absent.
    doc->digest = digestOf(bytes);
    // `out` is left untouched on every error.
    if (doc->exists && !decodeDocument(bytes, &doc->data)) {
        reportUnreadable(collection, {id});
        return Error(QStringLiteral("data-loss"), QStringLiteral("The stored document %1/%2 cannot be read").arg(collection, id));
    }
    *out = doc;
    return std::nullopt;
}

void Engine::reportUnreadable(const QString &collection, const QStringList &ids)
{
    // Each path is reported once per engine, whose lifetime is the open database's. Only new paths
    // are warned about and emitted, together in one signal.
    QStringList fresh;
    for (const QString &id : ids) {
        const QString path = collection + QLatin1Char('/') + id;
        if (m_unreadable.contains(path)) continue;
        m_unreadable.insert(path);
        qWarning("The stored document %s cannot be read; it is left out of every answer", qPrintable(path));
        fresh.append(path);
    }
    if (!fresh.isEmpty()) emit q->unreadableDocuments(fresh);
}

bool Engine::indexSlice(const CompiledQuery &query)
{
    // Returns true once every field the plan uses is indexed or given up on. Otherwise it spends
    // at most one slice of `kIndexSliceMs` on the first incomplete field and returns false, so
    // `get` yields and calls again.
    const QStringList fields = QueryCompiler::plan(query).fields();
    for (const QString &field : fields) {
        const QString key = query.collection + QLatin1Char('/') + field;
        if (m_unindexable.contains(key) || store.indexReady(query.collection, field)) continue;
        bool complete = false;
        if (std::optional<Error> e = store.indexSlice(query.collection, field, kIndexSliceMs, &complete)) {
            // The query still answers, from a scan.
            qWarning("Could not index %s: %s", qPrintable(key), qPrintable(e->message()));
            // Remembered per "collection/field", so later queries skip indexing it and scan
            // instead of retrying each time.
            m_unindexable.insert(key);
            continue;
        }
        if (!complete) return false;
    }
    return true;
}

// Takes the store as a parameter so the off-thread reader can use it too. Undecodable ids are only
// collected, never reported here, because this may run away from the database's thread.
std::optional<Error> Engine::matching(DocumentStore &store, const CompiledQuery &query, bool held,
                                     QList<std::shared_ptr<DocData>> *found, QStringList *unreadable)
{
    const QueryPlan plan = QueryCompiler::plan(query);
    // The row callback never returns an error, so any error comes from the store's `candidates`
    // walk itself.
    const auto row = [&](const QString &id, const QByteArray &bytes) -> std::optional<Error> {
        auto doc = std::make_shared<DocData>();
        doc->id = id;
        doc->exists = true;
        doc->digest = digestOf(bytes);
        if (!decodeDocument(bytes, &doc->data)) {
            unreadable->append(id);
        } else if (query.matches(*doc)) {
            // In held mode only the sort fields stay decoded, beside the stored bytes. Example: an
            // ordering on "a.b" copies only data.a.b into `sortFields`; the full document is
            // decoded again later from `stored`.
            if (held) {
                // Only the sort fields stay decoded, and only until the sort.
                QVariantMap sortFields;
                for (const CompiledQuery::Ordering &o : query.orderings)
                    if (const QVariant *v = valueAt(doc->data, o.path)) setValueAt(sortFields, o.path, *v);
                doc->data = std::move(sortFields);
                doc->stored = bytes;
            }
            found->append(std::move(doc));
        }
        return std::nullopt;
    };
    return store.candidates(query.collection, plan.terms, plan.range, row);
}

std::optional<Error> Engine::run(const CompiledQuery &query, QList<DocPtr> *out, bool held)
{
    out->clear();
    QStringList unreadable;
    QList<std::shared_ptr<DocData>> found;
    if (std::optional<Error> e = matching(store, query, held, &found, &unreadable)) return e;
    if (!unreadable.isEmpty()) reportUnreadable(query.collection, unreadable);
    // Sorting happens before the limit, so a limit of 2 keeps the first two documents in query
    // order, not the first two the store produced.
    std::sort(found.begin(), found.end(), [&](const auto &a, const auto &b) { return query.compare(*a, *b) < 0; });
    if (query.limit && found.size() > *query.limit) found.resize(*query.limit);
    out->reserve(found.size());
    for (std::shared_ptr<DocData> &doc : found) {
        // Held results drop their sort fields here, leaving only the stored bytes.
        if (held) doc->data = QVariantMap();
        out->append(std::move(doc));
    }
    return std::nullopt;
}

void Engine::readAside(CompiledQuery query, Query::AsideRow each, std::function<void()> finish,
                       std::function<void(const std::optional<Error> &)> done)
{
    // The read's snapshot is taken here, on this thread, between two commits.
    auto reader = std::make_shared<DocumentStore>();
    // The reader is opened and its read begun synchronously on the database's thread, so it sees
    // exactly the commits made before this call.
    QString why;
    std::optional<Error> refused;
    if (!reader->openForReading(store.fileName(), &why))
        refused = Error(QStringLiteral("unavailable"), QStringLiteral("Cannot read the database file %1: %2").arg(store.fileName(), why));
    else
        refused = reader->beginRead();
    if (refused) {
        // Queued on `q`, so `done` runs after `readAside` returns and is dropped if the database
        // is destroyed first.
        QMetaObject::invokeMethod(q, [done, e = *refused] { done(e); }, Qt::QueuedConnection);
        return;
    }
    // Shared because the token moves from the worker lambda into the queued completion and must
    // end on the database's thread.
    auto pending = std::make_shared<PendingWork::Token>(PendingWork::begin("database read"));
    m_aside.start([this, reader, query = std::move(query), each = std::move(each), finish = std::move(finish),
                   done = std::move(done), pending]() mutable {
        QStringList unreadable;
        QList<std::shared_ptr<DocData>> found;
        // Held as their stored bytes until each is handed on: a whole history
        // decoded at once would hold several times their size.
        std::optional<Error> error = matching(*reader, query, true, &found, &unreadable);
        // The read transaction ends as soon as the matching rows are gathered, before sorting and
        // before any `each` callback runs.
        reader->rollback(); // ends the read
        if (!error) {
            std::sort(found.begin(), found.end(), [&](const auto &a, const auto &b) { return query.compare(*a, *b) < 0; });
            if (query.limit && found.size() > *query.limit) found.resize(*query.limit);
            for (std::shared_ptr<DocData> &doc : found) {
                QVariantMap data;
                // The result is not checked because these same bytes already decoded during the
                // match.
                decodeDocument(doc->stored, &data); // read once already by the match
                each(doc->id, data);
                // Releasing each document once handed on lets memory fall as the loop proceeds.
                doc.reset();
            }
            found.clear();
            // `finish` runs only when the read succeeded; `done` always runs, carrying the error
            // if any.
            if (finish) finish();
        }
        // The token and `done` end on the database's thread (or go with its queue).
        QMetaObject::invokeMethod(q, [this, collection = query.collection, unreadable, error, done = std::move(done),
                                      pending = std::move(pending)] {
            pending->end();
            if (!unreadable.isEmpty()) reportUnreadable(collection, unreadable);
            done(error);
        }, Qt::QueuedConnection);
    });
}

QCoro::Task<QuerySnapshot> Engine::get(CompiledQuery query)
{
    // The coroutine outlives its caller across suspensions. `alive` detects a destroyed database
    // before `self`, owned by that database, is touched again.
    const QPointer<Database> alive(q);
    Engine *self = this;
    const PendingWork::Token pending = PendingWork::begin("database read");
    while (!self->indexSlice(query)) {
        // A zero-length sleep yields one turn of the event loop between index slices.
        auto frame = QCoro::sleepFor(std::chrono::milliseconds(0)); // let the loop draw a frame
        co_await frame;
        if (!alive) throw Error(QStringLiteral("unavailable"), QStringLiteral("The database is closed"));
    }
    QList<DocPtr> docs;
    if (std::optional<Error> e = self->run(query, &docs)) throw *e;
    // The hub builds the snapshot, so an answer from `get` takes the same form as a listener's
    // first snapshot.
    co_return self->m_hub.initialSnapshot(query.collection, docs);
}

std::optional<Error> Engine::checkReference(const DocumentReference &ref, const Database *db)
{
    // Checks run in this order: malformed path, default-constructed reference, closed database,
    // then the other-database case when `db` is given.
    if (!ref.m_error.isEmpty()) return invalid(ref.m_error);
    if (ref.m_collection.isEmpty()) return invalid(QStringLiteral("Empty document reference"));
    if (!ref.m_db) return Error(QStringLiteral("unavailable"), QStringLiteral("The database is closed"));
    if (db && ref.m_db != db) return invalid(QStringLiteral("The document %1 belongs to another database").arg(ref.path()));
    return std::nullopt;
}

std::optional<Error> Engine::commit(const QList<Write> &writes, const Transaction *tx)
{
    // A transaction that read after writing fails here before anything touches the store.
    if (tx && !tx->m_error.isEmpty()) return invalid(tx->m_error);
    struct Prepared {
        QString collection;
        QString id;
        FieldTransforms edits;
    };
    QList<Prepared> prepared;
    prepared.reserve(writes.size());
    // Every write is validated and prepared before the SQLite transaction begins, so a bad write
    // fails without opening one.
    for (const Write &w : writes) {
        if (std::optional<Error> e = checkReference(w.ref, q)) return e;
        Prepared p{w.ref.m_collection, w.ref.m_id, {}};
        if (std::optional<Error> e = FieldTransforms::prepare(w.kind, w.data, &p.edits)) return e;
        prepared.append(std::move(p));
    }
    // No writes and no reads means success with no SQLite work. A read-only transaction still
    // proceeds, so its reads are verified.
    if (prepared.isEmpty() && (!tx || tx->m_reads.isEmpty())) return std::nullopt;

    if (std::optional<Error> e = store.begin()) return e;
    // Every failure after `begin` rolls back, leaving the stored data and listeners untouched.
    const auto fail = [&](const Error &e) -> std::optional<Error> {
        store.rollback();
        return e;
    };

    if (tx) {
        for (auto it = tx->m_reads.cbegin(); it != tx->m_reads.cend(); ++it) {
            // Collection names never contain a slash, so the first slash separates collection from
            // id.
            const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
            qint64 rowid = 0;
            QByteArray bytes;
            if (std::optional<Error> e = store.load(it.key().left(slash), it.key().mid(slash + 1), &rowid, &bytes)) return fail(*e);
            // Any read document whose bytes now differ fails with "aborted", the one code
            // `runTransactionImpl` retries.
            if (digestOf(bytes) != it.value())
                return fail(Error(QStringLiteral("aborted"),
                                  QStringLiteral("The document %1 changed during the transaction").arg(it.key())));
        }
    }

    // One entry per distinct document. `original` keeps the stored bytes so unchanged results can
    // be skipped, and `decoded` marks `data` as current.
    struct Entry {
        QString collection;
        QString id;
        qint64 rowid = 0;
        QByteArray original;
        bool decoded = false;
        bool exists = false;
        QVariantMap data;
    };
    QList<Entry> entries;
    QHash<QString, qsizetype> entryIndex;
    std::optional<Timestamp> now;

    for (const Prepared &p : std::as_const(prepared)) {
        const QString path = p.collection + QLatin1Char('/') + p.id;
        // Example: a batch with set(a/1) then update(a/1) reuses one entry. The update sees
        // `exists` set by the Set, so it succeeds even when a/1 was missing from the store.
        qsizetype i = entryIndex.value(path, -1);
        if (i < 0) {
            Entry e;
            e.collection = p.collection;
            e.id = p.id;
            if (std::optional<Error> err = store.load(p.collection, p.id, &e.rowid, &e.original)) return fail(*err);
            e.exists = e.rowid != 0;
            i = entries.size();
            entries.append(e);
            entryIndex.insert(path, i);
        }
        Entry &e = entries[i];
        const Write::Kind kind = p.edits.kind();
        // Only Merge and Update build on the existing fields, so only they decode stored bytes,
        // and only once per document.
        if ((kind == Write::Merge || kind == Write::Update) && !e.decoded) {
            if (e.exists && !decodeDocument(e.original, &e.data))
                return fail(Error(QStringLiteral("data-loss"), QStringLiteral("The stored document %1 cannot be read").arg(path)));
            e.decoded = true;
        }
        switch (kind) {
        case Write::Set:
            e.data = p.edits.base();
            break;
        case Write::Merge:
            // A merge into a missing document, including one deleted earlier in this commit,
            // starts from no fields.
            if (!e.exists) e.data.clear();
            break;
        case Write::Update:
            if (!e.exists)
                return fail(Error(QStringLiteral("not-found"), QStringLiteral("NOT_FOUND: No document to update: %1").arg(path)));
            break;
        case Write::Delete:
            e.data.clear();
            e.exists = false;
            e.decoded = true;
            // Skips the edits and leaves the document marked as absent for the write loop.
            continue;
        }
        // The clock is read at most once per commit and only when some write has transforms, so
        // all of a commit's server timestamps are equal.
        if (!now && p.edits.hasTransforms()) now = Timestamp::fromMillis(Clock::nowMs());
        p.edits.applyTo(e.data, now.value_or(Timestamp()));
        e.exists = true;
        e.decoded = true;
    }

    QList<ListenerHub::Changed> changes;
    for (const Entry &e : std::as_const(entries)) {
        auto doc = std::make_shared<DocData>();
        doc->id = e.id;
        doc->exists = e.exists;
        QByteArray bytes;
        if (e.exists) {
            const QString path = e.collection + QLatin1Char('/') + e.id;
            // Depth and size are checked on each document's final state after all writes, not on
            // each write.
            if (documentDepth(e.data) > kMaxDepth)
                return fail(invalid(QStringLiteral("Document '%1' cannot be written because it nests values more than %2 levels deep")
                                        .arg(path)
                                        .arg(kMaxDepth)));
            if (const qint64 size = documentSize(e.collection, e.id, e.data); size > kMaxDocumentSize) {
                // English digit grouping gives sizes such as "1,048,577" whatever the system
                // locale.
                const QLocale c(QLocale::English);
                return fail(invalid(QStringLiteral("Document '%1' cannot be written because its size (%2 bytes) exceeds the "
                                                   "maximum allowed size of %3 bytes.")
                                        .arg(path, c.toString(size), c.toString(kMaxDocumentSize))));
            }
            doc->data = e.data;
            bytes = encodeDocument(e.data);
        }
        // Equal bytes mean no store write and no notification. Example: deleting a document that
        // never existed gives empty bytes against empty `original`.
        if (bytes == e.original) continue; // unchanged
        doc->digest = digestOf(bytes);
        std::optional<Error> err;
        // A document marked absent is removed by rowid; an existing row is replaced; a new
        // document is inserted.
        if (!e.exists) err = store.remove(e.rowid);
        else if (e.rowid) err = store.replace(e.rowid, e.collection, bytes, doc->data);
        else err = store.insert(e.collection, e.id, bytes, doc->data);
        if (err) return fail(*err);
        changes.append({e.collection, doc});
    }

    // Injected after the writes reached SQLite and before commit. The code is cleared first, so
    // exactly one commit fails.
    if (failNextCommitCode) {
        const QString code = *failNextCommitCode;
        failNextCommitCode.reset();
        return fail(Error(code, QStringLiteral("Could not save: disk I/O error (injected)")));
    }
    if (std::optional<Error> e = store.commit()) return e;
    // Listeners hear only changes that SQLite committed.
    m_hub.notify(changes);
    return std::nullopt;
}

QString Engine::newId()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString id(20, Qt::Uninitialized);
    QRandomGenerator *random = QRandomGenerator::global();
    // Each of the 20 characters is drawn uniformly from the 62 letters and digits.
    for (int i = 0; i < 20; ++i) id[i] = QLatin1Char(alphabet[random->bounded(62)]);
    return id;
}

ListenerRegistration Engine::listen(const DocumentReference &ref, DocumentReference::Listener listener)
{
    // A bad reference is not refused here; the hub receives the error and delivers it to the
    // listener.
    return m_hub.listen(ref.m_collection, ref.m_id, checkReference(ref, q), std::move(listener));
}

ListenerRegistration Engine::listenChanges(const QuerySpec &spec, Query::ChangeListener listener)
{
    CompiledQuery query;
    // A compile error is likewise passed to the hub for delivery rather than returned.
    std::optional<Error> refused = compile(spec, &query);
    return m_hub.listenChanges(std::move(query), std::move(refused), std::move(listener));
}

ListenerRegistration Engine::listen(const QuerySpec &spec, Query::Listener listener)
{
    CompiledQuery query;
    std::optional<Error> refused = compile(spec, &query);
    return m_hub.listen(std::move(query), std::move(refused), std::move(listener));
}

} // namespace cloud::detail
