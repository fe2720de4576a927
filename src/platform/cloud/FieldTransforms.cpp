/*
 * Turns the data of a set, merge or update into checked, normalised plain values plus a list of
 * sentinel operations (server timestamp, increment, array union or remove, delete), then replays
 * them on a document. prepare() fills m_base and m_transforms for a set, or m_sets, m_deletes and
 * m_transforms for a merge or update, recursing through nested maps. applyTo() writes m_sets, then
 * m_deletes, then m_transforms, with `now` standing for the server time. Every refusal comes back
 * as "invalid-argument" with the dotted path of the field at fault.
 */
#include "cloud/FieldTransforms.h"

#include "cloud/ValueCodec.h"

#include <algorithm>
#include <limits>

namespace cloud::detail {

namespace {

// Both variant map kinds count as nested objects; a hash is copied into a QVariantMap, so its keys
// come out sorted like a map's.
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

QString joined(const QStringList &path) { return path.join(QLatin1Char('.')); }

// Clamps instead of wrapping: max + 1 stays max. Overflow can only go the way b points, so b's
// sign picks the bound.
qint64 saturatingAdd(qint64 a, qint64 b)
{
    qint64 r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

} // namespace

// Timestamp and delete carry nothing to check. Array elements are normalised one by one, so that
// apply() compares them in the same form as stored values.
bool FieldTransforms::prepareFieldValue(const QVariant &v, const QStringList &path, FieldValue *out, QString *error)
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
        // The operand must normalise to a number, so a string such as "2" is refused.
        if (!normaliseValue(fv.operand, &n, error, where) || rankOf(n) != Rank::Number) {
            *error = QStringLiteral("increment() needs a number at field \"%1\"").arg(where);
            return false;
        }
        *out = fv;
        out->operand = n;
        return true;
    }
    case FieldValue::Kind::Invalid:
        // Invalid leaves the switch and reaches the generic error below.
        break;
    }
    *error = QStringLiteral("Unknown field value at field \"%1\"").arg(where);
    return false;
}

// A map value with its sentinels taken out into `transforms`; deleteField() is refused.
bool FieldTransforms::stripMap(const QVariantMap &in, const QStringList &prefix, QVariantMap *out,
                               QList<Transform> *transforms, QString *error)
{
    out->clear();
    for (auto it = in.cbegin(); it != in.cend(); ++it) {
        const QStringList path = prefix + QStringList{it.key()};
        // The error names the parent path: an empty key inside "a.b" reports "a.b".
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
            // The sentinel is left out of `out`, so the field is absent from the base until its
            // transform runs.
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

// Each leaf becomes a set of its own, so fields the merge does not name are kept.
bool FieldTransforms::prepareMerge(const QVariantMap &in, const QStringList &prefix, QString *error)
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
            if (fv.kind == FieldValue::Kind::Delete) m_deletes.append(path);
            else m_transforms.append({path, fv});
        } else if (asMap(it.value(), &sub) && !sub.isEmpty()) {
            if (!prepareMerge(sub, path, error)) return false;
        } else {
            QVariant n;
            if (!normaliseValue(it.value(), &n, error, joined(path))) return false;
            m_sets.append({path, n});
        }
    }
    return true;
}

// Keys are dotted paths; a map value replaces the whole field after its sentinels are taken out
// with the key's path as prefix.
bool FieldTransforms::prepareUpdate(const QVariantMap &in, QString *error)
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
            if (fv.kind == FieldValue::Kind::Delete) m_deletes.append(path);
            else m_transforms.append({path, fv});
        } else if (asMap(it.value(), &sub)) {
            QVariantMap stripped;
            if (!stripMap(sub, path, &stripped, &m_transforms, error)) return false;
            m_sets.append({path, stripped});
        } else {
            QVariant n;
            if (!normaliseValue(it.value(), &n, error, it.key())) return false;
            m_sets.append({path, n});
        }
    }
    // "a" and "a.b" in one update would contradict each other.
    std::sort(paths.begin(), paths.end());
    // Sorting puts a path right before its extensions, or before others that share it as prefix,
    // so checking neighbours finds a conflict if any exists: ["a"], ["a","b"].
    for (qsizetype i = 0; i + 1 < paths.size(); ++i) {
        const QStringList &a = paths.at(i), &b = paths.at(i + 1);
        if (a.size() < b.size() && b.mid(0, a.size()) == a) {
            *error = QStringLiteral("Field path \"%1\" conflicts with \"%2\"").arg(joined(a), joined(b));
            return false;
        }
    }
    return true;
}

void FieldTransforms::apply(QVariantMap &doc, const Transform &t, const Timestamp &now)
{
    // Read once before the switch; it is null when the path does not exist.
    const QVariant *current = valueAt(doc, t.path);
    switch (t.value.kind) {
    case FieldValue::Kind::ServerTimestamp:
        setValueAt(doc, t.path, QVariant::fromValue(now));
        return;
    case FieldValue::Kind::Increment: {
        const QVariant &by = t.value.operand;
        QVariant result = by;
        // A missing or non-numeric field is simply replaced by the operand. Two integers add with
        // clamping; any double makes the result a double: 3 + 1.5 gives 4.5.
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
        // A field that is not a list counts as empty, so a union on a string replaces it with the
        // new elements.
        QVariantList list = current && current->metaType().id() == QMetaType::QVariantList ? current->toList() : QVariantList();
        const auto contains = [](const QVariantList &l, const QVariant &v) {
            return std::any_of(l.cbegin(), l.cend(), [&](const QVariant &e) { return valuesEqual(e, v); });
        };
        if (t.value.kind == FieldValue::Kind::ArrayUnion) {
            // Elements already present, by valuesEqual, are skipped, which also drops repeats
            // within the operand itself.
            for (const QVariant &e : t.value.elements)
                if (!contains(list, e)) list.append(e);
        } else {
            // Every occurrence equal to any operand element is removed.
            list.removeIf([&](const QVariant &e) { return contains(t.value.elements, e); });
        }
        setValueAt(doc, t.path, list);
        return;
    }
    // Deletes are done by applyTo through m_deletes, not here.
    case FieldValue::Kind::Delete:
    case FieldValue::Kind::Invalid:
        return;
    }
}

std::optional<Error> FieldTransforms::prepare(Write::Kind kind, const QVariantMap &data, FieldTransforms *out)
{
    out->m_kind = kind;
    QString error;
    bool ok = true;
    switch (kind) {
    case Write::Set: ok = stripMap(data, {}, &out->m_base, &out->m_transforms, &error); break;
    case Write::Merge: ok = out->prepareMerge(data, {}, &error); break;
    case Write::Update: ok = out->prepareUpdate(data, &error); break;
    // A delete has no data to prepare.
    case Write::Delete: break;
    }
    // The message from the failing step keeps its field path.
    if (!ok) return Error(QStringLiteral("invalid-argument"), error);
    return std::nullopt;
}

void FieldTransforms::applyTo(QVariantMap &doc, const Timestamp &now) const
{
    // Transforms run last, so they act on the values this same write has just set or removed.
    for (const auto &[path, value] : m_sets) setValueAt(doc, path, value);
    for (const QStringList &path : m_deletes) removeValueAt(doc, path);
    for (const Transform &t : m_transforms) apply(doc, t, now);
}

} // namespace cloud::detail
