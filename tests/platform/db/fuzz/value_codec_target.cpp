// Fuzz target for the stored-document reader: whatever the bytes, decoding
// ends quickly with a document or a refusal, and what it accepts re-encodes
// to bytes that decode to the same document.

#include "cloud/ValueCodec.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QVariant field;
    cloud::detail::decodeTopLevelField(bytes, QStringLiteral("userId"), &field);
    QVariantMap doc;
    if (!cloud::detail::decodeDocument(bytes, &doc)) return 0;
    const QByteArray again = cloud::detail::encodeDocument(doc);
    QVariantMap reread;
    if (!cloud::detail::decodeDocument(again, &reread) || cloud::detail::encodeDocument(reread) != again) std::abort();
    return 0;
}
