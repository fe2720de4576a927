#include "facility/OwnerOnly.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace OwnerOnly {

bool tighten(const QStringList &paths)
{
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    bool ok = true;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.exists() || !(info.permissions() & others)) continue;
        if (!QFile::setPermissions(path, info.permissions() & kFolder)) ok = false;
    }
    return ok;
}

bool makeFolder(const QString &path) { return QDir().mkpath(path) && tighten({path}); }

} // namespace OwnerOnly
