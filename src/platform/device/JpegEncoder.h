#pragma once

// The JPEG re-encoder: reads a picture (EXIF orientation applied), reduces it
// towards a minimum size and writes it as a JPEG, on a worker thread
// (QtConcurrent) so the event loop stays free.
//
// QImageWriter writes no EXIF block: "keep EXIF" can only mean the
// orientation, which is applied to the pixels; the other EXIF fields (camera,
// time, place) are dropped whatever the option says.

#include <QSize>
#include <QString>
#include <QCoroTask>

#include <optional>

struct JpegOptions {
    int quality = 85;
    int minWidth = 1080;
    int minHeight = 1080;
};

class JpegEncoder {
public:
    // The size `source` is reduced to: scaled by max(minW/w, minH/h), so it
    // stays at least the minimum on one side, and never enlarged.
    static QSize targetSize(const QSize &source, int minWidth, int minHeight);

    // Re-encodes `source` to `target`; the target's path when written,
    // nothing when the picture cannot be read or written (with the reason in
    // *error). Blocking: use compress() from the event loop.
    static std::optional<QString> compressNow(const QString &source, const QString &target, const JpegOptions &options,
                                              QString *error = nullptr);
    // compressNow() on a worker; throws std::runtime_error with the reason.
    static QCoro::Task<QString> compress(QString source, QString target, JpegOptions options);
};
