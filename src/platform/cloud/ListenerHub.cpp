/*
 * Keeps the registry of document, query and change listeners and turns each commit's changed
 * documents into the callbacks they should hear. Every listener gets an id from one counter, is
 * indexed both by id and by collection or document path, and is switched off by remove(), which
 * clears `active` so that deliveries already queued for it are skipped. Callbacks are never called
 * directly: each is queued with enqueue() and run by drain(), which can be called at any depth but
 * delivers from only one level, in order. A query or document listener hears its first answer from
 * a queued start step, and commits reach it only after that step has set `started`.
 */
#include "cloud/ListenerHub.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace cloud::detail {

DocumentSnapshot ListenerHub::snapshot(const QString &collection, DocPtr doc) const
{
    return DocumentSnapshot(q, collection, std::move(doc));
}

// Every document becomes an Added change whose new index is its position, so a listener can build
// its list from the changes alone; for docs [A, B], A gets index 0 and B gets index 1.
QuerySnapshot ListenerHub::initialSnapshot(const QString &collection, const QList<DocPtr> &docs) const
{
    QuerySnapshot s;
    s.m_docs.reserve(docs.size());
    s.m_changes.reserve(docs.size());
    for (qsizetype i = 0; i < docs.size(); ++i) {
        s.m_docs.append(snapshot(collection, docs.at(i)));
        DocumentChange c;
        c.m_type = DocumentChange::Added;
        c.m_doc = s.m_docs.last();
        c.m_newIndex = int(i);
        s.m_changes.append(c);
    }
    return s;
}

// The listener is registered before anything else, so the returned registration can remove it even
// before its first delivery. A refused listener stays out of m_docListenersByPath, so no commit
// can reach it before it hears its error.
ListenerRegistration ListenerHub::listen(const QString &collection, const QString &id, std::optional<Error> refused,
                                        DocumentReference::Listener listener)
{
    auto l = std::make_shared<DocListener>();
    l->id = m_nextListenerId++;
    l->collection = collection;
    l->docId = id;
    l->callback = std::move(listener);
    m_docListeners.insert(l->id, l);
    if (refused) {
        const Error error = *refused;
        QMetaObject::invokeMethod(q, [this, l, error] {
            // A remove() made before this turn of the loop clears `active`, which silences the
            // error as well.
            if (!l->active) return;
            remove(l->id);
            enqueue([l, error] { l->callback(DocumentSnapshot(), error); });
            drain();
        }, Qt::QueuedConnection);
    } else {
        m_docListenersByPath[collection + QLatin1Char('/') + id].append(l);
        // The first read happens on a later turn, so the callback never runs inside the listen()
        // call.
        QMetaObject::invokeMethod(q, [this, id = l->id] { startDocListener(id); }, Qt::QueuedConnection);
    }
    return ListenerRegistration(q, l->id);
}

ListenerRegistration ListenerHub::listen(CompiledQuery query, std::optional<Error> refused, Query::Listener listener)
{
    auto l = std::make_shared<QueryListener>();
    l->id = m_nextListenerId++;
    l->query = std::move(query);
    l->callback = std::move(listener);
    m_queryListeners.insert(l->id, l);
    if (refused) {
        const Error error = *refused;
        QMetaObject::invokeMethod(q, [this, l, error] {
            if (!l->active) return;
            failQueryListener(l, error);
            drain();
        }, Qt::QueuedConnection);
    } else {
        m_queryListenersByCollection[l->query.collection].append(l);
        QMetaObject::invokeMethod(q, [this, id = l->id] { startQueryListener(id); }, Qt::QueuedConnection);
    }
    return ListenerRegistration(q, l->id);
}

// Unlike the other listeners this one has no start step and no first answer: it joins the
// collection index at once and hears the next commit that touches the collection.
ListenerRegistration ListenerHub::listenChanges(CompiledQuery query, std::optional<Error> refused,
                                               Query::ChangeListener listener)
{
    auto l = std::make_shared<ChangeListener>();
    l->id = m_nextListenerId++;
    l->query = std::move(query);
    l->callback = std::move(listener);
    m_changeListeners.insert(l->id, l);
    if (refused) {
        QMetaObject::invokeMethod(q, [this, l, error = *refused] {
            if (!l->active) return;
            remove(l->id);
            enqueue([l, error] { l->callback({}, error); });
            drain();
        }, Qt::QueuedConnection);
    } else {
        m_changeListenersByCollection[l->query.collection].append(l);
    }
    return ListenerRegistration(q, l->id);
}

