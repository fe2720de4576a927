/*
 * Drives one camera page of product submission. start() opens a CameraDevice and rotates tips.
 * Navigator depth changes release the device while another page is on top and reopen it when this
 * page is on top again. A capture writes a fresh temporary JPEG whose path puts the page into
 * review, and usePhoto passes it on to the nutrition step or to submission. Coroutines check
 * QPointers after each await, and _initializeCamera compares m_camera with the device it created,
 * so a start that was overtaken by a release stops quietly.
 */
#include "screens/camera/ProductPhotoCameraState.h"

#include "device/CameraDevice.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "coordinators/ProductFlow.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "services/AppToast.h"

#include <QCoroTimer>
#include <QDir>
#include <QTimer>

namespace {
// The title is always the common error text; only the message key varies.
void errorToast(const char *key)
{
    AppToast::error(AppTranslations::tr(QStringLiteral("common.error")), AppTranslations::tr(QString::fromLatin1(key)));
}

// A new file name per picture, so a retaken photo never replaces the first.
QString photoFile(const QString &kind)
{
    // The counter is static, so it is shared by every instance. With the millisecond clock it
    // gives names like product_front_<ms>_1.jpg, so two shots in the same millisecond still
    // differ.
    static int counter = 0;
    const QString dir = DataDir::tempPath();
    // An empty temporary folder path throws instead of building a relative file name.
    if (dir.isEmpty()) throw CameraError(QStringLiteral("noTemporaryFolder"), QStringLiteral("No temporary folder"));
    return QDir(dir).filePath(QStringLiteral("product_%1_%2_%3.jpg").arg(kind).arg(Clock::nowMs()).arg(++counter));
}
} // namespace

ProductPhotoCameraState::ProductPhotoCameraState(QObject *parent) : QObject(parent)
{
    // The tip hides every 3000 ms; the single-shot fade timer then advances the index 1000 ms
    // later and shows the tip again. With two tips the index goes 0, then 1, then (1+1)%2 = 0.
    m_tipTimer.setInterval(kTipPeriodMs);
    connect(&m_tipTimer, &LoopTimer::timeout, this, [this] {
        setTipShown(false);
        m_fadeTimer.start();
    });
    m_fadeTimer.setSingleShot(true);
    m_fadeTimer.setInterval(kTipFadeMs);
    connect(&m_fadeTimer, &LoopTimer::timeout, this, [this] {
        m_tipIndex = (m_tipIndex + 1) % int(_photoTips().size());
        setTipShown(true);
    });
    // Every push or pop on the navigator rechecks whether this page is covered.
    connect(Navigator::instance(), &Navigator::depthChanged, this, &ProductPhotoCameraState::followCover);
}

// Stops the device on destruction, since the camera is a child of this object.
ProductPhotoCameraState::~ProductPhotoCameraState() { releaseCamera(); }

void ProductPhotoCameraState::setNutrition(bool nutrition)
{
    // The tip list depends on the step, so tipChanged is emitted as well as argsChanged.
    if (nutrition == m_nutrition) return;
    m_nutrition = nutrition;
    emit argsChanged();
    emit tipChanged();
}

void ProductPhotoCameraState::setRouteId(int routeId)
{
    if (routeId == m_routeId) return;
    m_routeId = routeId;
    emit argsChanged();
}

QObject *ProductPhotoCameraState::cameraObject() const { return m_camera; }

QUrl ProductPhotoCameraState::capturedImageUrl() const
{
    return m_capturedImagePath.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_capturedImagePath);
}

bool ProductPhotoCameraState::mounted() const { return m_routeId && Navigator::instance()->contains(m_routeId); }

QString ProductPhotoCameraState::line(const char *front, const char *nutrition) const
{
    return QString::fromUtf8(m_nutrition ? nutrition : front);
}

void ProductPhotoCameraState::start()
{
    // Only the first call starts anything. Later starts come from followCover.
    if (m_started) return;
    m_started = true;
    _initializeCamera();
    _startTipRotation();
}

