/*
 * Decodes barcodes through a reader function looked up once in a separate module, either on the
 * calling thread or on a QtConcurrent worker. For camera frames, at most one decode runs at a
 * time: submit sets the busy flag and starts run, which clears it when the result arrives. A
 * shared alive flag lets a run that outlives its decoder end without touching it.
 */
#include "device/BarcodeDecoder.h"

#include "device/BesideModule.h"

#include <QCoroFuture>
#include <QDebug>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

BarcodeReader reader()
{
    // Looked up once per process; a failed lookup is cached as nullptr, logged once and never
    // retried.
    static const BarcodeReader read = [] {
        QString error;
        const auto found = reinterpret_cast<BarcodeReader>(resolveBesideModule(NALVO_BARCODE_MODULE, kBarcodeReader, &error));
        if (!found) qWarning().noquote() << "No barcode reader:" << error;
        return found;
    }();
    return read;
}

} // namespace

BarcodeDecoder::~BarcodeDecoder() { *m_alive = false; }

QList<DecodedBarcode> BarcodeDecoder::decode(const QImage &image)
{
    if (image.isNull()) return {};
    const BarcodeReader read = reader();
    if (!read) return {};
    // One luminance plane: what the reader works on anyway.
    const QImage grey = image.format() == QImage::Format_Grayscale8
                            ? image
                            : image.convertToFormat(QImage::Format_Grayscale8);
    QList<DecodedBarcode> found;
    read(grey, &found);
    return found;
}
QCoro::Task<QList<DecodedBarcode>> BarcodeDecoder::decodeOffLoop(QImage image)
{
    // The image is captured by value, so the worker holds its own reference.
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
    // Copied into the coroutine before it suspends: after the await only this copy may be read,
    // and false there means the destructor has run.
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
