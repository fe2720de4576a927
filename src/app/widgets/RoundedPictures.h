#pragma once

#include <QImage>
#include <QQuickAsyncImageProvider>
#include <QSize>
#include <QUrl>

class QQmlEngine;

// The pictures of RoundedPicture (image://roundedpicture/RADIUS/URL, URL
// percent-encoded, the size asked in pixels): the picture at URL scaled to
// cover that size, centred, and cut to a rectangle with corners of RADIUS
// pixels. Read, scaled and cut away from the UI thread and kept in the image
// cache, so that a list's rows show their pictures without drawing them.
class RoundedPictures : public QQuickAsyncImageProvider {
public:
    static constexpr const char *providerId = "roundedpicture";

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // `picture` covering `size` (the picture's own size when `size` is not
    // valid), centred and cut to corners of `radius`, at most half the size.
    static QImage draw(const QImage &picture, const QSize &size, double radius);
    static void attach(QQmlEngine *engine);
};
