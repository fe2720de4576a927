/*
 * Renders a Qt Quick item to an image at captureBoundaryPixelRatio, waits for the grab's ready
 * signal, then turns the pixels into PNG bytes. Usually the pixels are copied as straight RGBA
 * bytes and encoded with QtConcurrent on a thread-pool thread. When conversion to RGBA fails, the
 * rendered image is encoded as it is on the calling thread.
 */
#include "utils/ScreenCapture.h"

#include "facility/NextSignal.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QtConcurrent>
#include <cmath>
#include <stdexcept>

#include <QCoroFuture>
#include <QCoroTask>

namespace {

// Returns empty bytes when saving fails, which both callers read as a failed encoding.
QByteArray encodePng(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return png;
}

} // namespace

QCoro::Task<std::optional<QByteArray>> captureBoundaryPng(QQuickItem *boundary)
{
    if (!boundary || !boundary->window() || boundary->width() <= 0 || boundary->height() <= 0) co_return std::nullopt;
    // The target is in image pixels: a 100.4×50 item at ratio 3 asks for 302×150, rounding up.
    const QSize target(int(std::ceil(boundary->width() * captureBoundaryPixelRatio)),
                       int(std::ceil(boundary->height() * captureBoundaryPixelRatio)));
    QSharedPointer<QQuickItemGrabResult> grab = boundary->grabToImage(target);
    if (!grab) co_return std::nullopt;
    NextSignal signal(grab.data(), &QQuickItemGrabResult::ready);
    co_await signal;

    QImage rendered = grab->image();
    grab.reset();
    if (rendered.isNull()) co_return std::nullopt;

    // Straight (not premultiplied) RGBA bytes, copied, then encoded off the loop.
    QImage raw = rendered.convertToFormat(QImage::Format_RGBA8888);
    if (!raw.isNull()) {
        rendered = QImage();
        const int width = raw.width();
        const int height = raw.height();
        const qsizetype stride = raw.bytesPerLine();
        // The worker gets its own copy of the bytes plus width, height and stride; the QImage
        // rebuilt there wraps that copy, which lives as long as the lambda runs.
        const QByteArray pixels(reinterpret_cast<const char *>(raw.constBits()), raw.sizeInBytes());
        raw = QImage();
        QFuture<QByteArray> encoding = QtConcurrent::run([pixels, width, height, stride] {
            const QImage image(reinterpret_cast<const uchar *>(pixels.constData()), width, height, stride,
                               QImage::Format_RGBA8888);
            return encodePng(image);
        });
        const QByteArray png = co_await encoding;
        // On this path a failed encoding throws, while the fallback below returns nothing.
        if (png.isEmpty()) throw std::runtime_error("PNG encoding of the captured view failed");
        co_return QByteArray(png.constData(), png.size());
    }

    // No raw pixels: let the image encode itself as it is.
    const QByteArray png = encodePng(rendered);
    if (png.isEmpty()) co_return std::nullopt;
    co_return png;
}
