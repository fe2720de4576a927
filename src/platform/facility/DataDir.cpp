/*
 * Chooses, checks and creates the data folder and builds paths inside it. The chosen path, the
 * folder lock and a temporary folder are kept in process-wide state. path() falls back on the
 * default folder on first use, and lock() holds a FileLock on the folder's .lock file, turning a
 * failure into a readable reason.
 */
#include "facility/DataDir.h"

#include "facility/FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
QString g_path;
std::unique_ptr<FileLock> g_lock;
std::unique_ptr<QTemporaryDir> g_temp;

// No block or no file entry left for a new file, for this user.
bool diskFull(const QString &folder)
{
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(folder).constData(), &st) != 0) return false;
    // A failing statvfs counts as not full. When the file system reports no file entries (f_files
    // 0), only the free blocks decide.
    return st.f_bavail == 0 || (st.f_files > 0 && st.f_favail == 0);
}
} // namespace

bool DataDir::set(const QString &path, QString *error)
{
    // Resolved against the working directory now, so a later change of directory does not move the
    // folder.
    const QString absolute = QDir(path).absolutePath();
    // Files and folders made from here on are the owner's alone, whatever the
    // folder's own mode.
    ::umask(S_IRWXG | S_IRWXO);
    const QFileInfo info(absolute);
    // A folder that already exists is checked but never re-moded; the first failing check gives
    // the reason.
    if (info.exists()) {
        QString why;
        if (!info.isDir())
            why = QStringLiteral("The data folder %1 is not a folder").arg(absolute);
        else if (info.ownerId() != ::geteuid())
            // Its owner could swap what is in it at any time, or read it all.
            why = QStringLiteral("The data folder %1 belongs to another user: choose a folder of your own")
                      .arg(absolute);
        else if (info.permissions() & (QFile::WriteGroup | QFile::WriteOther))
            why = QStringLiteral("The data folder %1 can be written by other users: choose a folder of your own, "
                                 "or take their write access away (chmod go-w)")
                      .arg(absolute);
        if (!why.isEmpty()) {
            if (error) *error = why;
            return false;
        }
    } else if (!QDir().mkpath(absolute)
               || !QFile::setPermissions(absolute, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        if (error) *error = QStringLiteral("Cannot create the data folder %1").arg(absolute);
        return false;
    }
    g_path = absolute;
    return true;
}

QString DataDir::defaultPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Falls back on ~/.local/share/nalvo when Qt gives no app data location.
    return base.isEmpty() ? QDir::home().filePath(QStringLiteral(".local/share/nalvo")) : base;
}

QString DataDir::path()
{
    if (g_path.isEmpty()) {
        QString error;
        // qFatal ends the process, so path() never returns an empty path.
        if (!set(defaultPath(), &error)) qFatal("%s", qPrintable(error));
    }
    return g_path;
}

QString DataDir::file(const QString &name) { return QDir(path()).filePath(name); }

QString DataDir::subdir(const QString &name)
{
    const QString p = file(name);
    // The path is returned whether or not mkpath succeeded.
    QDir().mkpath(p);
    return p;
}

QString DataDir::tempPath()
{
    const QString parent = subdir(QStringLiteral("tmp"));
    // A new folder is made when none exists, when the last could not be made, or when it lies
    // outside the current data folder's tmp after set() chose another folder. Replacing g_temp
    // deletes the old folder.
    if (!g_temp || !g_temp->isValid() || !g_temp->path().startsWith(parent + QLatin1Char('/')))
        g_temp = std::make_unique<QTemporaryDir>(QDir(parent).filePath(QStringLiteral("run-XXXXXX")));
    return g_temp->isValid() ? g_temp->path() : QString();
}

bool DataDir::lock(QString *error)
{
    // A lock this process already holds is kept, so a second call succeeds at once.
    if (g_lock) return true;
    const QString real = QDir(path()).canonicalPath();
    auto lock = std::make_unique<FileLock>(QDir(real).filePath(QStringLiteral(".lock")));
    // A timeout of 0 does not wait for another holder.
    if (lock->tryLock(0)) {
        // Kept in g_lock until the process ends, which keeps the lock held.
        g_lock = std::move(lock);
        return true;
    }
    // Held means a live process has the file, named as "(app, pid 1234)" when the file says who.
    // Otherwise a full disk, found by errno or by statvfs, is reported before the system's own
    // message.
    if (error) {
        if (lock->error() == FileLock::Error::Held) {
            const auto owner = lock->owner();
            *error = owner ? QStringLiteral("The data folder %1 is in use by another process (%2, pid %3)")
                                 .arg(real, owner->app)
                                 .arg(owner->pid)
                           : QStringLiteral("The data folder %1 is in use by another process").arg(real);
        } else if (lock->systemError() == ENOSPC || lock->systemError() == EDQUOT || diskFull(real)) {
            *error = QStringLiteral("Cannot lock the data folder %1: the disk is full").arg(real);
        } else {
            *error = QStringLiteral("Cannot lock the data folder %1: %2").arg(real, qt_error_string(lock->systemError()));
        }
    }
    return false;
}
