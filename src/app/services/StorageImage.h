#pragma once

#include "utils/MealImageLocator.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>
#include <optional>

#include <QCoroTask>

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
    // The image provider that url() names.
    static constexpr const char *providerId = "fbstorage";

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
