/*
 * Reduces a picture towards a minimum size and rewrites it as a JPEG. targetSize picks the size,
 * compressNow reads at that size with EXIF orientation applied and writes the file, and compress
 * runs compressNow on a worker and turns its reason into an exception.
 */
#include "device/JpegEncoder.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

#include <algorithm>
#include <cmath>
#include <stdexcept>

QSize JpegEncoder::targetSize(const QSize &source, int minWidth, int minHeight)
{
    if (source.isEmpty()) return source;
    // The larger ratio keeps the shorter side at its minimum. For example, 4000x3000 with
    // 1080x1080 gives max(0.27, 0.36) = 0.36, so 1440x1080. A source already smaller gives 1 and
    // stays unchanged.
    const double factor = std::min(1.0, std::max(double(minWidth) / source.width(), double(minHeight) / source.height()));
    if (factor >= 1.0) return source;
    // Each side is rounded and kept at least 1 pixel, so a very thin picture never scales to zero.
    return QSize(std::max(1, int(std::lround(source.width() * factor))),
                 std::max(1, int(std::lround(source.height() * factor))));
}

std::optional<QString> JpegEncoder::compressNow(const QString &source, const QString &target,
                                                const JpegOptions &options, QString *error)
{
    QImageReader reader(source);
    reader.setAutoTransform(true);
    // Decoding at the reduced size spares the memory of a full 12 MP frame.
    QSize size = reader.size();
    // The reader's size is the stored, unrotated one. Swapping it for a 90-degree rotation makes
    // the minimum apply to the upright picture.
    if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
        size.transpose();
    const QSize scaled = targetSize(size, options.minWidth, options.minHeight);
    // An unknown size skips scaling, and the full picture is decoded.
    if (size.isValid() && scaled != size) {
        QSize readSize = scaled;
        // The scaled size applies to the stored frame, so the upright target is swapped back
        // before it is requested.
        if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) readSize.transpose();
        reader.setScaledSize(readSize);
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        if (error) *error = reader.errorString();
        return std::nullopt;
    }
    QImageWriter writer(target, "jpeg");
    writer.setQuality(options.quality);
    if (!writer.write(image)) {
        if (error) *error = writer.errorString();
        return std::nullopt;
    }
    return target;
}

QCoro::Task<QString> JpegEncoder::compress(QString source, QString target, JpegOptions options)
{
    auto work = QtConcurrent::run([source, target, options] {
        QString error;
        const std::optional<QString> out = compressNow(source, target, options, &error);
        // The path and the reason travel back together, and the coroutine throws with the reason
        // when nothing was written.
        return std::make_pair(out, error);
    });
    const auto [out, error] = co_await work;
    if (!out) throw std::runtime_error(error.toStdString());
    co_return *out;
}
