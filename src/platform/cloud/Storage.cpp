/*
 * Keeps objects as plain files under <data>/storage and maps relative paths to them. Every
 * operation goes through filePath(), which refuses any path isValidPath() rejects. Writes and
 * deletes go further through writablePath(), which also refuses paths that cross a symbolic link.
 * Writes use QSaveFile so a stored file is replaced whole or not at all, and reads report anything
 * that is not a regular file as object-not-found.
 */
#include "cloud/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace cloud {

namespace {
// Set only through setInstance(). The destructor clears it when it names that storage, so
// instance() becomes null instead of pointing at a destroyed object.
Storage *g_instance = nullptr;

StorageError notFound(const QString &path)
{
    return StorageError(QStringLiteral("object-not-found"), QStringLiteral("No object exists at %1.").arg(path));
}
} // namespace

// The storage folder is not created here; putData and putFile make the folders each file needs.
Storage::Storage(const QString &dataDir, QObject *parent)
    : QObject(parent), m_root(QDir(dataDir).filePath(QStringLiteral("storage")))
{
}

Storage::~Storage()
{
    if (g_instance == this)
        g_instance = nullptr;
}

Storage *Storage::instance() { return g_instance; }
void Storage::setInstance(Storage *storage) { g_instance = storage; }

bool Storage::isValidPath(const QString &path)
{
    // Rejects empty, absolute, backslash and NUL paths before splitting.
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
        || path.contains(QChar(0)))
        return false;
    // Any second character ':' is refused, which rules out drive letters such as "C:x" and also
    // names like "a:b".
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':')) // "C:..."
        return false;
    const QStringList segments = path.split(QLatin1Char('/'));
    for (const QString &s : segments) {
        // Empty segments catch "a//b" and a trailing "/". The "." and ".." checks catch any step
        // out of a folder, so "a/../b" is refused even though it would land inside.
        if (s.isEmpty() || s == QLatin1String(".") || s == QLatin1String(".."))
            return false;
    }
    return true;
}

QString Storage::pathSegment(const QString &text)
{
    QString out;
    // Works on UTF-8 bytes, so letters are encoded too: "a/1" gives "%61%2F1". Since '.', '/' and
    // '%' are always encoded, the result can never be "." or ".." or contain a separator.
    for (const char byte : text.toUtf8()) {
        const auto b = static_cast<unsigned char>(byte);
        if ((b >= '0' && b <= '9') || b == '-' || b == '_') out += QLatin1Char(char(b));
        else out += QStringLiteral("%%1").arg(uint(b), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString Storage::pathOfDownloadUrl(const QUrl &url) const
{
    if (!url.isLocalFile()) return {};
    // The trailing '/' keeps a sibling folder such as storage2 from passing the prefix test.
    const QString root = QDir(m_root).absolutePath() + QLatin1Char('/');
    // cleanPath resolves ".." before the prefix test, so a URL that steps out and back in maps to
    // its inside path, while one that ends outside is rejected.
    const QString file = QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath());
    if (!file.startsWith(root)) return {};
    const QString path = file.mid(root.size());
    return isValidPath(path) ? path : QString();
}

QString Storage::filePath(const QString &path) const
{
    if (!isValidPath(path))
        throw StorageError(QStringLiteral("invalid-argument"), QStringLiteral("Refused storage path \"%1\".").arg(path));
    return QDir(m_root).filePath(path);
}

QString Storage::writablePath(const QString &path) const
{
    const QString file = filePath(path);
    QString step = m_root;
    // Checks each prefix from the first segment down to the file itself; the root folder is not
    // checked. Segments that do not exist yet are not links, so new files pass.
    for (const QString &segment : path.split(QLatin1Char('/'))) {
        step += QLatin1Char('/') + segment;
        if (QFileInfo(step).isSymLink())
            throw StorageError(QStringLiteral("invalid-argument"),
                               QStringLiteral("Refused storage path \"%1\": it goes through a link.").arg(path));
    }
    return file;
}

QCoro::Task<void> Storage::putData(QString path, QByteArray data)
{
    const QString file = writablePath(path);
    // QSaveFile writes to a temporary file and renames it over the target on commit, so a failed
    // write leaves any earlier object in place.
    QSaveFile f(file);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !f.open(QIODevice::WriteOnly)
        || f.write(data) != data.size() || !f.commit())
        throw StorageError(QStringLiteral("unknown"),
                           QStringLiteral("Cannot store %1: %2").arg(path, f.errorString()));
    co_return;
}

QCoro::Task<void> Storage::putFile(QString path, QString localFile)
{
    // Tested before anything else, so a switched-off upload touches nothing; putData has no such
    // check.
    if (m_failPuts)
        throw StorageError(QStringLiteral("unknown"), QStringLiteral("Cannot store %1: uploads are switched off.").arg(path));
    const QString file = writablePath(path);
    QFile in(localFile);
    if (!in.open(QIODevice::ReadOnly))
        throw StorageError(QStringLiteral("unknown"),
                           QStringLiteral("Cannot read %1: %2").arg(localFile, in.errorString()));
    QSaveFile out(file);
    if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !out.open(QIODevice::WriteOnly))
        throw StorageError(QStringLiteral("unknown"),
                           QStringLiteral("Cannot store %1: %2").arg(path, out.errorString()));
    while (!in.atEnd()) {
        // Copies 64 KiB at a time instead of loading the whole file. A read error or short write
        // stops the loop; QSaveFile then refuses to commit after a failed write, and the check
        // below throws.
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(chunk) != chunk.size())
            break;
    }
    if (in.error() != QFileDevice::NoError || !out.commit())
        throw StorageError(QStringLiteral("unknown"),
                           QStringLiteral("Cannot store %1: %2").arg(path, out.errorString()));
    co_return;
}

