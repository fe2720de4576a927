#include "cloud/DatabaseEngine.h"

#include "cloud/ValueCodec.h"
#include "facility/Clock.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRandomGenerator>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <limits>

namespace cloud::detail {

namespace {

Error invalid(const QString &message) { return Error(QStringLiteral("invalid-argument"), message); }

bool isInequality(Op op)
{
    return op == Op::NotEqual || op == Op::LessThan || op == Op::LessThanOrEqual || op == Op::GreaterThan
        || op == Op::GreaterThanOrEqual;
}

bool isRange(Op op) { return isInequality(op) && op != Op::NotEqual; }

bool asMap(const QVariant &v, QVariantMap *out)
{
    if (v.metaType().id() == QMetaType::QVariantMap) {
        *out = v.toMap();
        return true;
    }
    if (v.metaType().id() == QMetaType::QVariantHash) {
        out->clear();
        const QVariantHash hash = v.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) out->insert(it.key(), it.value());
        return true;
    }
    return false;
}

// ----- preparing writes -----

struct Transform {
    QStringList path;
    FieldValue value;
};

struct Prepared {
    Write::Kind kind = Write::Set;
    QString collection;
    QString id;
    QVariantMap base;                      // Set: the new document before transforms
    QList<QPair<QStringList, QVariant>> sets; // Merge, Update
    QList<QStringList> deletes;            // Merge, Update
    QList<Transform> transforms;
};

QString joined(const QStringList &path) { return path.join(QLatin1Char('.')); }

bool prepareFieldValue(const QVariant &v, const QStringList &path, FieldValue *out, QString *error)
{
    const FieldValue fv = v.value<FieldValue>();
    const QString where = joined(path);
    switch (fv.kind) {
    case FieldValue::Kind::ServerTimestamp:
    case FieldValue::Kind::Delete:
        *out = fv;
        return true;
    case FieldValue::Kind::ArrayUnion:
    case FieldValue::Kind::ArrayRemove: {
        *out = fv;
        out->elements.clear();
        for (const QVariant &e : fv.elements) {
            QVariant n;
            if (!normaliseValue(e, &n, error, where)) return false;
            out->elements.append(n);
        }
        return true;
    }
    case FieldValue::Kind::Increment: {
        QVariant n;
        if (!normaliseValue(fv.operand, &n, error, where) || rankOf(n) != Rank::Number) {
            *error = QStringLiteral("increment() needs a number at field \"%1\"").arg(where);
            return false;
        }
        *out = fv;
        out->operand = n;
        return true;
    }
    case FieldValue::Kind::Invalid:
        break;
    }
    *error = QStringLiteral("Unknown field value at field \"%1\"").arg(where);
    return false;
}

// A map value with its sentinels taken out into `transforms`; deleteField() is refused.
bool stripMap(const QVariantMap &in, const QStringList &prefix, QVariantMap *out, QList<Transform> *transforms,
              QString *error)
{
    out->clear();
    for (auto it = in.cbegin(); it != in.cend(); ++it) {
        const QStringList path = prefix + QStringList{it.key()};
        if (it.key().isEmpty()) {
            *error = QStringLiteral("Empty field name in \"%1\"").arg(joined(prefix));
            return false;
        }
        QVariantMap sub;
        if (isFieldValue(it.value())) {
            FieldValue fv;
            if (!prepareFieldValue(it.value(), path, &fv, error)) return false;
            if (fv.kind == FieldValue::Kind::Delete) {
                *error = QStringLiteral("deleteField() can only be used by update() or by set() with merge, at field \"%1\"")
                             .arg(joined(path));
                return false;
            }
            transforms->append({path, fv});
        } else if (asMap(it.value(), &sub)) {
            QVariantMap stripped;
            if (!stripMap(sub, path, &stripped, transforms, error)) return false;
            out->insert(it.key(), stripped);
        } else {
            QVariant n;
            if (!normaliseValue(it.value(), &n, error, joined(path))) return false;
            out->insert(it.key(), n);
        }
    }
    return true;
}

bool prepareMerge(const QVariantMap &in, const QStringList &prefix, Prepared *p, QString *error)
{
    for (auto it = in.cbegin(); it != in.cend(); ++it) {
        const QStringList path = prefix + QStringList{it.key()};
        if (it.key().isEmpty()) {
            *error = QStringLiteral("Empty field name in \"%1\"").arg(joined(prefix));
            return false;
        }
        QVariantMap sub;
        if (isFieldValue(it.value())) {
            FieldValue fv;
            if (!prepareFieldValue(it.value(), path, &fv, error)) return false;
            if (fv.kind == FieldValue::Kind::Delete) p->deletes.append(path);
            else p->transforms.append({path, fv});
        } else if (asMap(it.value(), &sub) && !sub.isEmpty()) {
            if (!prepareMerge(sub, path, p, error)) return false;
        } else {
            QVariant n;
            if (!normaliseValue(it.value(), &n, error, joined(path))) return false;
            p->sets.append({path, n});
        }
    }
    return true;
}

bool prepareUpdate(const QVariantMap &in, Prepared *p, QString *error)
{
    QList<QStringList> paths;
    for (auto it = in.cbegin(); it != in.cend(); ++it) {
        QStringList path;
        if (!splitFieldPath(it.key(), &path)) {
            *error = QStringLiteral("Invalid field path \"%1\"").arg(it.key());
            return false;
        }
        paths.append(path);
        QVariantMap sub;
        if (isFieldValue(it.value())) {
            FieldValue fv;
            if (!prepareFieldValue(it.value(), path, &fv, error)) return false;
            if (fv.kind == FieldValue::Kind::Delete) p->deletes.append(path);
            else p->transforms.append({path, fv});
        } else if (asMap(it.value(), &sub)) {
            QVariantMap stripped;
            if (!stripMap(sub, path, &stripped, &p->transforms, error)) return false;
            p->sets.append({path, stripped});
        } else {
            QVariant n;
            if (!normaliseValue(it.value(), &n, error, it.key())) return false;
            p->sets.append({path, n});
        }
    }
    // "a" and "a.b" in one update would contradict each other.
    std::sort(paths.begin(), paths.end());
    for (qsizetype i = 0; i + 1 < paths.size(); ++i) {
        const QStringList &a = paths.at(i), &b = paths.at(i + 1);
        if (a.size() < b.size() && b.mid(0, a.size()) == a) {
            *error = QStringLiteral("Field path \"%1\" conflicts with \"%2\"").arg(joined(a), joined(b));
            return false;
        }
    }
    return true;
}

qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

void applyTransform(QVariantMap &doc, const Transform &t, const Timestamp &now)
{
    const QVariant *current = valueAt(doc, t.path);
    switch (t.value.kind) {
    case FieldValue::Kind::ServerTimestamp:
        setValueAt(doc, t.path, QVariant::fromValue(now));
        return;
    case FieldValue::Kind::Increment: {
        const QVariant &by = t.value.operand;
        QVariant result = by;
        if (current && rankOf(*current) == Rank::Number) {
            const bool bothInt = current->metaType().id() == QMetaType::LongLong && by.metaType().id() == QMetaType::LongLong;
            result = bothInt ? QVariant::fromValue<qint64>(saturatingAdd(current->toLongLong(), by.toLongLong()))
                             : QVariant(current->toDouble() + by.toDouble());
        }
        setValueAt(doc, t.path, result);
        return;
    }
    case FieldValue::Kind::ArrayUnion:
    case FieldValue::Kind::ArrayRemove: {
        QVariantList list = current && current->metaType().id() == QMetaType::QVariantList ? current->toList() : QVariantList();
        const auto contains = [](const QVariantList &l, const QVariant &v) {
            return std::any_of(l.cbegin(), l.cend(), [&](const QVariant &e) { return valuesEqual(e, v); });
        };
        if (t.value.kind == FieldValue::Kind::ArrayUnion) {
            for (const QVariant &e : t.value.elements)
                if (!contains(list, e)) list.append(e);
        } else {
            list.removeIf([&](const QVariant &e) { return contains(t.value.elements, e); });
        }
        setValueAt(doc, t.path, list);
        return;
    }
    case FieldValue::Kind::Delete:
    case FieldValue::Kind::Invalid:
        return;
    }
}

std::optional<Error> prepare(const Write &w, Prepared *p)
{
    p->kind = w.kind;
    QString error;
    bool ok = true;
    switch (w.kind) {
    case Write::Set: ok = stripMap(w.data, {}, &p->base, &p->transforms, &error); break;
    case Write::Merge: ok = prepareMerge(w.data, {}, p, &error); break;
    case Write::Update: ok = prepareUpdate(w.data, p, &error); break;
    case Write::Delete: break;
    }
    if (!ok) return invalid(error);
    return std::nullopt;
}

} // namespace

