#include "facility/DataDir.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {
QString g_path;
std::unique_ptr<QLockFile> g_lock;
std::unique_ptr<QTemporaryDir> g_temp;
} // namespace

void DataDir::set(const QString &path)
{
    g_path = QDir(path).absolutePath();
    QDir().mkpath(g_path);
    QFile::setPermissions(g_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QString DataDir::path()
{
    if (g_path.isEmpty()) {
        QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (base.isEmpty()) base = QDir::home().filePath(QStringLiteral(".local/share/nalvo"));
        set(base);
    }
    return g_path;
}

QString DataDir::file(const QString &name) { return QDir(path()).filePath(name); }

QString DataDir::subdir(const QString &name)
{
    const QString p = file(name);
    QDir().mkpath(p);
    return p;
}

QString DataDir::tempPath()
{
    const QString parent = subdir(QStringLiteral("tmp"));
    if (!g_temp || !g_temp->isValid() || !g_temp->path().startsWith(parent + QLatin1Char('/')))
        g_temp = std::make_unique<QTemporaryDir>(QDir(parent).filePath(QStringLiteral("run-XXXXXX")));
    return g_temp->isValid() ? g_temp->path() : QString();
}

bool DataDir::lock(QString *error)
{
    if (g_lock) return true;
    const QString real = QDir(path()).canonicalPath();
    auto lock = std::make_unique<QLockFile>(QDir(real).filePath(QStringLiteral(".lock")));
    lock->setStaleLockTime(0); // stale only when its process is gone
    if (lock->tryLock(0)) {
        g_lock = std::move(lock);
        return true;
    }
    if (error) {
        qint64 pid = 0;
        QString host, app;
        if (lock->error() == QLockFile::LockFailedError && lock->getLockInfo(&pid, &host, &app))
            *error = QStringLiteral("The data folder %1 is in use by another process (%2, pid %3)").arg(real, app).arg(pid);
        else
            *error = QStringLiteral("Cannot lock the data folder %1").arg(real);
    }
    return false;
}
