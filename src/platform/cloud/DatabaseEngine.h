#pragma once

// Inside of cloud::Database: query evaluation, commits and listeners.

#include "cloud/Database.h"
#include "cloud/DocumentStore.h"
#include "facility/PendingWork.h"

#include <QSet>

#include <deque>

namespace cloud::detail {

Digest digestOf(const QByteArray &bytes);

struct DocData {
    QString id;
    bool exists = false;
    Digest digest; // of the stored form
    // Every field; nothing when `stored` is set (a query's sort fields
    // while it sorts).
    QVariantMap data;
    // The stored form, kept by listeners instead of the decoded fields: a
    // long history held whole costs its bytes, not a map per document.
    QByteArray stored;

    QVariantMap fields() const;
    // The value at a path; nothing when absent.
    std::optional<QVariant> value(const QStringList &path) const;
};

struct CompiledQuery {
    struct Condition {
        QStringList path;
        Op op = Op::Equal;
        QVariant value;     // normalised
        QVariantList values; // Op::In
    };
    struct Ordering {
        QStringList path;
        bool descending = false;
    };
    QString collection;
    QList<Condition> conditions;
    QList<Ordering> orderings; // explicit, then implicit for inequality fields
    bool idDescending = false;
    std::optional<qint64> limit;

    bool matches(const DocData &doc) const;
    // < 0 when a comes before b in the results.
    int compare(const DocData &a, const DocData &b) const;
};

class Engine {
public:
    explicit Engine(Database *q) : q(q) {}

    std::optional<Error> compile(const QuerySpec &spec, CompiledQuery *out) const;
    std::optional<Error> read(const QString &collection, const QString &id, DocPtr *out);
    // Answers from the readable documents; the unreadable ones are reported.
    // `held`: the documents keep their stored form (see DocData).
    std::optional<Error> run(const CompiledQuery &query, QList<DocPtr> *out, bool held = false);
    // Builds a slice of a missing index the query would use; true when none is missing.
    bool indexSlice(const CompiledQuery &query);
    // run() once the query's indexes are complete, building them a slice per turn of the loop.
    QCoro::Task<QuerySnapshot> get(CompiledQuery query);
    std::optional<Error> commit(const QList<Write> &writes, const Transaction *tx);

    ListenerRegistration listen(const DocumentReference &ref, DocumentReference::Listener listener);
    ListenerRegistration listen(const QuerySpec &spec, Query::Listener listener);
    void removeListener(quint64 id);
    void failQueryListeners(const QString &collection, const Error &error);

    DocumentSnapshot snapshot(const QString &collection, DocPtr doc) const;
    QuerySnapshot initialSnapshot(const QString &collection, const QList<DocPtr> &docs) const;

    static std::optional<Error> checkReference(const DocumentReference &ref, const Database *db);
    static QString newId();

    Database *q;
    DocumentStore store;
    std::optional<QString> failNextCommitCode;

private:
    // A slice of index building stays within a frame.
    static constexpr int kIndexSliceMs = 5;

    static void plan(const CompiledQuery &query, QList<DocumentStore::Term> *terms, std::optional<DocumentStore::Range> *range);
    void reportUnreadable(const QString &collection, const QStringList &ids);

    QSet<QString> m_unreadable;  // "collection/id", each reported once
    QSet<QString> m_unindexable; // "collection/field" whose index failed: scanned instead

    struct QueryListener {
        quint64 id = 0;
        CompiledQuery query;
        Query::Listener callback;
        bool started = false;
        bool active = true;
        PendingWork::Token firstSnapshot = PendingWork::begin("live query");
        QList<DocPtr> results;
    };
    struct DocListener {
        quint64 id = 0;
        QString collection;
        QString docId;
        DocumentReference::Listener callback;
        bool started = false;
        bool active = true;
        PendingWork::Token firstSnapshot = PendingWork::begin("live query");
        DocPtr current;
    };
    struct Changed {
        QString collection;
        DocPtr doc; // exists == false when deleted
    };

    void startQueryListener(quint64 id);
    void startDocListener(quint64 id);
    void notify(const QList<Changed> &changes);
    void updateQueryListener(const std::shared_ptr<QueryListener> &l, const QList<const Changed *> &changes);
    void failQueryListener(const std::shared_ptr<QueryListener> &l, const Error &error);
    void enqueue(std::function<void()> delivery);
    void drain();

    quint64 m_nextListenerId = 1;
    QHash<quint64, std::shared_ptr<QueryListener>> m_queryListeners;
    QHash<quint64, std::shared_ptr<DocListener>> m_docListeners;
    QHash<QString, QList<std::shared_ptr<QueryListener>>> m_queryListenersByCollection;
    QHash<QString, QList<std::shared_ptr<DocListener>>> m_docListenersByPath;
    std::deque<std::function<void()>> m_deliveries;
    bool m_delivering = false;
};

} // namespace cloud::detail
