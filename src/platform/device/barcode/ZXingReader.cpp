// The barcode reader module: ZXing-C++ behind kBarcodeReader.
#include "device/BarcodeReader.h"

// Results as UTF-8 text (the coming default of the library).
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

namespace {

const ZXing::BarcodeFormats kFormats = ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::EAN8 |
                                       ZXing::BarcodeFormat::UPCA | ZXing::BarcodeFormat::UPCE |
                                       ZXing::BarcodeFormat::Code128;

} // namespace

extern "C" Q_DECL_EXPORT void nalvo_read_barcodes(const QImage &grey, QList<DecodedBarcode> *found)
{
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(kFormats);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    // One pyramid level: ZXing 1.4 (as Debian builds it, with assertions)
    // aborts when it compares a linear code found on several levels.
    hints.setTryDownscale(false);
    for (const ZXing::Result &r : ZXing::ReadBarcodes(view, hints)) {
        if (!r.isValid()) continue;
        found->append({QString::fromStdString(r.text()), QString::fromLatin1(ZXing::ToString(r.format()))});
    }
}