void ProductPhotoCameraState::releaseCamera()
{
    // Deletion is deferred to the event loop, and m_camera is nulled at once, so a coroutine
    // holding its own QPointer to the device sees it vanish only later.
    if (m_camera) {
        m_camera->stop();
        m_camera->deleteLater();
    }
    m_camera = nullptr;
    // Signals fire only when a visible flag actually changed, so repeated releases emit nothing.
    // startFailure is left as it was.
    const bool changed = m_isCameraInitialized || m_isFlashOn;
    m_isCameraInitialized = false;
    m_isFlashOn = false;
    if (changed) {
        emit cameraChanged();
        emit flashChanged();
    }
}

void ProductPhotoCameraState::followCover()
{
    // Ignored before start() and after the route has left the navigator.
    if (!m_started || !mounted()) return;
    const bool covered = Navigator::instance()->topPageId() != m_routeId;
    if (covered == m_covered) return;
    m_covered = covered;
    // Covering releases the device. Uncovering starts a new one, and any captured photo and its
    // review stay.
    if (covered) releaseCamera();
    else _initializeCamera();
}

QCoro::Task<void> ProductPhotoCameraState::_initializeCamera()
{
    QPointer<ProductPhotoCameraState> self(this);
    // Any previous device is released first, so the state holds at most one CameraDevice.
    releaseCamera();
    auto *camera = new CameraDevice(this);
    m_camera = camera;
    m_startFailure.clear();
    emit cameraChanged();
    // With no camera, failStart shows the toast and sets startFailure, and the new device stays in
    // m_camera.
    if (!camera->isAvailable()) {
        qCWarning(lcCamera).noquote() << QStringLiteral("ERROR: No cameras available.");
        failStart("camera.noCamerasFound");
        co_return;
    }
    try {
        QString failure;
        // The error message is recorded into the coroutine's local variable. The connection's
        // context is the camera, so the connection ends with the device.
        const auto onError = connect(camera, &CameraDevice::errorOccurred, camera,
                                     [&failure](const QString &message) { failure = message; });
        camera->start();
        if (!camera->isActive() && failure.isEmpty()) {
            // Woken when it runs or reports a failure: a camera that cannot
            // start says so at once, rather than after the whole time.
            QTimer wake;
            wake.setSingleShot(true);
            connect(camera, &CameraDevice::activeChanged, &wake, [&wake] { wake.start(0); });
            connect(camera, &CameraDevice::errorOccurred, &wake, [&wake] { wake.start(0); });
            // Waits at most kStartTimeoutMs (10000 ms). Either signal restarts the timer at 0, so
            // the await resumes on the next turn of the event loop.
            wake.start(kStartTimeoutMs);
            auto woken = qCoro(&wake).waitForTimeout();
            co_await woken;
        }
        if (!self) co_return;
        // When self is gone the function has already returned, because the camera, a child of this
        // object, took the connection with it.
        disconnect(onError);
        if (m_camera != camera) co_return; // released meanwhile (covered or closed)
        // A camera still inactive after the wait throws, carrying the reported message if there
        // was one.
        if (!camera->isActive())
            throw CameraError(QStringLiteral("cameraNotReady"), failure.isEmpty() ? QStringLiteral("The camera did not start") : failure);
        camera->setFocusMode(CameraDevice::FocusMode::Auto);
        qCDebug(lcCamera).noquote() << line("INFO: Camera focus mode set to AUTO successfully.",
                                            "INFO: Nutrition screen camera focus mode set to AUTO successfully.");
        m_isCameraInitialized = true;
        emit cameraChanged();
    } catch (const CameraError &e) {
        qCWarning(lcCamera).noquote() << line("ERROR: Camera initialization or focus set failed: ",
                   "ERROR: Nutrition screen camera initialization or focus set failed: ") +
              e.code() + QStringLiteral(": ") + e.description();
        // A destroyed state has nothing left to update.
        if (self) failStart("camera.cameraOrFocusError");
    } catch (const std::exception &e) {
        qCWarning(lcCamera).noquote() << line("ERROR: Camera initialization failed: ", "ERROR: Nutrition screen camera initialization failed: ") +
              errorText(e);
        if (self) failStart("camera.cameraStartError");
    }
}

