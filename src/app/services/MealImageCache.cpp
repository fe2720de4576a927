/*
 * Wraps one QNetworkDiskCache in a process-wide object guarded by a single mutex. read, write and
 * removeNaming take that mutex themselves. Each access manager made by MealImageNetworkFactory
 * gets its own ForwardingCache, which takes the same mutex before passing every call on to the
 * shared disk cache. diskCache() sets the cache folder lazily, so it must only be called with the
 * mutex held.
 */
#include "services/MealImageCache.h"

#include "facility/DataDir.h"

#include <QAbstractNetworkCache>
#include <QDirIterator>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>

namespace {
// Created by the first instance() call and freed only by resetForTests.
MealImageCache *g_cache = nullptr;

// Its parent, the access manager, owns each forwarder. The forwarder owns nothing and locks the
// shared mutex around every single call.
class ForwardingCache : public QAbstractNetworkCache {
public:
    ForwardingCache(MealImageCache *shared, QObject *parent) : QAbstractNetworkCache(parent), m_shared(shared) {}

    QNetworkCacheMetaData metaData(const QUrl &url) override
    {
        QMutexLocker lock(m_shared->mutex());
        return m_shared->diskCache()->metaData(url);
    }
    void updateMetaData(const QNetworkCacheMetaData &metaData) override
    {
        QMutexLocker lock(m_shared->mutex());
        m_shared->diskCache()->updateMetaData(metaData);
    }
    QIODevice *data(const QUrl &url) override
    {
        QMutexLocker lock(m_shared->mutex());
        return m_shared->diskCache()->data(url);
    }
    bool remove(const QUrl &url) override
    {
        QMutexLocker lock(m_shared->mutex());
        return m_shared->diskCache()->remove(url);
    }
    qint64 cacheSize() const override
    {
        QMutexLocker lock(m_shared->mutex());
        return m_shared->diskCache()->cacheSize();
    }
    QIODevice *prepare(const QNetworkCacheMetaData &metaData) override
    {
        QMutexLocker lock(m_shared->mutex());
        return m_shared->diskCache()->prepare(metaData);
    }
    void insert(QIODevice *device) override
    {
        QMutexLocker lock(m_shared->mutex());
        m_shared->diskCache()->insert(device);
    }
    void clear() override
    {
        QMutexLocker lock(m_shared->mutex());
        m_shared->diskCache()->clear();
    }

private:
    MealImageCache *m_shared;
};
} // namespace

MealImageCache *MealImageCache::instance()
{
    if (!g_cache) g_cache = new MealImageCache;
    return g_cache;
}

void MealImageCache::resetForTests()
{
    // Deleting the object also deletes its disk cache. The next instance() makes a fresh one,
    // whose folder is taken again from DataDir on first use.
    delete g_cache;
    g_cache = nullptr;
}

MealImageCache::MealImageCache() : m_cache(new QNetworkDiskCache) {}

QNetworkDiskCache *MealImageCache::diskCache()
{
    // An empty cacheDirectory marks the first use. The folder is set once and kept for the
    // object's life.
    if (m_cache->cacheDirectory().isEmpty()) m_cache->setCacheDirectory(DataDir::subdir(QStringLiteral("image_cache")));
    return m_cache;
}

MealImageCache::~MealImageCache() { delete m_cache; }

QByteArray MealImageCache::read(const QUrl &key)
{
    QMutexLocker lock(&m_mutex);
    // The unique_ptr deletes the device that data() hands over. An absent entry gives a null
    // device and so an empty array.
    std::unique_ptr<QIODevice> device(diskCache()->data(key));
    return device ? device->readAll() : QByteArray();
}

void MealImageCache::write(const QUrl &key, const QByteArray &bytes)
{
    // Without saveToDisk, QNetworkDiskCache::prepare refuses the entry and returns no device.
    QNetworkCacheMetaData meta;
    meta.setUrl(key);
    meta.setSaveToDisk(true);
    // The metadata is built before locking, because only the cache calls need the mutex.
    QMutexLocker lock(&m_mutex);
    QIODevice *device = diskCache()->prepare(meta);
    if (!device) return;
    // A short write is never inserted, so a truncated image is never served from the cache.
    if (device->write(bytes) != bytes.size()) {
        m_cache->remove(key);
        return;
    }
    m_cache->insert(device);
}

int MealImageCache::removeNaming(const QString &part)
{
    // An empty part would match every entry, so it removes nothing instead.
    if (part.isEmpty()) return 0;
    QMutexLocker lock(&m_mutex);
    QNetworkDiskCache *cache = diskCache();
    QList<QUrl> naming;
    // Walks every file under the cache folder, hidden ones and subfolders included, and reads the
    // stored address from each file's header.
    for (QDirIterator it(cache->cacheDirectory(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QUrl url = cache->fileMetaData(it.next()).url();
        // Both forms are tested, so a part "a b" matches an address stored as "a%20b".
        if (url.toString(QUrl::FullyDecoded).contains(part) || url.toString(QUrl::FullyEncoded).contains(part))
            naming.append(url);
    }
    int removed = 0;
    // Removal waits until the walk is done, so the iterator never meets files deleted under it.
    // Removals that fail are not counted.
    for (const QUrl &url : std::as_const(naming)) removed += cache->remove(url) ? 1 : 0;
    return removed;
}

QAbstractNetworkCache *MealImageCache::createForwarder(QObject *parent) { return new ForwardingCache(this, parent); }

QNetworkAccessManager *MealImageNetworkFactory::create(QObject *parent)
{
    auto *manager = new QNetworkAccessManager(parent);
    // The manager is made the forwarder's parent, so each manager's forwarder is deleted together
    // with it.
    manager->setCache(MealImageCache::instance()->createForwarder(manager));
    return manager;
}
