/*
 * Serves QML image requests asynchronously. requestImageResponse builds a Response that parses the
 * id into a corner radius and a percent-encoded URL. The Response then loads the picture in one of
 * two ways: an HTTP(S) request, or reading a file or qrc resource on the global thread pool. Both
 * paths decode the picture, pass it through draw, and hand the rounded image or an error text to
 * onDone, which stores it and emits finished. A rejected id also finishes, through a queued call,
 * so finished always follows the return of the response. attach registers at most one provider per
 * engine.
 */
#include "widgets/RoundedPictures.h"

#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickTextureFactory>
#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace {

// A file or resource path of `url`; empty for any other kind of address.
QString localPath(const QUrl &url)
{
    // The scheme is lower-cased so "QRC:" or "File:" still match. A qrc URL such as qrc:/img/a.png
    // becomes the resource path :/img/a.png, which QImageReader reads like a file.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("qrc")) return QLatin1Char(':') + url.path();
    if (scheme == QLatin1String("file")) return url.toLocalFile();
    return {};
}

// Reads and cuts a local picture on the thread pool; the result reaches the
// response through a queued connection, dropped if the response is gone.
class LocalPicture : public QObject, public QRunnable {
    Q_OBJECT
public:
    LocalPicture(QString path, QSize size, double radius) : m_path(std::move(path)), m_size(size), m_radius(radius) {}
    // Runs on a pool thread. QRunnable's autoDelete is left on, so the pool deletes the task after
    // run returns. A null read reports the reader's own error text with the path.
    void run() override
    {
        QImageReader reader(m_path);
        const QImage picture = reader.read();
        if (picture.isNull()) emit done({}, QStringLiteral("Cannot read %1: %2").arg(m_path, reader.errorString()));
        else emit done(RoundedPictures::draw(picture, m_size, m_radius), {});
    }
signals:
    void done(const QImage &image, const QString &error);

private:
    QString m_path;
    QSize m_size;
    double m_radius;
};

class Response : public QQuickImageResponse {
    Q_OBJECT
public:
    // An id needs a number before its first slash. For example, "12/qrc%3A%2Fa.png" gives radius
    // 12 and URL qrc:/a.png. An id with no slash, a slash in first place, or a non-numeric radius
    // such as "abc/..." leaves ok false and fails.
    Response(const QString &id, const QSize &requestedSize) : m_size(requestedSize)
    {
        const qsizetype slash = id.indexOf(QLatin1Char('/'));
        bool ok = false;
        m_radius = slash > 0 ? id.left(slash).toDouble(&ok) : 0.0;
        const QUrl url(QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8()));
        const QString scheme = url.scheme().toLower();
        if (!ok || !url.isValid()) {
            fail(QStringLiteral("Not a picture: ") + id);
        } else if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
            fetch(url);
        } else if (const QString path = localPath(url); !path.isEmpty()) {
            // The task has no parent. Its done signal is queued to this response's thread, and
            // deleting the response drops the connection.
            auto *read = new LocalPicture(path, m_size, m_radius);
            connect(read, &LocalPicture::done, this, &Response::onDone, Qt::QueuedConnection);
            QThreadPool::globalInstance()->start(read);
        } else {
            fail(QStringLiteral("Not a picture: ") + id);
        }
    }

    // A failed response yields a factory for a null image, and errorString carries the reason.
    QQuickTextureFactory *textureFactory() const override { return QQuickTextureFactory::textureFactoryForImage(m_image); }
    QString errorString() const override { return m_error; }

private:
    // On the image loader's thread, which runs an event loop.
    void fetch(const QUrl &url)
    {
        // The manager is a child of the response, so it and its pending reply are destroyed along
        // with the response.
        auto *network = new QNetworkAccessManager(this);
        QNetworkReply *reply = network->get(QNetworkRequest(url));
        connect(reply, &QNetworkReply::finished, this, [this, reply] {
            reply->deleteLater();
            // A network error and undecodable bytes both give a null image, so both report through
            // the same message.
            const QImage picture = reply->error() == QNetworkReply::NoError ? QImage::fromData(reply->readAll()) : QImage();
            if (picture.isNull()) onDone({}, QStringLiteral("Cannot read %1: %2").arg(reply->url().toString(), reply->errorString()));
            else onDone(RoundedPictures::draw(picture, m_size, m_radius), {});
        });
    }

    // Queued so that finished is emitted only after the constructor has returned, once the caller
    // of requestImageResponse can have connected to it.
    void fail(const QString &error) { QMetaObject::invokeMethod(this, [this, error] { onDone({}, error); }, Qt::QueuedConnection); }

    // Stores the result before emitting, so a finished handler that calls textureFactory or
    // errorString sees it.
    void onDone(const QImage &image, const QString &error)
    {
        m_image = image;
        m_error = error;
        emit finished();
    }

    QSize m_size;
    double m_radius = 0;
    QImage m_image;
    QString m_error;
};

} // namespace

QQuickImageResponse *RoundedPictures::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    return new Response(id, requestedSize);
}

// A picture of 400x200 asked at 100x100 gets scale max(0.25, 0.5) = 0.5. It is drawn at 200x100
// from x = -50, so 50 pixels are cut off each side.
QImage RoundedPictures::draw(const QImage &picture, const QSize &asked, double radius)
{
    QSize size = asked;
    if (picture.isNull()) return {};
    // A missing side follows the picture's aspect ratio. For example, 400x200 asked at (0, 100)
    // gets width lround(100*400/200) = 200. Each derived side is at least 1.
    if (size.width() <= 0 && size.height() <= 0) size = picture.size();
    else if (size.width() <= 0) size.setWidth(std::max(1, int(std::lround(double(size.height()) * picture.width() / picture.height()))));
    else if (size.height() <= 0) size.setHeight(std::max(1, int(std::lround(double(size.width()) * picture.height() / picture.width()))));

    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A radius of 80 on a 100x100 output is clamped to 50, which gives a circle. A negative radius
    // becomes 0, which gives square corners.
    const double r = std::clamp(radius, 0.0, std::min(size.width(), size.height()) / 2.0);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), r, r);
    painter.setClipPath(corners);
    const double scale = std::max(double(size.width()) / picture.width(), double(size.height()) / picture.height());
    const QSizeF drawn(picture.width() * scale, picture.height() * scale);
    painter.drawImage(QRectF(QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn), picture);
    return out;
}

void RoundedPictures::attach(QQmlEngine *engine)
{
    // A second call on the same engine keeps the provider already registered. The engine takes
    // ownership of the new provider.
    if (!engine->imageProvider(QString::fromLatin1(providerId)))
        engine->addImageProvider(QString::fromLatin1(providerId), new RoundedPictures);
}

#include "RoundedPictures.moc"