// Listener ids come from one counter, so at most one of the three maps holds the id; an unknown or
// already removed id does nothing. Clearing `active` makes queued deliveries skip the listener,
// and empty buckets are erased so that the indexes hold only collections and paths that have
// listeners.
void ListenerHub::remove(quint64 id)
{
    if (auto l = m_changeListeners.take(id)) {
        l->active = false;
        auto it = m_changeListenersByCollection.find(l->query.collection);
        if (it != m_changeListenersByCollection.end()) {
            it->removeAll(l);
            if (it->isEmpty()) m_changeListenersByCollection.erase(it);
        }
    }
    if (auto l = m_queryListeners.take(id)) {
        l->active = false;
        l->firstSnapshot.end();
        auto it = m_queryListenersByCollection.find(l->query.collection);
        if (it != m_queryListenersByCollection.end()) {
            it->removeAll(l);
            if (it->isEmpty()) m_queryListenersByCollection.erase(it);
        }
    }
    if (auto l = m_docListeners.take(id)) {
        l->active = false;
        l->firstSnapshot.end();
        const QString path = l->collection + QLatin1Char('/') + l->docId;
        auto it = m_docListenersByPath.find(path);
        if (it != m_docListenersByPath.end()) {
            it->removeAll(l);
            if (it->isEmpty()) m_docListenersByPath.erase(it);
        }
    }
}

// The lists are copied first because failing a listener removes it from the very bucket being
// walked. Document listeners on the collection are left running. All errors are queued, then
// delivered by one drain.
void ListenerHub::fail(const QString &collection, const Error &error)
{
    const auto listeners = m_queryListenersByCollection.value(collection);
    for (const std::shared_ptr<QueryListener> &l : listeners)
        if (l->active) failQueryListener(l, error);
    const auto changeListeners = m_changeListenersByCollection.value(collection);
    for (const std::shared_ptr<ChangeListener> &l : changeListeners) {
        if (!l->active) continue;
        remove(l->id);
        enqueue([l, error] { l->callback({}, error); });
    }
    drain();
}

// Does not drain; each caller drains once it has queued everything else it has to say.
void ListenerHub::failQueryListener(const std::shared_ptr<QueryListener> &l, const Error &error)
{
    remove(l->id);
    enqueue([l, error] { l->callback(QuerySnapshot(), error); });
}

void ListenerHub::startQueryListener(quint64 id)
{
    const std::shared_ptr<QueryListener> l = m_queryListeners.value(id);
    if (!l || !l->active || l->started) return;
    // The index is built a slice per turn, so a large collection does not block the loop; the
    // listener keeps its place in the collection index meanwhile, and `started` stays false so
    // commits skip it.
    if (!m_source->indexSlice(l->query)) { // more of the index next time round the loop
        QTimer::singleShot(0, q, [this, id] { startQueryListener(id); });
        return;
    }
    QList<DocPtr> docs;
    if (std::optional<Error> e = m_source->run(l->query, &docs, true)) {
        failQueryListener(l, *e);
        drain();
        return;
    }
    // `results` holds the answer in query order, which updateQueryListener relies on for its
    // binary searches.
    l->started = true;
    l->results = docs;
    QuerySnapshot s = initialSnapshot(l->query.collection, docs);
    enqueue([l, s] {
        if (l->active) l->callback(s, std::nullopt);
    });
    drain();
    // The pending work ends only after the first snapshot has been delivered, so anything waiting
    // on it sees the callback's effects.
    l->firstSnapshot.end();
}

void ListenerHub::startDocListener(quint64 id)
{
    const std::shared_ptr<DocListener> l = m_docListeners.value(id);
    if (!l || !l->active || l->started) return;
    DocPtr doc;
    // A failed read removes the listener, so it hears the error once and nothing after it.
    if (std::optional<Error> e = m_source->read(l->collection, l->docId, &doc)) {
        const Error error = *e;
        remove(id);
        enqueue([l, error] { l->callback(DocumentSnapshot(), error); });
        drain();
        return;
    }
    l->started = true;
    l->current = doc;
    const DocumentSnapshot s = snapshot(l->collection, doc);
    enqueue([l, s] {
        if (l->active) l->callback(s, std::nullopt);
    });
    drain();
    l->firstSnapshot.end();
}

