/*
 * Serves meal photos to QML: MealImages::source turns a photo reference and a view size into a URL
 * and a decode width through mealImageProvider, and attach installs the provider and the network
 * factory an engine needs. For provider URLs, requestImageResponse creates a Response, which hands
 * the stored-image load to a Job moved to the application thread. The Job reports its image or
 * error back over a queued connection and deletes itself, and the Response then emits finished.
 */
#include "widgets/MealImageProvider.h"

#include "cloud/Storage.h"
#include "facility/DataDir.h"
#include "services/MealImageCache.h"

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

namespace {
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
            // A load that completes with a null image is reported as an error naming the storage
            // path.
            if (image.isNull()) error = QStringLiteral("Cannot decode ") + m_source.ref().fullPath;
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        emit done(image, error);
        // The job deletes itself after its one run, whether the load succeeded or threw.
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
            // Queued so finished fires only after the engine has connected to the response that
            // requestImageResponse returns.
            QMetaObject::invokeMethod(this, &Response::finished, Qt::QueuedConnection);
            return;
        }
        // A requested width of 0 or below becomes 0, which asks the load for the full-size image.
        auto *job = new Job(*source, requestedSize.width() > 0 ? requestedSize.width() : 0);
        // The response is built on the provider's thread; moving the job and queuing start makes
        // run execute on the application thread.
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

std::optional<MealImageSource> mealImageProvider(const QString &reference, int cacheWidth)
{
    switch (MealImageLocator::kindOf(reference)) {
    case MealImageKind::storagePath:
    case MealImageKind::firebaseUrl: {
        const auto ref = MealImageLocator::refFor(reference);
        if (!ref) return std::nullopt;
        // A cache width below 1 becomes 0, so the image is decoded at full size.
        return MealImageSource{FirebaseStorageImage(*ref).url(), cacheWidth >= 1 ? cacheWidth : 0};
    }
    case MealImageKind::externalUrl: {
        const QUrl url(reference);
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) return std::nullopt;
        // External http(s) images always get decode width 0, whatever width was asked.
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
    // Created once and never deleted, so it lives for the whole process.
    static MealImages *images = new MealImages;
    return images;
}

void MealImages::attach(QQmlEngine *engine)
{
    static MealImageNetworkFactory factory; // stateless, shared by every engine
    // Called so the cache instance exists before the engine loads any image.
    MealImageCache::instance();
    engine->setNetworkAccessManagerFactory(&factory);
    engine->addImageProvider(QString::fromLatin1(FirebaseStorageImageProvider::providerId), new FirebaseStorageImageProvider);
}

QVariantMap MealImages::source(const QString &reference, double width, double pixelRatio) const
{
    // Width 120 at pixel ratio 2.5 gives 300; a ratio of 0 or below counts as 1, and a width that
    // is not finite or not positive gives 0.
    const int cacheWidth = std::isfinite(width) && width > 0 ? int(std::lround(width * (pixelRatio > 0 ? pixelRatio : 1.0))) : 0;
    const auto source = mealImageProvider(reference, cacheWidth);
    return {{QStringLiteral("source"), source ? source->url : QUrl()},
            {QStringLiteral("decodeWidth"), source ? source->decodeWidth : 0}};
}

QString MealImages::kindOf(const QString &reference) const { return ::toString(MealImageLocator::kindOf(reference)); }

#include "MealImageProvider.moc"
