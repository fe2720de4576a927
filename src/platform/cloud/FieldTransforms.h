#pragma once

// What one write does to a document's fields. Its values are checked and
// normalised up front, and the write-time instructions (server time stamps,
// increments, array unions and removals, field deletions) are taken out of
// the data, to be applied to the stored document when the commit reads it.

#include "cloud/Database.h"
#include "cloud/Error.h"
#include "cloud/Timestamp.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace cloud::detail {

class FieldTransforms {
public:
    // Refuses data that could not be stored (invalid-argument).
    static std::optional<Error> prepare(Write::Kind kind, const QVariantMap &data, FieldTransforms *out);

    Write::Kind kind() const { return m_kind; }
    // Set: the new document, before its transforms.
    const QVariantMap &base() const { return m_base; }
    bool hasTransforms() const { return !m_transforms.isEmpty(); }
    // The sets, deletions and transforms of a merge or an update, and the
    // transforms of a set, on the document as it stands. `now` is the
    // commit's one server time.
    void applyTo(QVariantMap &doc, const Timestamp &now) const;

private:
    struct Transform {
        QStringList path;
        FieldValue value;
    };

    static bool prepareFieldValue(const QVariant &v, const QStringList &path, FieldValue *out, QString *error);
    static bool stripMap(const QVariantMap &in, const QStringList &prefix, QVariantMap *out, QList<Transform> *transforms,
                         QString *error);
    bool prepareMerge(const QVariantMap &in, const QStringList &prefix, QString *error);
    bool prepareUpdate(const QVariantMap &in, QString *error);
    static void apply(QVariantMap &doc, const Transform &t, const Timestamp &now);

    Write::Kind m_kind = Write::Set;
    QVariantMap m_base;
    QList<QPair<QStringList, QVariant>> m_sets; // Merge, Update
    QList<QStringList> m_deletes;               // Merge, Update
    QList<Transform> m_transforms;
};

} // namespace cloud::detail
