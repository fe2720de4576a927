#include "device/Cameras.h"

#include <QCameraDevice>
#include <QMediaDevices>

QStringList Cameras::available()
{
    QStringList names;
    for (const QCameraDevice &d : QMediaDevices::videoInputs()) names << d.description();
    return names;
}