// Document listeners hear each change at once; query and change listeners get one batch per
// collection. The pointers in byCollection point into `changes` and live only for this call.
void ListenerHub::notify(const QList<Changed> &changes)
{
    QHash<QString, QList<const Changed *>> byCollection;
    for (const Changed &c : changes) {
        byCollection[c.collection].append(&c);
        const auto docs = m_docListenersByPath.value(c.collection + QLatin1Char('/') + c.doc->id);
        for (const std::shared_ptr<DocListener> &l : docs) {
            // A listener that has not started is skipped: its start step reads the document later
            // and already sees this commit.
            if (!l->active || !l->started) continue;
            l->current = c.doc;
            const DocumentSnapshot s = snapshot(c.collection, c.doc);
            enqueue([l, s] {
                if (l->active) l->callback(s, std::nullopt);
            });
        }
    }
    for (auto it = byCollection.cbegin(); it != byCollection.cend(); ++it) {
        const auto listeners = m_queryListenersByCollection.value(it.key());
        for (const std::shared_ptr<QueryListener> &l : listeners)
            if (l->active && l->started) updateQueryListener(l, it.value());
        const auto changeListeners = m_changeListenersByCollection.value(it.key());
        for (const std::shared_ptr<ChangeListener> &l : changeListeners) {
            if (!l->active) continue;
            QList<DocumentChange> list;
            list.reserve(it.value().size());
            for (const Changed *c : it.value()) {
                DocumentChange dc;
                // The type reports only whether the document matches the query now: a new match is
                // reported as Modified too, and deleted or non-matching documents as Removed.
                dc.m_type = c->doc->exists && l->query.matches(*c->doc) ? DocumentChange::Modified
                                                                        : DocumentChange::Removed;
                dc.m_doc = snapshot(it.key(), c->doc);
                list.append(dc);
            }
            enqueue([l, list] {
                if (l->active) l->callback(list, std::nullopt);
            });
        }
    }
    drain();
}

