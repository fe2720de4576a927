#include "utils/MealImageLocator.h"

#include "cloud/Storage.h"
#include "facility/Config.h"
#include "facility/DataDir.h"

#include <QDir>
#include <QUrl>

namespace {

QString storageRoot()
{
    // Uses the running Storage's root when there is one, otherwise the storage folder under the
    // data directory.
    if (auto *storage = cloud::Storage::instance()) return QDir(storage->rootDir()).absolutePath();
    return QDir(DataDir::path()).absoluteFilePath(QStringLiteral("storage"));
}

// The object path of a file: URL inside the local storage's folder.
std::optional<QString> localStoragePath(const QString &reference)
{
    if (!reference.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) return std::nullopt;
    const QUrl url(reference);
    if (!url.isValid() || !url.isLocalFile()) return std::nullopt;
    const QString file = url.toLocalFile();
    const QString root = storageRoot() + QLatin1Char('/');
    // The trailing '/' stops a sibling folder whose name starts with the root's name from
    // matching. The result is the path below the root, and it is empty for the root itself.
    if (!file.startsWith(root)) return std::nullopt;
    return file.mid(root.size());
}

} // namespace

QString toString(MealImageKind kind)
{
    switch (kind) {
    case MealImageKind::storagePath: return QStringLiteral("MealImageKind.storagePath");
    case MealImageKind::firebaseUrl: return QStringLiteral("MealImageKind.firebaseUrl");
    case MealImageKind::externalUrl: return QStringLiteral("MealImageKind.externalUrl");
    case MealImageKind::none: return QStringLiteral("MealImageKind.none");
    }
    return {};
}

QString MealImageLocator::defaultBucket() { return Config::value(QStringLiteral("storage_bucket"), QStringLiteral("nalvo-local")); }

MealImageKind MealImageLocator::kindOf(const std::optional<QString> &reference)
{
    if (!reference || reference->isEmpty()) return MealImageKind::none;
    const QString &ref = *reference;
    if (ref.startsWith(QLatin1String("gs://"))) return MealImageKind::firebaseUrl;
    if (localStoragePath(ref)) return MealImageKind::firebaseUrl;
    // Any other reference that does not start with "http" counts as a path in the default bucket.
    if (!ref.startsWith(QLatin1String("http"))) return MealImageKind::storagePath;
    // Here the host names match anywhere in the string, while refFor compares the parsed host
    // exactly, so such a link can be firebaseUrl and still give no ref.
    if (ref.contains(QLatin1String(downloadHost)) || ref.contains(QLatin1String(publicHost)))
        return MealImageKind::firebaseUrl;
    return MealImageKind::externalUrl;
}

std::optional<StorageRef> MealImageLocator::refFor(const QString &reference)
{
    switch (kindOf(reference)) {
    case MealImageKind::storagePath: return StorageRef{defaultBucket(), reference};
    case MealImageKind::externalUrl:
    case MealImageKind::none: return std::nullopt;
    case MealImageKind::firebaseUrl: break;
    }
    if (reference.startsWith(QLatin1String("gs://"))) {
        const QString rest = reference.mid(5);
        const int slash = rest.indexOf(QLatin1Char('/'));
        if (slash <= 0 || slash == rest.size() - 1) return std::nullopt;
        return StorageRef{rest.left(slash), rest.mid(slash + 1)};
    }
    if (const auto local = localStoragePath(reference)) {
        if (local->isEmpty()) return std::nullopt;
        return StorageRef{defaultBucket(), *local};
    }
    const QUrl url(reference);
    if (!url.isValid()) return std::nullopt;
    const QString host = url.host().toLower();
    // The path is split while still percent-encoded, so an encoded '/' stays inside its segment;
    // any query is not looked at.
    const QStringList parts = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const auto decoded = [](const QString &s) { return QUrl::fromPercentEncoding(s.toUtf8()); };
    if (host == QLatin1String(downloadHost)) {
        // /v0/b/<bucket>/o/<path, encoded as one segment>
        if (parts.size() == 5 && parts[1] == QLatin1String("b") && parts[3] == QLatin1String("o"))
            return StorageRef{decoded(parts[2]), decoded(parts[4])};
        return std::nullopt;
    }
    if (host == QLatin1String(publicHost)) {
        // /<bucket>/<path>
        if (parts.size() < 2) return std::nullopt;
        QStringList path;
        // Each later segment is decoded on its own and rejoined with '/', so "/bkt/a/b%20c.jpg"
        // gives bucket "bkt" and path "a/b c.jpg".
        for (int i = 1; i < parts.size(); ++i) path.append(decoded(parts[i]));
        return StorageRef{decoded(parts[0]), path.join(QLatin1Char('/'))};
    }
    return std::nullopt;
}
