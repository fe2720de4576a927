#include "facility/DataDir.h"

#include <QDir>
#include <QStandardPaths>

namespace { QString g_path; }

void DataDir::set(const QString &path)
{
    g_path = QDir(path).absolutePath();
    QDir().mkpath(g_path);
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
