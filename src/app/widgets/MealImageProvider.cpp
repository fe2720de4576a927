#include "widgets/MealImageProvider.h"

#include "cloud/Storage.h"
#include "facility/DataDir.h"
#include "widgets/MealImageCache.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickTextureFactory>
#include <QThread>
#include <QtConcurrent>
#include <cmath>

#include <QCoroFuture>

cloud::Storage *mealImageStorage()
{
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
    if (decodeWidth >= 1) {
        const QSize full = reader.size();
        if (full.isValid() && full.width() > 0)
            reader.setScaledSize(QSize(decodeWidth, qMax(1, qRound(double(full.height()) * decodeWidth / full.width()))));
    }
    return reader.read();
}

// One request of the image provider. Its work runs on the main thread (the
// storage lives there) in a Job; the job's result reaches the response
// through a queued connection, which Qt drops if the response is gone.
class Job : public QObject {
    Q_OBJECT
public:
    Job(FirebaseStorageImage source, int decodeWidth) : m_source(std::move(source)), m_decodeWidth(decodeWidth) {}
    void start() { run(); }
signals:
    void done(const QImage &image, const QString &error);
private:
    QCoro::Task<void> run()
    {
        QImage image;
        QString error;
        try {
            auto loading = m_source.load(m_decodeWidth);
            image = co_await loading;
            if (image.isNull()) error = QStringLiteral("Cannot decode ") + m_source.ref().fullPath;
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        emit done(image, error);
        deleteLater();
    }
    FirebaseStorageImage m_source;
    int m_decodeWidth;
};

class Response : public QQuickImageResponse {
    Q_OBJECT
public:
    Response(const QString &id, const QSize &requestedSize)
    {
        const auto source = FirebaseStorageImage::fromImageId(id);
        if (!source) {
            m_error = QStringLiteral("Not a stored image: ") + id;
            QMetaObject::invokeMethod(this, &Response::finished, Qt::QueuedConnection);
            return;
        }
        auto *job = new Job(*source, requestedSize.width() > 0 ? requestedSize.width() : 0);
        job->moveToThread(QCoreApplication::instance()->thread());
        connect(job, &Job::done, this, &Response::onDone, Qt::QueuedConnection);
        QMetaObject::invokeMethod(job, &Job::start, Qt::QueuedConnection);
    }
    QQuickTextureFactory *textureFactory() const override
    {
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override { return m_error; }

private:
    void onDone(const QImage &image, const QString &error)
    {
        m_image = image;
        m_error = error;
        emit finished();
    }
    QImage m_image;
    QString m_error;
};

} // namespace

QString FirebaseStorageImage::toString() const
{
    return QStringLiteral("FirebaseStorageImage(\"%1/%2\")").arg(m_ref.bucket, m_ref.fullPath);
}

QString FirebaseStorageImage::cacheKey() const { return QStringLiteral("fbstorage:") + m_ref.bucket + u'/' + m_ref.fullPath; }

QUrl FirebaseStorageImage::url() const
{
    const QByteArray id = (m_ref.bucket + u'\n' + m_ref.fullPath).toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(FirebaseStorageImageProvider::providerId), QString::fromLatin1(id)));
}

std::optional<FirebaseStorageImage> FirebaseStorageImage::fromImageId(const QString &id)
{
    const auto decoded = QByteArray::fromBase64Encoding(id.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const QString text = QString::fromUtf8(*decoded);
    const int nl = text.indexOf(u'\n');
    if (nl < 0) return std::nullopt;
    return FirebaseStorageImage(StorageRef{text.left(nl), text.mid(nl + 1)});
}

QCoro::Task<QByteArray> FirebaseStorageImage::loadBytes() const
{
    const QUrl key(cacheKey());
    QByteArray bytes = MealImageCache::instance()->read(key);
    if (!bytes.isEmpty()) co_return bytes;
    // The local cloud has the one bucket.
    if (m_ref.bucket != MealImageLocator::defaultBucket())
        throw cloud::StorageError(QStringLiteral("object-not-found"),
                                  QStringLiteral("No bucket %1 in this storage.").arg(m_ref.bucket));
    const QString path = m_ref.fullPath;
    auto download = mealImageStorage()->getData(path, m_maxSize);
    bytes = co_await download;
    if (bytes.isEmpty()) throw std::runtime_error(("No bytes returned for " + path).toStdString());
    MealImageCache::instance()->write(key, bytes);
    co_return bytes;
}

QCoro::Task<QImage> FirebaseStorageImage::load(int decodeWidth) const
{
    auto loading = loadBytes();
    const QByteArray bytes = co_await loading;
    QFuture<QImage> decoding = QtConcurrent::run([bytes, decodeWidth] { return decode(bytes, decodeWidth); });
    QImage image = co_await decoding;
    co_return image;
}

std::optional<MealImageSource> mealImageProvider(const QString &reference, int cacheWidth)
{
    switch (MealImageLocator::kindOf(reference)) {
    case MealImageKind::storagePath:
    case MealImageKind::firebaseUrl: {
        const auto ref = MealImageLocator::refFor(reference);
        if (!ref) return std::nullopt;
        return MealImageSource{FirebaseStorageImage(*ref).url(), cacheWidth >= 1 ? cacheWidth : 0};
    }
    case MealImageKind::externalUrl: {
        const QUrl url(reference);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return std::nullopt;
        return MealImageSource{url, 0};
    }
    case MealImageKind::none: break;
    }
    return std::nullopt;
}

QQuickImageResponse *FirebaseStorageImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    return new Response(id, requestedSize);
}

MealImages *MealImages::instance()
{
    static MealImages *images = new MealImages;
    return images;
}

void MealImages::attach(QQmlEngine *engine)
{
    static MealImageNetworkFactory factory; // stateless, shared by every engine
    MealImageCache::instance();
    engine->setNetworkAccessManagerFactory(&factory);
    engine->addImageProvider(QString::fromLatin1(FirebaseStorageImageProvider::providerId), new FirebaseStorageImageProvider);
}

QVariantMap MealImages::source(const QString &reference, double width, double pixelRatio) const
{
    const int cacheWidth = std::isfinite(width) && width > 0 ? int(std::lround(width * (pixelRatio > 0 ? pixelRatio : 1.0))) : 0;
    const auto source = mealImageProvider(reference, cacheWidth);
    return {{QStringLiteral("source"), source ? source->url : QUrl()},
            {QStringLiteral("decodeWidth"), source ? source->decodeWidth : 0}};
}

QString MealImages::kindOf(const QString &reference) const { return ::toString(MealImageLocator::kindOf(reference)); }

#include "MealImageProvider.moc"
