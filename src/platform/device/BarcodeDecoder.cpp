#include "device/BarcodeDecoder.h"

#include <QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

// Results as UTF-8 text (the coming default of the library).
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

namespace {

const ZXing::BarcodeFormats kFormats = ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::EAN8 |
                                       ZXing::BarcodeFormat::UPCA | ZXing::BarcodeFormat::UPCE |
                                       ZXing::BarcodeFormat::Code128;

} // namespace

BarcodeDecoder::~BarcodeDecoder() { *m_alive = false; }

QList<DecodedBarcode> BarcodeDecoder::decode(const QImage &image)
{
    if (image.isNull()) return {};
    // One luminance plane: what the reader works on anyway.
    const QImage grey = image.format() == QImage::Format_Grayscale8
                            ? image
                            : image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(kFormats);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    // One pyramid level: ZXing 1.4 (as Debian builds it, with assertions)
    // aborts when it compares a linear code found on several levels.
    hints.setTryDownscale(false);
    QList<DecodedBarcode> found;
    for (const ZXing::Result &r : ZXing::ReadBarcodes(view, hints)) {
        if (!r.isValid()) continue;
        found.append({QString::fromStdString(r.text()), QString::fromLatin1(ZXing::ToString(r.format()))});
    }
    return found;
}

QCoro::Task<QList<DecodedBarcode>> BarcodeDecoder::decodeOffLoop(QImage image)
{
    auto future = QtConcurrent::run([image] { return decode(image); });
    co_return co_await future;
}

bool BarcodeDecoder::submit(const QImage &frame)
{
    if (m_busy || frame.isNull()) return false;
    m_busy = true;
    run(frame);
    return true;
}

QCoro::Task<void> BarcodeDecoder::run(QImage frame)
{
    const std::shared_ptr<bool> alive = m_alive;
    auto decoding = decodeOffLoop(std::move(frame));
    const QList<DecodedBarcode> found = co_await decoding;
    if (!*alive) co_return;
    m_busy = false;
    if (found.isEmpty()) co_return;
    QStringList texts;
    for (const DecodedBarcode &b : found) texts << b.text;
    emit detected(texts);
}
