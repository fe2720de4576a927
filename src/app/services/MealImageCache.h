#pragma once

#include <QByteArray>
#include <QMutex>
#include <QQmlNetworkAccessManagerFactory>
#include <QUrl>

class QNetworkDiskCache;

// The one file cache of downloaded images, in the data folder's
// "image_cache". Network images of every view (each QML thread has its own
// network access manager) and stored meal photos all go through this one
// cache; access is serialised because those managers live on different
// threads.
class MealImageCache {
public:
    static MealImageCache *instance();
    // Tests: drop the cache object (the next use opens the current data folder's).
    static void resetForTests();

    QByteArray read(const QUrl &key);
    void write(const QUrl &key, const QByteArray &bytes);
    // Removes every entry whose address (decoded) contains `part`, as a user's
    // id names their photos; the number removed. Reads each entry's header,
    // so run it off the event loop.
    int removeNaming(const QString &part);

    // A network cache for one access manager that forwards to this cache.
    class QAbstractNetworkCache *createForwarder(QObject *parent);

    // Called with the mutex held. The folder is made on first use, so a
    // start that is refused leaves the data folder as it was.
    QNetworkDiskCache *diskCache();
    QMutex *mutex() { return &m_mutex; }

private:
    MealImageCache();
    ~MealImageCache();
    QMutex m_mutex;
    QNetworkDiskCache *m_cache = nullptr;
};

// Installed on the QML engine: every access manager it makes uses the cache.
class MealImageNetworkFactory : public QQmlNetworkAccessManagerFactory {
public:
    QNetworkAccessManager *create(QObject *parent) override;
};
