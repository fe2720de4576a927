#pragma once

// Reads product barcodes (EAN-13, EAN-8, UPC-A, UPC-E, Code 128; no other
// symbology, QR codes never) from images with the barcode reader module.
//
// decode() works on any thread. submit() decodes a camera frame on a worker
// and drops frames that arrive while one is being decoded, so a slow frame
// never queues up behind the preview.

#include "device/BarcodeReader.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoroTask>

class BarcodeDecoder : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~BarcodeDecoder() override;

    // Every barcode found, in the decoder's reading order.
    static QList<DecodedBarcode> decode(const QImage &image);
    // decode() on a worker thread.
    static QCoro::Task<QList<DecodedBarcode>> decodeOffLoop(QImage image);

    // Starts decoding `frame` on a worker; false (dropped) while busy.
    bool submit(const QImage &frame);
    bool isBusy() const { return m_busy; }

signals:
    // The texts of the barcodes of one frame; only frames with a barcode.
    void detected(const QStringList &texts);

private:
    QCoro::Task<void> run(QImage frame);
    bool m_busy = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
