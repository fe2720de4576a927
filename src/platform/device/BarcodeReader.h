#pragma once

// The barcode reader (ZXing-C++) is a module of its own (device/barcode/),
// opened through kBarcodeReader on the first decode: linked in, its library
// would load at every start.

#include <QImage>
#include <QList>
#include <QString>

struct DecodedBarcode {
    QString text;   // as encoded, exactly
    QString format; // "EAN-13", "EAN-8", "UPC-A", "UPC-E", "Code128"
};

// The module's one export: every product barcode of a Grayscale8 image, in
// the reader's order, appended to `found`. Safe on any thread.
using BarcodeReader = void (*)(const QImage &grey, QList<DecodedBarcode> *found);
inline constexpr char kBarcodeReader[] = "nalvo_read_barcodes";
