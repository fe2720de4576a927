#include "cloud/DocData.h"

#include "cloud/ValueCodec.h"

#include <QHash>

namespace cloud::detail {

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

} // namespace cloud::detail
