#pragma once

#include "utils/MealImageLocator.h"

#include <QImage>
#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QUrl>
#include <optional>

#include <QCoroTask>

class QQmlEngine;
namespace cloud { class Storage; }

// The storage meal photos are read from: the app's default, or one over the
// data folder when none is set.
cloud::Storage *mealImageStorage();

// A meal photo in the cloud file storage as an image source: downloaded once
// (at most maxSize bytes) and then read from the shared file cache. Equal
// sources name the same object, and their image URL is the same, so views
// share one decoded picture.
class FirebaseStorageImage {
public:
    static constexpr qint64 defaultMaxSize = 15 * 1024 * 1024;

    explicit FirebaseStorageImage(StorageRef ref, qint64 maxSize = defaultMaxSize)
        : m_ref(std::move(ref)), m_maxSize(maxSize) {}

    const StorageRef &ref() const { return m_ref; }
    qint64 maxSize() const { return m_maxSize; }
    // FirebaseStorageImage("bucket/path")
    QString toString() const;
    // "fbstorage:bucket/path"
    QString cacheKey() const;
    // image://fbstorage/<id>, what QML's Image loads.
    QUrl url() const;
    static std::optional<FirebaseStorageImage> fromImageId(const QString &id);

    // The object's bytes, from the file cache or else downloaded (and then
    // cached). Throws cloud::StorageError or std::runtime_error.
    QCoro::Task<QByteArray> loadBytes() const;
    // loadBytes, then decoded off the event loop; decodeWidth >= 1 scales to
    // that width keeping the aspect ratio.
    QCoro::Task<QImage> load(int decodeWidth = 0) const;

    friend bool operator==(const FirebaseStorageImage &a, const FirebaseStorageImage &b) { return a.m_ref == b.m_ref; }
    friend size_t qHash(const FirebaseStorageImage &s, size_t seed = 0) { return qHash(s.m_ref, seed); }

private:
    StorageRef m_ref;
    qint64 m_maxSize;
};

// An image source for a view: what to load and at what width to decode it
// (0: as it is).
struct MealImageSource {
    QUrl url;
    int decodeWidth = 0;
};

// The source of a photo reference; nothing for no reference (and for an
// outside address that is not an http(s) URL).
std::optional<MealImageSource> mealImageProvider(const QString &reference, int cacheWidth = 0);

// The image provider "fbstorage" behind FirebaseStorageImage::url().
class FirebaseStorageImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char *providerId = "fbstorage";
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};

// QML singleton "MealImages".
class MealImages : public QObject {
    Q_OBJECT
public:
    static MealImages *instance();
    // Installs the image provider and the cached network access on an engine
    // (before it loads anything).
    static void attach(QQmlEngine *engine);

    // {source, decodeWidth}: the source of `reference` for a view `width`
    // wide (NaN or infinite: decoded at full size) on a screen of `pixelRatio`.
    Q_INVOKABLE QVariantMap source(const QString &reference, double width, double pixelRatio) const;
    Q_INVOKABLE QString kindOf(const QString &reference) const;

private:
    using QObject::QObject;
};
