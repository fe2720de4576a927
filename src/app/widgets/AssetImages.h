#pragma once

#include <QQuickImageProvider>

class QQmlEngine;

// Pictures of the app's own assets (qrc:/pics/...) as image://asset/<path>.
// Qt Quick loads every image plugin it has (TIFF, MNG, SVG, ...) the first
// time any picture comes from a file, the home screen's coach avatar
// included; through this provider only the plugin of the file's own type
// loads.
class AssetImages : public QQuickImageProvider {
public:
    AssetImages() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The URL of the asset at `path` (as "pics/..."), or empty when the app
    // has no such picture.
    static QString url(const QString &path);
    static void attach(QQmlEngine *engine);
};
