#pragma once

// Inside of cloud::Database: reads, query runs and commits against the store,
// with the query compiler, the field transforms and the listener hub each
// doing its own part.

#include "cloud/Database.h"
#include "cloud/DocData.h"
#include "cloud/DocumentStore.h"
#include "cloud/ListenerHub.h"
#include "cloud/QueryCompiler.h"

#include <QSet>
#include <QThreadPool>

namespace cloud::detail {

class Engine final : public ListenerHub::Source {
public:
    explicit Engine(Database *q) : q(q), m_hub(q, this) {}

    std::optional<Error> compile(const QuerySpec &spec, CompiledQuery *out) const
    {
        return QueryCompiler::compile(spec, out);
    }
    std::optional<Error> read(const QString &collection, const QString &id, DocPtr *out) override;
    // Answers from the readable documents; the unreadable ones are reported.
    std::optional<Error> run(const CompiledQuery &query, QList<DocPtr> *out, bool held = false) override;
    bool indexSlice(const CompiledQuery &query) override;
    // run() once the query's indexes are complete, building them a slice per turn of the loop.
    QCoro::Task<QuerySnapshot> get(CompiledQuery query);
    std::optional<Error> commit(const QList<Write> &writes, const Transaction *tx);

    ListenerRegistration listen(const DocumentReference &ref, DocumentReference::Listener listener);
    ListenerRegistration listen(const QuerySpec &spec, Query::Listener listener);
    ListenerRegistration listenChanges(const QuerySpec &spec, Query::ChangeListener listener);
    void readAside(CompiledQuery query, Query::AsideRow each, std::function<void()> finish,
                   std::function<void(const std::optional<Error> &)> done);
    void removeListener(quint64 id) { m_hub.remove(id); }
    void failQueryListeners(const QString &collection, const Error &error) { m_hub.fail(collection, error); }

    DocumentSnapshot snapshot(const QString &collection, DocPtr doc) const
    {
        return m_hub.snapshot(collection, std::move(doc));
    }

    static std::optional<Error> checkReference(const DocumentReference &ref, const Database *db);
    static QString newId();

    Database *q;
    DocumentStore store;
    std::optional<QString> failNextCommitCode;

private:
    // A slice of index building stays within a frame.
    static constexpr int kIndexSliceMs = 5;

    void reportUnreadable(const QString &collection, const QStringList &ids);
    // The readable documents among the candidates that match, unsorted; with
    // `held`, each keeps only its stored form and its sort fields.
    static std::optional<Error> matching(DocumentStore &store, const CompiledQuery &query, bool held,
                                         QList<std::shared_ptr<DocData>> *found, QStringList *unreadable);

    ListenerHub m_hub;
    QSet<QString> m_unreadable;  // "collection/id", each reported once
    QSet<QString> m_unindexable; // "collection/field" whose index failed: scanned instead
    // Last, so it is the first to go: closing waits for the reads aside.
    QThreadPool m_aside;
};

} // namespace cloud::detail
