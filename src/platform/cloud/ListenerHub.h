#pragma once

// The live listeners of a database: each hears its first answer on a later
// turn of the loop, then the changes every commit makes to what it sees.
// Deliveries go out one at a time, in order, even when a listener commits
// from inside its callback.

#include "cloud/Database.h"
#include "cloud/DocData.h"
#include "cloud/QueryCompiler.h"
#include "facility/PendingWork.h"

#include <QHash>

#include <deque>
#include <functional>
#include <memory>

namespace cloud::detail {

class ListenerHub {
public:
    // The answers the hub asks the engine for.
    class Source {
    public:
        virtual std::optional<Error> read(const QString &collection, const QString &id, DocPtr *out) = 0;
        // `held`: the documents keep their stored form (see DocData).
        virtual std::optional<Error> run(const CompiledQuery &query, QList<DocPtr> *out, bool held) = 0;
        // Builds a slice of a missing index the query would use; true when none is missing.
        virtual bool indexSlice(const CompiledQuery &query) = 0;

    protected:
        ~Source() = default;
    };

    struct Changed {
        QString collection;
        DocPtr doc; // exists == false when deleted
    };

    ListenerHub(Database *db, Source *source) : q(db), m_source(source) {}

    // A refused listener hears its error once, on a later turn of the loop.
    ListenerRegistration listen(const QString &collection, const QString &id, std::optional<Error> refused,
                                DocumentReference::Listener listener);
    ListenerRegistration listen(CompiledQuery query, std::optional<Error> refused, Query::Listener listener);
    ListenerRegistration listenChanges(CompiledQuery query, std::optional<Error> refused,
                                       Query::ChangeListener listener);
    void remove(quint64 id);
    // Every query listener of the collection hears the error and stops.
    void fail(const QString &collection, const Error &error);
    // The documents a commit changed.
    void notify(const QList<Changed> &changes);

    DocumentSnapshot snapshot(const QString &collection, DocPtr doc) const;
    QuerySnapshot initialSnapshot(const QString &collection, const QList<DocPtr> &docs) const;

private:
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

    // Keeps no answer: hears each commit's changes as the query sees them now.
    struct ChangeListener {
        quint64 id = 0;
        CompiledQuery query;
        Query::ChangeListener callback;
        bool active = true;
    };

    void startQueryListener(quint64 id);
    void startDocListener(quint64 id);
    void updateQueryListener(const std::shared_ptr<QueryListener> &l, const QList<const Changed *> &changes);
    void failQueryListener(const std::shared_ptr<QueryListener> &l, const Error &error);
    void enqueue(std::function<void()> delivery);
    void drain();

    Database *q;
    Source *m_source;
    quint64 m_nextListenerId = 1;
    QHash<quint64, std::shared_ptr<QueryListener>> m_queryListeners;
    QHash<quint64, std::shared_ptr<DocListener>> m_docListeners;
    QHash<QString, QList<std::shared_ptr<QueryListener>>> m_queryListenersByCollection;
    QHash<QString, QList<std::shared_ptr<DocListener>>> m_docListenersByPath;
    QHash<quint64, std::shared_ptr<ChangeListener>> m_changeListeners;
    QHash<QString, QList<std::shared_ptr<ChangeListener>>> m_changeListenersByCollection;
    std::deque<std::function<void()>> m_deliveries;
    bool m_delivering = false;
};

} // namespace cloud::detail
