#include "device/Cameras.h"

#include <QDir>
#include <QFile>

// The list is read from the kernel's video devices: asking the multimedia
// backend would load it (tens of milliseconds) before the first frame, and
// the camera screens read the list again through Qt Multimedia anyway.
QStringList Cameras::available()
{
    QStringList names;
    const QDir sys(QStringLiteral("/sys/class/video4linux"));
    for (const QString &entry : sys.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        QFile name(sys.filePath(entry + QStringLiteral("/name")));
        names << (name.open(QIODevice::ReadOnly) ? QString::fromUtf8(name.readAll()).trimmed() : entry);
    }
    return names;
}
