#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Sample photos for the kit gallery's image page, written into the local
// storage (a drawn picture, and one just over the download limit).
class KitGallerySamples : public QObject {
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;
    // The storage path of a drawn photo.
    Q_INVOKABLE QString storedPhoto();
    // The storage path of an object one byte over the photo limit.
    Q_INVOKABLE QString oversizedPhoto();
};
