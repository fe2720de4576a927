/*
 * Checks and compiles query specs, then matches and orders documents against the compiled form.
 * compile() validates each filter, normalises its values and builds the full ordering, with
 * implicit orders for inequality fields and the id as the final tie-break. matches() and compare()
 * are what the engine and the listeners use to filter candidates and keep results sorted. plan()
 * chooses which conditions the store's index can answer; the rest are checked by matches() on each
 * candidate.
 */
#include "cloud/QueryCompiler.h"

#include "cloud/ValueCodec.h"

#include <algorithm>

namespace cloud::detail {

namespace {

Error invalid(const QString &message) { return Error(QStringLiteral("invalid-argument"), message); }

bool isInequality(Op op)
{
    return op == Op::NotEqual || op == Op::LessThan || op == Op::LessThanOrEqual || op == Op::GreaterThan
        || op == Op::GreaterThanOrEqual;
}

// NotEqual counts as an inequality when orderings are derived, but it cannot serve as an index
// range.
bool isRange(Op op) { return isInequality(op) && op != Op::NotEqual; }

} // namespace

bool CompiledQuery::matches(const DocData &doc) const
{
    if (!doc.exists) return false;
    for (const Condition &c : conditions) {
        const QVariant *v = valueAt(doc.data, c.path);
        // A missing field fails every condition, != included.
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
            // A range comparison holds only within one kind of value: a number never matches a
            // bound that is a string, and NaN matches no range.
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
            // Only a list field can contain a value; any other kind of value fails.
            if (v->metaType().id() != QMetaType::QVariantList) return false;
            const QVariantList &list = *static_cast<const QVariantList *>(v->constData());
            if (std::none_of(list.cbegin(), list.cend(), [&](const QVariant &e) { return valuesEqual(e, c.value); }))
                return false;
            break;
        }
        }
    }
    // A document without a field that the query orders by is left out, just as it would be with no
    // filter on that field.
    for (const Ordering &o : orderings)
        if (!valueAt(doc.data, o.path)) return false;
    return true;
}

int CompiledQuery::compare(const DocData &a, const DocData &b) const
{
    for (const Ordering &o : orderings) {
        const std::optional<QVariant> va = a.value(o.path), vb = b.value(o.path);
        // A missing value sorts before a present one, before the direction is applied.
        int c = (va && vb) ? compareValues(*va, *vb) : (va ? 1 : (vb ? -1 : 0));
        if (c != 0) return o.descending ? -c : c;
    }
    // Document ids are unique, so the id tie-break makes the order total: two distinct documents
    // never compare as 0.
    const int c = compareText(a.id, b.id);
    return idDescending ? -c : c;
}

// Stops at the first error; `out` may then be partly filled and must not be used.
std::optional<Error> QueryCompiler::compile(const QuerySpec &spec, CompiledQuery *out)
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
            // Range bounds of null or NaN are refused here because matches() could never satisfy
            // them.
            if (rankOf(c.value) == Rank::Null || isNaN(c.value))
                return invalid(QStringLiteral("Only == and != can compare field \"%1\" with null or NaN").arg(f.field));
            break;
        case Op::In: {
            QVariant list;
            if (!normaliseValue(f.value, &list, &error, f.field)) return invalid(error);
            // A list is required, and an empty one is refused because it could match nothing.
            if (list.metaType().id() != QMetaType::QVariantList || list.toList().isEmpty())
                return invalid(QStringLiteral("\"in\" needs a non-empty list for field \"%1\"").arg(f.field));
            c.values = list.toList();
            break;
        }
        default:
            return invalid(QStringLiteral("Unsupported query operator %1 for field \"%2\"").arg(int(f.op)).arg(f.field));
        }
        // Fields are deduplicated by their written path, so two conditions on the same field add
        // one implicit ordering.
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
        // The result is not checked because this field text already split successfully when its
        // filter was compiled.
        splitFieldPath(field, &ordering.path);
        out->orderings.append(ordering);
    }
    out->idDescending = lastDescending;
    // The limit is checked only after the orderings are built, and 0 is refused along with
    // negatives.
    if (spec.limit && *spec.limit <= 0) return invalid(QStringLiteral("The limit of a query must be positive"));
    out->limit = spec.limit;
    return std::nullopt;
}

// Candidates come from the index through the equality-like conditions on
// top-level fields and one range condition, all of them holding; else the
// whole collection. Every condition is then checked on the document.
QueryPlan QueryCompiler::plan(const CompiledQuery &query)
{
    QueryPlan out;
    for (const CompiledQuery::Condition &c : query.conditions) {
        // Index terms work only on top-level fields, so nested paths are left to matches().
        if (c.path.size() != 1) continue;
        if (c.op == Op::Equal && DocumentStore::indexable(c.value)) {
            out.terms.append({c.path.first(), false, {c.value}});
        } else if (c.op == Op::ArrayContains && DocumentStore::indexable(c.value)) {
            out.terms.append({c.path.first(), true, {c.value}});
        } else if (c.op == Op::In && std::all_of(c.values.cbegin(), c.values.cend(), DocumentStore::indexable)) {
            out.terms.append({c.path.first(), false, c.values});
        } else if (isRange(c.op) && !out.range && DocumentStore::indexable(c.value)) {
            // Looks up each range Op's text by its integer value, so the four range ops must sit
            // at positions 2 to 5.
            static const char *const ops[] = {"", "", "<", "<=", ">", ">="};
            out.range = DocumentStore::Range{c.path.first(), QString::fromLatin1(ops[int(c.op)]), c.value};
        }
    }
    return out;
}

// Terms come first, then the range field; a field used by two terms appears twice.
QStringList QueryPlan::fields() const
{
    QStringList out;
    for (const DocumentStore::Term &t : terms) out.append(t.field);
    if (range) out.append(range->field);
    return out;
}

} // namespace cloud::detail
