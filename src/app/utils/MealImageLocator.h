#pragma once

#include <QHashFunctions>
#include <QString>
#include <optional>

// What kind of photo reference a record holds.
enum class MealImageKind { storagePath, firebaseUrl, externalUrl, none };

// "MealImageKind.storagePath" ...
QString toString(MealImageKind kind);

// An object of the cloud file storage: its bucket and full path.
struct StorageRef {
    QString bucket;
    QString fullPath;
    friend bool operator==(const StorageRef &a, const StorageRef &b)
    {
        return a.bucket == b.bucket && a.fullPath == b.fullPath;
    }
};
inline size_t qHash(const StorageRef &ref, size_t seed = 0) { return qHashMulti(seed, ref.bucket, ref.fullPath); }

// Tells photo references apart: a path in the app's storage
// ("meal_images/u1_1700000000000.jpg"), a storage link ("gs://bucket/path",
// a download link of the storage service, or a download link of the local
// storage, which is a file: URL inside its folder), an outside web address,
// or nothing.
class MealImageLocator {
public:
    static MealImageKind kindOf(const std::optional<QString> &reference);
    static MealImageKind kindOf(const QString &reference) { return kindOf(std::optional<QString>(reference)); }

    // The storage object a storage path or storage link names; nothing for
    // other kinds and for links that name no object.
    static std::optional<StorageRef> refFor(const QString &reference);

    // The app's default bucket (setting "storage_bucket").
    static QString defaultBucket();

    // Host names of the storage service's download links.
    static constexpr const char *downloadHost = "firebasestorage.googleapis.com";
    static constexpr const char *publicHost = "storage.googleapis.com";
};