// ----- queries -----

Digest digestOf(const QByteArray &bytes)
{
    // Two differently seeded hashes and the length: a collision between two
    // versions of one document is out of reach.
    return {quint64(qHashBits(bytes.constData(), size_t(bytes.size()), size_t(0x9e3779b97f4a7c15ULL))),
            quint64(qHashBits(bytes.constData(), size_t(bytes.size()), size_t(0xc2b2ae3d27d4eb4fULL))), bytes.size()};
}

QVariantMap DocData::fields() const
{
    if (stored.isEmpty()) return data;
    QVariantMap out;
    decodeDocument(stored, &out); // read once already: it decodes
    return out;
}

std::optional<QVariant> DocData::value(const QStringList &path) const
{
    if (stored.isEmpty() || !data.isEmpty()) {
        const QVariant *v = valueAt(data, path);
        return v ? std::optional<QVariant>(*v) : std::nullopt;
    }
    QVariant top;
    if (path.isEmpty() || decodeTopLevelField(stored, path.first(), &top) != 1) return std::nullopt;
    if (path.size() == 1) return top;
    if (top.metaType().id() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant *v = valueAt(*static_cast<const QVariantMap *>(top.constData()), path.mid(1));
    return v ? std::optional<QVariant>(*v) : std::nullopt;
}

bool CompiledQuery::matches(const DocData &doc) const
{
    if (!doc.exists) return false;
    for (const Condition &c : conditions) {
        const QVariant *v = valueAt(doc.data, c.path);
        if (!v) return false;
        switch (c.op) {
        case Op::Equal:
            if (compareValues(*v, c.value) != 0) return false;
            break;
        case Op::NotEqual:
            if (compareValues(*v, c.value) == 0) return false;
            break;
        case Op::LessThan:
        case Op::LessThanOrEqual:
        case Op::GreaterThan:
        case Op::GreaterThanOrEqual: {
            if (rankOf(*v) != rankOf(c.value) || isNaN(*v)) return false;
            const int r = compareValues(*v, c.value);
            const bool ok = c.op == Op::LessThan ? r < 0
                : c.op == Op::LessThanOrEqual    ? r <= 0
                : c.op == Op::GreaterThan        ? r > 0
                                                 : r >= 0;
            if (!ok) return false;
            break;
        }
        case Op::In:
            if (std::none_of(c.values.cbegin(), c.values.cend(), [&](const QVariant &e) { return valuesEqual(*v, e); }))
                return false;
            break;
        case Op::ArrayContains: {
            if (v->metaType().id() != QMetaType::QVariantList) return false;
            const QVariantList &list = *static_cast<const QVariantList *>(v->constData());
            if (std::none_of(list.cbegin(), list.cend(), [&](const QVariant &e) { return valuesEqual(e, c.value); }))
                return false;
            break;
        }
        }
    }
    for (const Ordering &o : orderings)
        if (!valueAt(doc.data, o.path)) return false;
    return true;
}

int CompiledQuery::compare(const DocData &a, const DocData &b) const
{
    for (const Ordering &o : orderings) {
        const std::optional<QVariant> va = a.value(o.path), vb = b.value(o.path);
        int c = (va && vb) ? compareValues(*va, *vb) : (va ? 1 : (vb ? -1 : 0));
        if (c != 0) return o.descending ? -c : c;
    }
    const int c = compareText(a.id, b.id);
    return idDescending ? -c : c;
}

std::optional<Error> Engine::compile(const QuerySpec &spec, CompiledQuery *out) const
{
    if (!spec.error.isEmpty()) return invalid(spec.error);
    out->collection = spec.collection;
    QStringList inequalityFields;
    for (const Filter &f : spec.filters) {
        CompiledQuery::Condition c;
        c.op = f.op;
        if (!splitFieldPath(f.field, &c.path)) return invalid(QStringLiteral("Invalid field path \"%1\" in a query").arg(f.field));
        QString error;
        switch (f.op) {
        case Op::Equal:
        case Op::NotEqual:
        case Op::ArrayContains:
            if (!normaliseValue(f.value, &c.value, &error, f.field)) return invalid(error);
            break;
        case Op::LessThan:
        case Op::LessThanOrEqual:
        case Op::GreaterThan:
        case Op::GreaterThanOrEqual:
            if (!normaliseValue(f.value, &c.value, &error, f.field)) return invalid(error);
            if (rankOf(c.value) == Rank::Null || isNaN(c.value))
                return invalid(QStringLiteral("Only == and != can compare field \"%1\" with null or NaN").arg(f.field));
            break;
        case Op::In: {
            QVariant list;
            if (!normaliseValue(f.value, &list, &error, f.field)) return invalid(error);
            if (list.metaType().id() != QMetaType::QVariantList || list.toList().isEmpty())
                return invalid(QStringLiteral("\"in\" needs a non-empty list for field \"%1\"").arg(f.field));
            c.values = list.toList();
            break;
        }
        default:
            return invalid(QStringLiteral("Unsupported query operator %1 for field \"%2\"").arg(int(f.op)).arg(f.field));
        }
        if (isInequality(f.op) && !inequalityFields.contains(f.field)) inequalityFields.append(f.field);
        out->conditions.append(c);
    }
    QStringList ordered;
    for (const Order &o : spec.orders) {
        CompiledQuery::Ordering ordering{{}, o.descending};
        if (!splitFieldPath(o.field, &ordering.path)) return invalid(QStringLiteral("Invalid field path \"%1\" in orderBy").arg(o.field));
        out->orderings.append(ordering);
        ordered.append(o.field);
    }
    // Like the service: inequality fields sort after the explicit orders, and the
    // document id breaks ties, all in the direction of the last explicit order.
    const bool lastDescending = spec.orders.isEmpty() ? false : spec.orders.last().descending;
    std::sort(inequalityFields.begin(), inequalityFields.end());
    for (const QString &field : std::as_const(inequalityFields)) {
        if (ordered.contains(field)) continue;
        CompiledQuery::Ordering ordering{{}, lastDescending};
        splitFieldPath(field, &ordering.path);
        out->orderings.append(ordering);
    }
    out->idDescending = lastDescending;
    if (spec.limit && *spec.limit <= 0) return invalid(QStringLiteral("The limit of a query must be positive"));
    out->limit = spec.limit;
    return std::nullopt;
}

std::optional<Error> Engine::read(const QString &collection, const QString &id, DocPtr *out)
{
    qint64 rowid = 0;
    QByteArray bytes;
    if (std::optional<Error> e = store.load(collection, id, &rowid, &bytes)) return e;
    auto doc = std::make_shared<DocData>();
    doc->id = id;
    doc->exists = rowid != 0;
    doc->digest = digestOf(bytes);
    if (doc->exists && !decodeDocument(bytes, &doc->data)) {
        reportUnreadable(collection, {id});
        return Error(QStringLiteral("data-loss"), QStringLiteral("The stored document %1/%2 cannot be read").arg(collection, id));
    }
    *out = doc;
    return std::nullopt;
}

void Engine::reportUnreadable(const QString &collection, const QStringList &ids)
{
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

// Candidates come from the index through the equality-like conditions on
// top-level fields and one range condition, all of them holding; else the
// whole collection. Every condition is then checked on the document.
void Engine::plan(const CompiledQuery &query, QList<DocumentStore::Term> *terms, std::optional<DocumentStore::Range> *range)
{
    for (const CompiledQuery::Condition &c : query.conditions) {
        if (c.path.size() != 1) continue;
        if (c.op == Op::Equal && DocumentStore::indexable(c.value)) {
            terms->append({c.path.first(), false, {c.value}});
        } else if (c.op == Op::ArrayContains && DocumentStore::indexable(c.value)) {
            terms->append({c.path.first(), true, {c.value}});
        } else if (c.op == Op::In && std::all_of(c.values.cbegin(), c.values.cend(), DocumentStore::indexable)) {
            terms->append({c.path.first(), false, c.values});
        } else if (isRange(c.op) && !*range && DocumentStore::indexable(c.value)) {
            static const char *const ops[] = {"", "", "<", "<=", ">", ">="};
            *range = DocumentStore::Range{c.path.first(), QString::fromLatin1(ops[int(c.op)]), c.value};
        }
    }
}

bool Engine::indexSlice(const CompiledQuery &query)
{
    QList<DocumentStore::Term> terms;
    std::optional<DocumentStore::Range> range;
    plan(query, &terms, &range);
    QStringList fields;
    for (const DocumentStore::Term &t : std::as_const(terms)) fields.append(t.field);
    if (range) fields.append(range->field);
    for (const QString &field : std::as_const(fields)) {
        const QString key = query.collection + QLatin1Char('/') + field;
        if (m_unindexable.contains(key) || store.indexReady(query.collection, field)) continue;
        bool complete = false;
        if (std::optional<Error> e = store.indexSlice(query.collection, field, kIndexSliceMs, &complete)) {
            // The query still answers, from a scan.
            qWarning("Could not index %s: %s", qPrintable(key), qPrintable(e->message()));
            m_unindexable.insert(key);
            continue;
        }
        if (!complete) return false;
    }
    return true;
}

std::optional<Error> Engine::run(const CompiledQuery &query, QList<DocPtr> *out, bool held)
{
    out->clear();
    QList<DocumentStore::Term> terms;
    std::optional<DocumentStore::Range> range;
    plan(query, &terms, &range);
    QStringList unreadable;
    QList<std::shared_ptr<DocData>> found;
    const auto row = [&](const QString &id, const QByteArray &bytes) -> std::optional<Error> {
        auto doc = std::make_shared<DocData>();
        doc->id = id;
        doc->exists = true;
        doc->digest = digestOf(bytes);
        if (!decodeDocument(bytes, &doc->data)) {
            unreadable.append(id);
        } else if (query.matches(*doc)) {
            if (held) {
                // Only the sort fields stay decoded, and only until the sort below.
                QVariantMap sortFields;
                for (const CompiledQuery::Ordering &o : query.orderings)
                    if (const QVariant *v = valueAt(doc->data, o.path)) setValueAt(sortFields, o.path, *v);
                doc->data = std::move(sortFields);
                doc->stored = bytes;
            }
            found.append(std::move(doc));
        }
        return std::nullopt;
    };
    if (std::optional<Error> e = store.candidates(query.collection, terms, range, row)) return e;
    if (!unreadable.isEmpty()) reportUnreadable(query.collection, unreadable);
    std::sort(found.begin(), found.end(), [&](const auto &a, const auto &b) { return query.compare(*a, *b) < 0; });
    if (query.limit && found.size() > *query.limit) found.resize(*query.limit);
    out->reserve(found.size());
    for (std::shared_ptr<DocData> &doc : found) {
        if (held) doc->data = QVariantMap();
        out->append(std::move(doc));
    }
    return std::nullopt;
}

QCoro::Task<QuerySnapshot> Engine::get(CompiledQuery query)
{
    const QPointer<Database> alive(q);
    Engine *self = this;
    const PendingWork::Token pending = PendingWork::begin("database read");
    while (!self->indexSlice(query)) {
        auto frame = QCoro::sleepFor(std::chrono::milliseconds(0)); // let the loop draw a frame
        co_await frame;
        if (!alive) throw Error(QStringLiteral("unavailable"), QStringLiteral("The database is closed"));
    }
    QList<DocPtr> docs;
    if (std::optional<Error> e = self->run(query, &docs)) throw *e;
    co_return self->initialSnapshot(query.collection, docs);
}

// ----- commits -----

std::optional<Error> Engine::checkReference(const DocumentReference &ref, const Database *db)
{
    if (!ref.m_error.isEmpty()) return invalid(ref.m_error);
    if (ref.m_collection.isEmpty()) return invalid(QStringLiteral("Empty document reference"));
    if (!ref.m_db) return Error(QStringLiteral("unavailable"), QStringLiteral("The database is closed"));
    if (db && ref.m_db != db) return invalid(QStringLiteral("The document %1 belongs to another database").arg(ref.path()));
    return std::nullopt;
}

std::optional<Error> Engine::commit(const QList<Write> &writes, const Transaction *tx)
{
    if (tx && !tx->m_error.isEmpty()) return invalid(tx->m_error);
    QList<Prepared> prepared;
    prepared.reserve(writes.size());
    for (const Write &w : writes) {
        if (std::optional<Error> e = checkReference(w.ref, q)) return e;
        Prepared p;
        if (std::optional<Error> e = prepare(w, &p)) return e;
        p.collection = w.ref.m_collection;
        p.id = w.ref.m_id;
        prepared.append(std::move(p));
    }
    if (prepared.isEmpty() && (!tx || tx->m_reads.isEmpty())) return std::nullopt;

    if (std::optional<Error> e = store.begin()) return e;
    const auto fail = [&](const Error &e) -> std::optional<Error> {
        store.rollback();
        return e;
    };

    if (tx) {
        for (auto it = tx->m_reads.cbegin(); it != tx->m_reads.cend(); ++it) {
            const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
            qint64 rowid = 0;
            QByteArray bytes;
            if (std::optional<Error> e = store.load(it.key().left(slash), it.key().mid(slash + 1), &rowid, &bytes)) return fail(*e);
            if (digestOf(bytes) != it.value())
                return fail(Error(QStringLiteral("aborted"),
                                  QStringLiteral("The document %1 changed during the transaction").arg(it.key())));
        }
    }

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
        if ((p.kind == Write::Merge || p.kind == Write::Update) && !e.decoded) {
            if (e.exists && !decodeDocument(e.original, &e.data))
                return fail(Error(QStringLiteral("data-loss"), QStringLiteral("The stored document %1 cannot be read").arg(path)));
            e.decoded = true;
        }
        switch (p.kind) {
        case Write::Set:
            e.data = p.base;
            break;
        case Write::Merge:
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
            continue;
        }
        for (const auto &[fieldPath, value] : p.sets) setValueAt(e.data, fieldPath, value);
        for (const QStringList &fieldPath : p.deletes) removeValueAt(e.data, fieldPath);
        for (const Transform &t : p.transforms) {
            if (!now) now = Timestamp::fromMillis(Clock::nowMs());
            applyTransform(e.data, t, *now);
        }
        e.exists = true;
        e.decoded = true;
    }

    QList<Changed> changes;
    for (const Entry &e : std::as_const(entries)) {
        auto doc = std::make_shared<DocData>();
        doc->id = e.id;
        doc->exists = e.exists;
        QByteArray bytes;
        if (e.exists) {
            const QString path = e.collection + QLatin1Char('/') + e.id;
            if (documentDepth(e.data) > kMaxDepth)
                return fail(invalid(QStringLiteral("Document '%1' cannot be written because it nests values more than %2 levels deep")
                                        .arg(path)
                                        .arg(kMaxDepth)));
            if (const qint64 size = documentSize(e.collection, e.id, e.data); size > kMaxDocumentSize) {
                const QLocale c(QLocale::English);
                return fail(invalid(QStringLiteral("Document '%1' cannot be written because its size (%2 bytes) exceeds the "
                                                   "maximum allowed size of %3 bytes.")
                                        .arg(path, c.toString(size), c.toString(kMaxDocumentSize))));
            }
            doc->data = e.data;
            bytes = encodeDocument(e.data);
        }
        if (bytes == e.original) continue; // unchanged
        doc->digest = digestOf(bytes);
        std::optional<Error> err;
        if (!e.exists) err = store.remove(e.rowid);
        else if (e.rowid) err = store.replace(e.rowid, e.collection, bytes, doc->data);
        else err = store.insert(e.collection, e.id, bytes, doc->data);
        if (err) return fail(*err);
        changes.append({e.collection, doc});
    }

    if (failNextCommitCode) {
        const QString code = *failNextCommitCode;
        failNextCommitCode.reset();
        return fail(Error(code, QStringLiteral("Could not save: disk I/O error (injected)")));
    }
    if (std::optional<Error> e = store.commit()) return e;
    notify(changes);
    return std::nullopt;
}

// ----- listeners -----

DocumentSnapshot Engine::snapshot(const QString &collection, DocPtr doc) const
{
    return DocumentSnapshot(q, collection, std::move(doc));
}

QuerySnapshot Engine::initialSnapshot(const QString &collection, const QList<DocPtr> &docs) const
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

QString Engine::newId()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString id(20, Qt::Uninitialized);
    QRandomGenerator *random = QRandomGenerator::global();
    for (int i = 0; i < 20; ++i) id[i] = QLatin1Char(alphabet[random->bounded(62)]);
    return id;
}

