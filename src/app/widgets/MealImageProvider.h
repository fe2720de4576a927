#pragma once

#include "services/StorageImage.h"

#include <QImage>
#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QUrl>
#include <optional>

#include <QCoroTask>

class QQmlEngine;

// An image source for a view: what to load and at what width to decode it
// (0: as it is).
struct MealImageSource {
    QUrl url;
    int decodeWidth = 0;
};

// The source of a photo reference; nothing for no reference (and for an
// outside address that is not an http(s) URL).
std::optional<MealImageSource> mealImageProvider(const QString &reference, int cacheWidth = 0);

// The image provider "fbstorage" behind FirebaseStorageImage::url().
class FirebaseStorageImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr const char *providerId = FirebaseStorageImage::providerId;
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;
};

// QML singleton "MealImages".
class MealImages : public QObject {
    Q_OBJECT
public:
    static MealImages *instance();
    // Installs the image provider and the cached network access on an engine
    // (before it loads anything).
    static void attach(QQmlEngine *engine);

    // {source, decodeWidth}: the source of `reference` for a view `width`
    // wide (NaN or infinite: decoded at full size) on a screen of `pixelRatio`.
    Q_INVOKABLE QVariantMap source(const QString &reference, double width, double pixelRatio) const;
    Q_INVOKABLE QString kindOf(const QString &reference) const;

private:
    using QObject::QObject;
};
