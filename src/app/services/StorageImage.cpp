/*
 * Loads meal photos from cloud storage by reference. url() and fromImageId() encode and decode
 * bucket, newline, path as unpadded base64url so that an image provider can rebuild the source.
 * loadBytes() tries the shared file cache first, then downloads through mealImageStorage() and
 * caches the result. load() decodes the bytes on a worker thread.
 */
#include "services/StorageImage.h"

#include "cloud/Storage.h"
#include "facility/DataDir.h"
#include "services/MealImageCache.h"

#include <QBuffer>
#include <QImageReader>
#include <QtConcurrent>

#include <QCoroFuture>

cloud::Storage *mealImageStorage()
{
    // With no default instance, a storage over the data folder is built, and it is rebuilt
    // whenever DataDir::path() changes. The previous one is deleted, so a pointer from an earlier
    // call must not be kept across such a change.
    if (auto *s = cloud::Storage::instance()) return s;
    static cloud::Storage *fallback = nullptr;
    static QString fallbackDir;
    if (!fallback || fallbackDir != DataDir::path()) {
        delete fallback;
        fallbackDir = DataDir::path();
        fallback = new cloud::Storage(fallbackDir);
    }
    return fallback;
}

namespace {
QImage decode(const QByteArray &bytes, int decodeWidth)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The aspect ratio is kept: 4000x3000 at width 800 decodes to 800x600, with a height of at
    // least 1. When the reader cannot tell the size, the image decodes at full size.
    if (decodeWidth >= 1) {
        const QSize full = reader.size();
        if (full.isValid() && full.width() > 0)
            reader.setScaledSize(QSize(decodeWidth, qMax(1, qRound(double(full.height()) * decodeWidth / full.width()))));
    }
    return reader.read();
}
} // namespace

QString FirebaseStorageImage::toString() const
{
    return QStringLiteral("FirebaseStorageImage(\"%1/%2\")").arg(m_ref.bucket, m_ref.fullPath);
}

QString FirebaseStorageImage::cacheKey() const { return QStringLiteral("fbstorage:") + m_ref.bucket + u'/' + m_ref.fullPath; }

QUrl FirebaseStorageImage::url() const
{
    const QByteArray id = (m_ref.bucket + u'\n' + m_ref.fullPath).toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(providerId), QString::fromLatin1(id)));
}

std::optional<FirebaseStorageImage> FirebaseStorageImage::fromImageId(const QString &id)
{
    const auto decoded = QByteArray::fromBase64Encoding(id.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const QString text = QString::fromUtf8(*decoded);
    const int nl = text.indexOf(u'\n');
    // The text is split at the first newline, and all that follows, newlines included, is the
    // path. The maximum size is the default.
    if (nl < 0) return std::nullopt;
    return FirebaseStorageImage(StorageRef{text.left(nl), text.mid(nl + 1)});
}

QCoro::Task<QByteArray> FirebaseStorageImage::loadBytes() const
{
    const QUrl key(cacheKey());
    QByteArray bytes = MealImageCache::instance()->read(key);
    // An empty cache read counts as a miss.
    if (!bytes.isEmpty()) co_return bytes;
    // The local cloud has the one bucket.
    if (m_ref.bucket != MealImageLocator::defaultBucket())
        throw cloud::StorageError(QStringLiteral("object-not-found"),
                                  QStringLiteral("No bucket %1 in this storage.").arg(m_ref.bucket));
    const QString path = m_ref.fullPath;
    auto download = mealImageStorage()->getData(path, m_maxSize);
    bytes = co_await download;
    // An empty download throws, so the cache never gets an empty entry.
    if (bytes.isEmpty()) throw std::runtime_error(("No bytes returned for " + path).toStdString());
    MealImageCache::instance()->write(key, bytes);
    co_return bytes;
}

QCoro::Task<QImage> FirebaseStorageImage::load(int decodeWidth) const
{
    auto loading = loadBytes();
    const QByteArray bytes = co_await loading;
    // The bytes are copied into the lambda. A decode that fails gives a null QImage, not an
    // exception.
    QFuture<QImage> decoding = QtConcurrent::run([bytes, decodeWidth] { return decode(bytes, decodeWidth); });
    QImage image = co_await decoding;
    co_return image;
}