ListenerRegistration Engine::listen(const DocumentReference &ref, DocumentReference::Listener listener)
{
    auto l = std::make_shared<DocListener>();
    l->id = m_nextListenerId++;
    l->collection = ref.m_collection;
    l->docId = ref.m_id;
    l->callback = std::move(listener);
    m_docListeners.insert(l->id, l);
    if (std::optional<Error> e = checkReference(ref, q)) {
        const Error error = *e;
        QMetaObject::invokeMethod(q, [this, l, error] {
            if (!l->active) return;
            removeListener(l->id);
            enqueue([l, error] { l->callback(DocumentSnapshot(), error); });
            drain();
        }, Qt::QueuedConnection);
    } else {
        m_docListenersByPath[ref.path()].append(l);
        QMetaObject::invokeMethod(q, [this, id = l->id] { startDocListener(id); }, Qt::QueuedConnection);
    }
    return ListenerRegistration(q, l->id);
}

ListenerRegistration Engine::listen(const QuerySpec &spec, Query::Listener listener)
{
    auto l = std::make_shared<QueryListener>();
    l->id = m_nextListenerId++;
    l->callback = std::move(listener);
    m_queryListeners.insert(l->id, l);
    if (std::optional<Error> e = compile(spec, &l->query)) {
        const Error error = *e;
        QMetaObject::invokeMethod(q, [this, l, error] {
            if (!l->active) return;
            failQueryListener(l, error);
            drain();
        }, Qt::QueuedConnection);
    } else {
        m_queryListenersByCollection[spec.collection].append(l);
        QMetaObject::invokeMethod(q, [this, id = l->id] { startQueryListener(id); }, Qt::QueuedConnection);
    }
    return ListenerRegistration(q, l->id);
}