// The toast says it once; the preview then shows it in place of its spinner,
// which would otherwise promise a camera that is not coming.
void ProductPhotoCameraState::failStart(const char *key)
{
    errorToast(key);
    // The device is kept, so the preview can show the failure in place of a spinner.
    m_isCameraInitialized = false;
    m_startFailure = QString::fromLatin1(key);
    emit cameraChanged();
}

void ProductPhotoCameraState::_startTipRotation()
{
    // Stopping before starting resets the period, so the first change comes a full 3000 ms after
    // the tip is shown.
    m_tipTimer.stop();
    m_tipTimer.start();
    setTipShown(true);
}

QStringList ProductPhotoCameraState::_photoTips() const
{
    if (m_nutrition) return {QStringLiteral("camera.tipFullTableClear"), QStringLiteral("camera.tipMakeSureNotBlurry")};
    return {QStringLiteral("camera.tipTryEnglishSide"), QStringLiteral("camera.tipMakeNameAndBrandClear")};
}

void ProductPhotoCameraState::setTipShown(bool shown)
{
    m_tipShown = shown;
    emit tipChanged();
}

void ProductPhotoCameraState::_toggleFlash()
{
    // Ignored until the camera has started. The flag flips only when setFlashMode returns without
    // throwing.
    if (!m_isCameraInitialized || !m_camera) return;
    try {
        m_camera->setFlashMode(m_isFlashOn ? CameraDevice::FlashMode::Off : CameraDevice::FlashMode::Torch);
        m_isFlashOn = !m_isFlashOn;
        emit flashChanged();
    } catch (const std::exception &) {
        errorToast("camera.flashError");
    }
}

QCoro::Task<void> ProductPhotoCameraState::_takePicture()
{
    if (!m_isCameraInitialized || !m_camera) co_return;
    QPointer<ProductPhotoCameraState> self(this);
    // Kept as a separate QPointer, because a release during the capture nulls m_camera and later
    // deletes the device.
    QPointer<CameraDevice> camera = m_camera;
    QString path;
    try {
        auto capture = camera->captureStill(photoFile(m_nutrition ? QStringLiteral("nutrition") : QStringLiteral("front")));
        path = co_await capture;
    } catch (const std::exception &) {
        if (self) errorToast("camera.captureError");
        co_return;
    }
    // A photo that arrives after the page left the navigator is dropped.
    if (!self || !mounted()) co_return;
    m_capturedImagePath = path;
    emit capturedChanged();
    // The review is already set, so the focus and exposure reset is best effort and its errors are
    // ignored.
    if (!camera) co_return;
    try {
        camera->setFocusPoint(std::nullopt);
        camera->setExposurePoint(std::nullopt);
    } catch (const std::exception &) {
    }
}

void ProductPhotoCameraState::retake()
{
    // Without a photo there is nothing to retake and no signal fires.
    if (m_capturedImagePath.isEmpty()) return;
    m_capturedImagePath.clear();
    emit capturedChanged();
}

void ProductPhotoCameraState::usePhoto()
{
    if (m_capturedImagePath.isEmpty()) return;
    // The nutrition step sends the front photo from its arguments together with this photo to
    // submission. The front step passes this photo on as the front photo of the nutrition
    // examples.
    if (m_nutrition) {
        Navigator::instance()->pushGuarded(QString::fromLatin1(ProductFlow::submissionSource),
                                    {{QStringLiteral("barcode"), m_barcode},
                                     {QStringLiteral("frontPhotoPath"), m_frontPhotoPath},
                                     {QStringLiteral("nutritionPhotoPath"), m_capturedImagePath},
                                     {QStringLiteral("mealType"), m_mealType}});
    } else {
        ProductFlow::openNutritionExamples(m_barcode, m_capturedImagePath, m_mealType);
    }
}