QCoro::Task<QUrl> Storage::getDownloadURL(QString path)
{
    const QString file = filePath(path);
    // A folder at the path also counts as not found.
    if (!QFileInfo(file).isFile())
        throw notFound(path);
    co_return QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
}

QCoro::Task<QByteArray> Storage::getData(QString path, qint64 maxSize)
{
    const QString file = filePath(path);
    QFile f(file);
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        throw notFound(path);
    if (f.size() > maxSize)
        throw StorageError(QStringLiteral("download-size-exceeded"),
                           QStringLiteral("%1 is %2 bytes, more than the allowed %3.").arg(path).arg(f.size()).arg(maxSize));
    // Reads at most one byte past the limit, enough to detect a file that grew after the size
    // check without reading all of it.
    const QByteArray data = f.read(maxSize + 1);
    if (data.size() > maxSize) // grew while being read
        throw StorageError(QStringLiteral("download-size-exceeded"),
                           QStringLiteral("%1 is larger than the allowed %2 bytes.").arg(path).arg(maxSize));
    co_return data;
}

QCoro::Task<void> Storage::remove(QString path)
{
    // Goes through writablePath, so a path through a link is refused instead of deleting outside
    // the storage folder. A missing file or a folder is object-not-found.
    const QString file = writablePath(path);
    if (!QFileInfo(file).isFile())
        throw notFound(path);
    if (!QFile::remove(file))
        throw StorageError(QStringLiteral("unknown"), QStringLiteral("Cannot delete %1.").arg(path));
    co_return;
}

QCoro::Task<QStringList> Storage::listAll(QString folder)
{
    // Uses writablePath, so the listed folder cannot be reached through a link, and an empty
    // folder argument is refused as invalid. Hidden files are included but not symbolic links or
    // subfolders, and each entry is returned as folder + "/" + name.
    const QString dir = writablePath(folder);
    QStringList paths;
    for (const QString &name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name))
        paths.append(folder + QLatin1Char('/') + name);
    co_return paths;
}

} // namespace cloud