void Engine::removeListener(quint64 id)
{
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

void Engine::failQueryListeners(const QString &collection, const Error &error)
{
    const auto listeners = m_queryListenersByCollection.value(collection);
    for (const std::shared_ptr<QueryListener> &l : listeners)
        if (l->active) failQueryListener(l, error);
    drain();
}

void Engine::failQueryListener(const std::shared_ptr<QueryListener> &l, const Error &error)
{
    removeListener(l->id);
    enqueue([l, error] { l->callback(QuerySnapshot(), error); });
}

void Engine::startQueryListener(quint64 id)
{
    const std::shared_ptr<QueryListener> l = m_queryListeners.value(id);
    if (!l || !l->active || l->started) return;
    if (!indexSlice(l->query)) { // more of the index next time round the loop
        QTimer::singleShot(0, q, [this, id] { startQueryListener(id); });
        return;
    }
    QList<DocPtr> docs;
    if (std::optional<Error> e = run(l->query, &docs, true)) {
        failQueryListener(l, *e);
        drain();
        return;
    }
    l->started = true;
    l->results = docs;
    QuerySnapshot s = initialSnapshot(l->query.collection, docs);
    enqueue([l, s] {
        if (l->active) l->callback(s, std::nullopt);
    });
    drain();
    l->firstSnapshot.end();
}

void Engine::startDocListener(quint64 id)
{
    const std::shared_ptr<DocListener> l = m_docListeners.value(id);
    if (!l || !l->active || l->started) return;
    DocPtr doc;
    if (std::optional<Error> e = read(l->collection, l->docId, &doc)) {
        const Error error = *e;
        removeListener(id);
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

void Engine::notify(const QList<Changed> &changes)
{
    QHash<QString, QList<const Changed *>> byCollection;
    for (const Changed &c : changes) {
        byCollection[c.collection].append(&c);
        const auto docs = m_docListenersByPath.value(c.collection + QLatin1Char('/') + c.doc->id);
        for (const std::shared_ptr<DocListener> &l : docs) {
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
    }
    drain();
}

void Engine::updateQueryListener(const std::shared_ptr<QueryListener> &l, const QList<const Changed *> &changes)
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
    if (changes.size() > 16 || query.limit) {
        index.reserve(l->results.size());
        for (const DocPtr &d : std::as_const(l->results)) index.insert(d->id, d);
    }
    const auto held = [&](const QString &id) -> DocPtr {
        if (!index.isEmpty()) return index.value(id);
        const auto it = std::find_if(l->results.cbegin(), l->results.cend(), [&](const DocPtr &d) { return d->id == id; });
        return it == l->results.cend() ? DocPtr() : *it;
    };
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
        if (!touched) return;
        if (std::optional<Error> e = run(query, &limited, true)) {
            failQueryListener(l, *e);
            return;
        }
        QHash<QString, DocPtr> after;
        for (const DocPtr &d : std::as_const(limited)) after.insert(d->id, d);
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
            auto pos = std::lower_bound(docs.begin(), docs.end(), c.before, less);
            if (pos == docs.end() || (*pos)->id != c.before->id)
                pos = std::find_if(docs.begin(), docs.end(), [&](const DocPtr &d) { return d->id == c.before->id; });
            if (pos == docs.end()) continue;
            dc.m_oldIndex = int(pos - docs.begin());
            docs.erase(pos);
        }
        if (c.after) {
            const auto pos = std::lower_bound(docs.begin(), docs.end(), c.after, less);
            dc.m_newIndex = int(pos - docs.begin());
            docs.insert(pos, c.after);
        }
        dc.m_doc = snapshot(query.collection, c.after ? c.after : c.before);
        s.m_changes.append(dc);
    }
    l->results = query.limit ? limited : docs;
    s.m_docs.reserve(l->results.size());
    for (const DocPtr &d : std::as_const(l->results)) s.m_docs.append(snapshot(query.collection, d));
    enqueue([l, s] {
        if (l->active) l->callback(s, std::nullopt);
    });
}

void Engine::enqueue(std::function<void()> delivery) { m_deliveries.push_back(std::move(delivery)); }

void Engine::drain()
{
    if (m_delivering) return; // the outer drain delivers it, in order
    m_delivering = true;
    const QPointer<Database> alive(q);
    while (!m_deliveries.empty()) {
        std::function<void()> delivery = std::move(m_deliveries.front());
        m_deliveries.pop_front();
        try {
            delivery();
        } catch (const std::exception &e) {
            qInfo("A database listener threw: %s", e.what());
        } catch (...) {
            qInfo("A database listener threw");
        }
        if (!alive) return; // a listener closed the database
    }
    m_delivering = false;
}

} // namespace cloud::detail
