/*
 * Camera frames reach the decoder through onFrame, and its reports pass the onDecoded throttle
 * into _onDetect; typed codes and gallery pictures enter _onDetect directly. _onDetect is the
 * single gate: it drops input while m_processing is set, or when the code matches a recent failure
 * whose toast still shows, and otherwise sets m_processing and opens one of two pages. Each page's
 * coroutine awaits that page's result and then either closes the scanner or clears m_processing so
 * detections resume. start() has to run before any frame arrives, since it creates the camera and
 * the decoder.
 */
#include "screens/camera/BarcodeScannerScreenState.h"

#include "device/BarcodeDecoder.h"
#include "device/CameraDevice.h"
#include "device/ImagePicker.h"
#include "facility/Navigator.h"
#include "screens/camera/BarcodeProcessingState.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QImageReader>

namespace {
// Only ASCII A–Z and a–z count: "4006381333931" gives false and goes to the lookup, "AB-12" gives
// true and opens the invalid-code page; letters outside ASCII give false.
bool hasLatinLetter(const QString &text)
{
    for (const QChar c : text)
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            return true;
    return false;
}
} // namespace

BarcodeScannerScreenState::BarcodeScannerScreenState(QObject *parent) : QObject(parent) {}

BarcodeScannerScreenState::~BarcodeScannerScreenState()
{
    // m_camera stays null when start() never ran.
    if (m_camera) m_camera->stop();
}

void BarcodeScannerScreenState::setMealType(const QString &mealType)
{
    if (mealType == m_mealType) return;
    m_mealType = mealType;
    emit mealTypeChanged();
}

void BarcodeScannerScreenState::setRouteId(int routeId)
{
    if (routeId == m_routeId) return;
    m_routeId = routeId;
    emit routeIdChanged();
}

bool BarcodeScannerScreenState::cameraAvailable() const { return m_camera && m_camera->isAvailable(); }

QObject *BarcodeScannerScreenState::cameraObject() const { return m_camera; }

void BarcodeScannerScreenState::setProcessing(bool processing)
{
    if (processing == m_processing) return;
    m_processing = processing;
    emit processingChanged();
}

// A routeId of 0 means QML never set it, so the screen counts as closed.
bool BarcodeScannerScreenState::mounted() const { return m_routeId && Navigator::instance()->contains(m_routeId); }

void BarcodeScannerScreenState::start()
{
    // A second call returns here, so the signal connections are never made twice.
    if (m_camera) return;
    m_camera = new CameraDevice(this);
    m_decoder = new BarcodeDecoder(this);
    connect(m_camera, &CameraDevice::frameReady, this, &BarcodeScannerScreenState::onFrame);
    connect(m_decoder, &BarcodeDecoder::detected, this, &BarcodeScannerScreenState::onDecoded);
    emit cameraChanged();
    m_camera->start();
}

void BarcodeScannerScreenState::onFrame(const QImage &frame)
{
    // The decoder drops what comes while it is busy.
    if (!m_processing) m_decoder->submit(frame);
}

void BarcodeScannerScreenState::onDecoded(const QStringList &texts)
{
    // The timer is invalid until the first pass, so the first report always goes through. It
    // restarts only on reports that pass: with reports at 0, 100 and 300 ms, the one at 100 is
    // dropped.
    if (m_sinceDetection.isValid() && m_sinceDetection.elapsed() < kDetectionPauseMs) return;
    m_sinceDetection.start();
    _onDetect(texts);
}

bool BarcodeScannerScreenState::blocked(const QString &code) const
{
    const AppToast *toast = AppToast::instance();
    // All three must hold, so the same code can be retried once its toast is replaced or starts
    // hiding.
    return code == m_failedCode && toast->currentId() == m_failedToastId && !toast->isHiding(m_failedToastId);
}

void BarcodeScannerScreenState::_onDetect(const QStringList &barcodes)
{
    // Setting processing here also stops onFrame from submitting frames until the page returns.
    if (m_processing || barcodes.isEmpty()) return;
    const QString code = barcodes.first();
    if (code.isEmpty() || blocked(code)) return;
    setProcessing(true);
    if (hasLatinLetter(code)) _showInvalidBarcodeScreen(code);
    else _processBarcode(code);
}

QCoro::Task<void> BarcodeScannerScreenState::_processBarcode(QString code)
{
    QPointer<BarcodeScannerScreenState> self(this);
    auto *lookup = new BarcodeProcessingState(code, m_mealType, this);
    lookup->setControllers(m_controllers);
    auto *nav = Navigator::instance();
    auto opened = nav->openForResult(Navigator::Page, QString::fromLatin1(BarcodeProcessingState::source),
                                     {{QStringLiteral("state"), QVariant::fromValue<QObject *>(lookup)}});
    // The route id is read right after the open, and the lookup uses it as its own screen.
    lookup->start(nav->topRouteId());
    const QVariant result = co_await opened;
    // The outcome is read before the object is scheduled for deletion.
    const bool failed = lookup->outcome() == BarcodeProcessingState::Outcome::Failed;
    lookup->deleteLater();
    if (!self || !mounted()) co_return;
    if (result.toBool()) {
        nav->close(m_routeId, true);
        co_return;
    }
    // The toast current at this point is the one the lookup raised on failure; blocked() compares
    // against its id.
    if (failed) {
        m_failedCode = code;
        m_failedToastId = AppToast::instance()->currentId();
    }
    setProcessing(false);
}

QCoro::Task<void> BarcodeScannerScreenState::_showInvalidBarcodeScreen(QString code)
{
    QPointer<BarcodeScannerScreenState> self(this);
    auto shown = Navigator::instance()->openForResult(Navigator::Page, QString::fromLatin1(invalidSource),
                                                      {{QStringLiteral("scannedText"), code}});
    const QVariant result = co_await shown;
    if (!self || !mounted()) co_return;
    // An invalid or non-bool result reads as false and closes the scanner.
    if (result.toBool()) setProcessing(false);
    else Navigator::instance()->close(m_routeId);
}

// A blank entry trims to an empty string, which _onDetect drops.
void BarcodeScannerScreenState::submitTypedCode(const QString &code) { _onDetect({code.trimmed()}); }

void BarcodeScannerScreenState::pickPicture() { _pickPicture(); }

QCoro::Task<void> BarcodeScannerScreenState::_pickPicture()
{
    QPointer<BarcodeScannerScreenState> self(this);
    auto picking = ImagePicker::pickImage();
    const std::optional<QString> path = co_await picking;
    if (!self || !path) co_return;
    QImageReader reader(*path);
    // This applies the image's stored orientation, so a rotated photo is decoded upright.
    reader.setAutoTransform(true);
    auto decoding = BarcodeDecoder::decodeOffLoop(reader.read());
    const QList<DecodedBarcode> found = co_await decoding;
    if (!self) co_return;
    if (found.isEmpty()) {
        AppToast::error(AppTranslations::tr(QStringLiteral("common.error")),
                        AppTranslations::tr(QStringLiteral("camera.noBarcodeInPicture")));
        co_return;
    }
    QStringList texts;
    // Every decoded text is passed on, and _onDetect uses only the first.
    for (const DecodedBarcode &b : found) texts << b.text;
    _onDetect(texts);
}
