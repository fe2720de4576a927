#pragma once

// A query as callers build it, checked and turned into what the engine runs:
// conditions on normalised values, the full ordering, and the index terms
// that find its candidates.

#include "cloud/Database.h"
#include "cloud/DocData.h"
#include "cloud/DocumentStore.h"

#include <optional>

namespace cloud::detail {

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

// Where a query's candidates come from in the store.
struct QueryPlan {
    QList<DocumentStore::Term> terms;
    std::optional<DocumentStore::Range> range;

    // The top-level fields whose index the plan reads.
    QStringList fields() const;
};

class QueryCompiler {
public:
    static std::optional<Error> compile(const QuerySpec &spec, CompiledQuery *out);
    static QueryPlan plan(const CompiledQuery &query);
};

} // namespace cloud::detail