// Works out what one commit did to a query listener's held results and queues a snapshot with
// indexed changes; when the commit changed nothing the query sees, nothing is queued.
void ListenerHub::updateQueryListener(const std::shared_ptr<QueryListener> &l, const QList<const Changed *> &changes)
{
    const CompiledQuery &query = l->query;
    struct Change {
        DocumentChange::Type type;
        DocPtr before;
        DocPtr after;
    };
    QList<Change> list;
    QList<DocPtr> limited;
    // The held document of an id: a long result is searched through an index
    // made for a commit of many documents, not kept beside it.
    QHash<QString, DocPtr> index;
    // The limited case asks held() for every document of the new answer, so it always gets the
    // hash; otherwise the hash pays off only past 16 changes, and smaller commits scan the list.
    if (changes.size() > 16 || query.limit) {
        index.reserve(l->results.size());
        for (const DocPtr &d : std::as_const(l->results)) index.insert(d->id, d);
    }
    const auto held = [&](const QString &id) -> DocPtr {
        if (!index.isEmpty()) return index.value(id);
        const auto it = std::find_if(l->results.cbegin(), l->results.cend(), [&](const DocPtr &d) { return d->id == id; });
        return it == l->results.cend() ? DocPtr() : *it;
    };
    // Every change is compared with the held copy; a document kept in the results with an equal
    // digest counts as unchanged and gives no event.
    if (!query.limit) {
        for (const Changed *c : changes) {
            const DocPtr before = held(c->doc->id);
            const bool now = query.matches(*c->doc);
            if (before && !now) list.append({DocumentChange::Removed, before, {}});
            else if (!before && now) list.append({DocumentChange::Added, {}, c->doc});
            else if (before && now && before->digest != c->doc->digest) list.append({DocumentChange::Modified, before, c->doc});
        }
    } else {
        // A limited result may need documents the commit did not touch: ask again.
        const bool touched = std::any_of(changes.cbegin(), changes.cend(), [&](const Changed *c) {
            return held(c->doc->id) || query.matches(*c->doc);
        });
        // A commit that neither touched a held document nor added a match cannot change a limited
        // answer, so the query is not run again.
        if (!touched) return;
        if (std::optional<Error> e = m_source->run(query, &limited, true)) {
            failQueryListener(l, *e);
            return;
        }
        QHash<QString, DocPtr> after;
        for (const DocPtr &d : std::as_const(limited)) after.insert(d->id, d);
        // Held documents missing from the new answer are removals; new ones are additions, and
        // ones whose digest changed are modifications.
        for (const DocPtr &d : std::as_const(l->results))
            if (!after.contains(d->id)) list.append({DocumentChange::Removed, d, {}});
        for (const DocPtr &d : std::as_const(limited)) {
            const DocPtr before = held(d->id);
            if (!before) list.append({DocumentChange::Added, {}, d});
            else if (before->digest != d->digest) list.append({DocumentChange::Modified, before, d});
        }
    }
    if (list.isEmpty()) return;

    // Removals first, then additions, then modifications, each in query order;
    // every index is taken from the list as the earlier changes left it.
    const auto less = [&](const DocPtr &a, const DocPtr &b) { return query.compare(*a, *b) < 0; };
    // Sorting by type and then by query order makes the indices repeatable; each document is
    // placed by its new value, or by its old one if it was removed.
    std::sort(list.begin(), list.end(), [&](const Change &a, const Change &b) {
        const int ta = a.type == DocumentChange::Removed ? 0 : (a.type == DocumentChange::Added ? 1 : 2);
        const int tb = b.type == DocumentChange::Removed ? 0 : (b.type == DocumentChange::Added ? 1 : 2);
        if (ta != tb) return ta < tb;
        return less(a.after ? a.after : a.before, b.after ? b.after : b.before);
    });
    QList<DocPtr> docs = l->results;
    QuerySnapshot s;
    s.m_changes.reserve(list.size());
    for (const Change &c : std::as_const(list)) {
        DocumentChange dc;
        dc.m_type = c.type;
        if (c.before) {
            // The binary search uses the held value, which matches the order of `docs`; the linear
            // search by id covers the case where it does not find that document.
            auto pos = std::lower_bound(docs.begin(), docs.end(), c.before, less);
            if (pos == docs.end() || (*pos)->id != c.before->id)
                pos = std::find_if(docs.begin(), docs.end(), [&](const DocPtr &d) { return d->id == c.before->id; });
            // A change whose document is not in the list gets no event.
            if (pos == docs.end()) continue;
            dc.m_oldIndex = int(pos - docs.begin());
            docs.erase(pos);
        }
        if (c.after) {
            const auto pos = std::lower_bound(docs.begin(), docs.end(), c.after, less);
            // A modified document is first taken out and then put back at its new place. With docs
            // [A, B, C], removing B gives old index 1 and leaves [A, C]; adding D after C then
            // gives new index 2.
            dc.m_newIndex = int(pos - docs.begin());
            docs.insert(pos, c.after);
        }
        dc.m_doc = snapshot(query.collection, c.after ? c.after : c.before);
        s.m_changes.append(dc);
    }
    // A limited answer takes the query's new run as its state, so documents that entered because
    // others left are kept too.
    l->results = query.limit ? limited : docs;
    s.m_docs.reserve(l->results.size());
    for (const DocPtr &d : std::as_const(l->results)) s.m_docs.append(snapshot(query.collection, d));
    enqueue([l, s] {
        if (l->active) l->callback(s, std::nullopt);
    });
}

void ListenerHub::enqueue(std::function<void()> delivery) { m_deliveries.push_back(std::move(delivery)); }

// Runs queued deliveries in order until the queue is empty, including those that callbacks queue
// along the way.
void ListenerHub::drain()
{
    // A callback that commits or removes ends up here again; its deliveries wait in the queue
    // behind the current ones.
    if (m_delivering) return; // the outer drain delivers it, in order
    m_delivering = true;
    const QPointer<Database> alive(q);
    while (!m_deliveries.empty()) {
        std::function<void()> delivery = std::move(m_deliveries.front());
        m_deliveries.pop_front();
        // A throwing callback is logged and the queue carries on, so one listener cannot silence
        // the others.
        try {
            delivery();
        } catch (const std::exception &e) {
            qInfo("A database listener threw: %s", e.what());
        } catch (...) {
            qInfo("A database listener threw");
        }
        // Once the database is gone the loop stops without reading the queue again.
        if (!alive) return; // a listener closed the database
    }
    m_delivering = false;
}

} // namespace cloud::detail
