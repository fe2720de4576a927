#pragma once

// Barcodes as ZXing's writer draws them, for the decoder's tests and
// benchmark (header only: the platform tests do not link the app).

#include <QImage>
#include <QPainter>
#include <QString>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

// The barcode on a white margin, in grey.
inline QImage drawBarcode(ZXing::BarcodeFormat format, const QString &text, int width = 400, int height = 200)
{
    const ZXing::BitMatrix m = ZXing::MultiFormatWriter(format).setMargin(20).encode(text.toStdString(), width, height);
    QImage image(m.width(), m.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < m.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < m.width(); ++x) line[x] = m.get(x, y) ? 0 : 255;
    }
    return image;
}

// A 1280 x 720 colour camera frame: a label with the barcode on a table.
inline QImage cameraFrame(ZXing::BarcodeFormat format, const QString &text)
{
    QImage frame(1280, 720, QImage::Format_RGB32);
    frame.fill(QColor(0x6d, 0x5a, 0x48));
    QPainter p(&frame);
    p.fillRect(QRect(330, 150, 620, 420), QColor(0xf4, 0xf1, 0xea));
    p.drawImage(430, 260, drawBarcode(format, text, 420, 200));
    return frame;
}
