/*
 * Opens and reads the key-value store the app shares with the widget extension. open resolves the
 * default group's folder under a data directory, creating it if needed, and hands back a fresh
 * store handle. The read helpers accept a null store and return their fallback in that case, so
 * callers can load records even when open failed.
 */
#include "WidgetStore.h"

#include "store/AppGroupStore.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace WidgetStore {

QString folder(const QString &dataDir)
{
    // The group ID is always the store's default, so every caller with the same data directory
    // reaches the same folder.
    return AppGroupStore::folderFor(dataDir, QString::fromLatin1(AppGroupStore::kDefaultGroupId));
}

std::unique_ptr<AppGroupStore> open(const QString &dataDir)
{
    const QString path = folder(dataDir);
    // A missing folder is created first. Only a failed creation yields no store.
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path)) return nullptr;
    return std::make_unique<AppGroupStore>(path);
}

qint64 readStoreInt(const AppGroupStore::Values &values, const QString &key, qint64 fallback)
{
    // Integers are preferred. A real value is accepted only when no integer is stored under the
    // key.
    if (const auto i = values.integer(key)) return *i;
    if (const auto r = values.real(key)) {
        // Truncation rounds toward zero: 3.9 gives 3 and −2.5 gives −2.
        const double t = std::trunc(*r);
        // Only what an integer can hold; anything else is not a usable number.
        if (t >= -9.2e18 && t <= 9.2e18) return qint64(t);
    }
    return fallback;
}

qint64 readStoreInt(const AppGroupStore *store, const QString &key, qint64 fallback)
{
    return store ? readStoreInt(store->values(), key, fallback) : fallback;
}

QString readStoreText(const AppGroupStore *store, const QString &key, const QString &fallback)
{
    if (!store) return fallback;
    const auto t = store->text(key);
    return t ? *t : fallback;
}

bool readIsArabic(const AppGroupStore *store)
{
    // Without a store or a "lang" value, the default "ar" makes the widgets Arabic. Any other
    // stored text makes them English.
    return readStoreText(store, QStringLiteral("lang"), QStringLiteral("ar")) == QLatin1String("ar");
}

} // namespace WidgetStore
