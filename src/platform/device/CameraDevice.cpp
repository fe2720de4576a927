/*
 * Presents one camera interface backed either by a folder of still images or by the camera
 * hardware module, chosen once in the constructor; a non-empty fixture folder wins, and then no
 * hardware is opened. In fixture mode a timer cycles the images as frames, control calls are
 * logged in m_calls and can be made to throw per operation name, and setters fix the zoom bounds,
 * preview size and orientation. In hardware mode the module's callbacks feed show, setActive and
 * errorOccurred, and each control call first requires the active state those callbacks keep.
 */
#include "device/CameraDevice.h"

#include "device/BesideModule.h"
#include "device/CameraHardware.h"
#include "facility/Config.h"

#include <QDebug>
#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

#include <memory>
#include <optional>

namespace {
// Process-wide settings, read only when a CameraDevice is constructed, so changes reach only
// devices made afterwards.
std::optional<QString> g_fixtureOverride;
QHash<QString, QString> g_fixtureFailures;

// The real camera is a module beside this code's library, loaded when first
// needed: linked in, Qt Multimedia and its audio libraries load at every start.
CameraHardware *openCamera()
{
    // Resolved once per process; when the module or symbol is missing, the nullptr is cached, the
    // warning is logged once and every later call returns nullptr.
    static const CameraHardwareFactory factory = [] {
        QString error;
        const auto open = reinterpret_cast<CameraHardwareFactory>(
            resolveBesideModule(NALVO_CAMERA_MODULE, kCameraHardwareFactory, &error));
        if (!open) qWarning().noquote() << "No camera:" << error;
        return open;
    }();
    return factory ? factory() : nullptr;
}

QList<QImage> loadFixtures(const QString &folder)
{
    QList<QImage> images;
    if (folder.isEmpty()) return images;
    const QDir dir(folder);
    // Only .jpg, .jpeg and .png files, in name order, which is the order the frames are shown;
    // auto-transform applies each file's stored orientation, and unreadable files are skipped.
    for (const QString &name : dir.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                              QStringLiteral("*.png")},
                                             QDir::Files, QDir::Name)) {
        QImageReader reader(dir.filePath(name));
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (!image.isNull()) images << image;
    }
    return images;
}
} // namespace

QString CameraDevice::fixtureFolder()
{
    // An override from setFixtureFolder wins over the camera_fixtures setting; setting an empty
    // folder clears it.
    if (g_fixtureOverride) return *g_fixtureOverride;
    return Config::value(QStringLiteral("camera_fixtures"));
}

void CameraDevice::setFixtureFolder(const QString &folder)
{
    if (folder.isEmpty()) g_fixtureOverride.reset();
    else g_fixtureOverride = folder;
}

void CameraDevice::setFixtureFailures(const QHash<QString, QString> &failing) { g_fixtureFailures = failing; }

CameraDevice::CameraDevice(QObject *parent) : QObject(parent)
{
    m_fixtures = loadFixtures(fixtureFolder());
    if (!m_fixtures.isEmpty()) {
        // A copy: later setFixtureFailures calls do not reach this device, and
        // failFixtureOperation changes only this copy.
        m_failing = g_fixtureFailures;
        m_fixtureTimer.setInterval(kFixtureFrameMs);
        connect(&m_fixtureTimer, &QTimer::timeout, this, &CameraDevice::showNextFixture);
        return;
    }
    m_hardware.reset(openCamera());
    // Without a module, start does nothing and stop only clears an already false active state.
    if (!m_hardware) return;
    m_hardware->onFrame = [this](const QImage &frame) { show(frame); };
    m_hardware->onActiveChanged = [this](bool on) { setActive(on); };
    m_hardware->onError = [this](const QString &message) { emit errorOccurred(message); };
}

CameraDevice::~CameraDevice() { stop(); }

void CameraDevice::start()
{
    if (!m_fixtures.isEmpty()) {
        // A running fixture camera ignores start; a stopped one begins again at the first image.
        if (m_fixtureTimer.isActive()) return;
        if (m_failing.contains(QStringLiteral("start"))) {
            emit errorOccurred(QStringLiteral("start failed on the fixture camera"));
            return;
        }
        // The first frame at once: a screenshot shows it.
        m_nextFixture = 0;
        showNextFixture();
        m_fixtureTimer.start();
        setActive(true);
        return;
    }
    if (m_hardware) m_hardware->start();
}

void CameraDevice::stop()
{
    m_fixtureTimer.stop();
    if (m_hardware) m_hardware->stop();
    setActive(false);
}

void CameraDevice::showNextFixture()
{
    // Wraps around: with three images the frames go 0, 1, 2, 0 and so on.
    show(m_fixtures.at(m_nextFixture));
    m_nextFixture = (m_nextFixture + 1) % int(m_fixtures.size());
}

void CameraDevice::show(const QImage &frame)
{
    // The last non-null frame is kept for captureStill, previewSize and deviceOrientation.
    if (frame.isNull()) return;
    m_frame = frame;
    emit frameChanged();
    emit frameReady(frame);
}

void CameraDevice::setActive(bool active)
{
    // activeChanged fires only on an actual change, so repeated stop calls emit nothing.
    if (active == m_active) return;
    m_active = active;
    emit activeChanged();
}

QCoro::Task<QString> CameraDevice::captureStill(QString path)
{
    if (!m_fixtures.isEmpty()) {
        // Fixture capture saves the last shown frame as JPEG at quality 95 on a worker thread and
        // returns the given path.
        if (m_frame.isNull()) throw CameraError("The camera has not shown a picture yet");
        const QImage image = m_frame;
        auto written = QtConcurrent::run([image, path] {
            QImageWriter writer(path, "jpeg");
            writer.setQuality(95);
            return writer.write(image) ? QString() : writer.errorString();
        });
        const QString error = co_await written;
        if (!error.isEmpty()) throw CameraError(("Cannot write the picture: " + error).toStdString());
        co_return path;
    }
    if (!m_hardware || !m_hardware->isActive()) throw CameraError("The camera is not running");
    if (!m_hardware->isReadyForCapture()) throw CameraError("The camera is not ready to take a picture");
    struct Outcome {
        QString saved, failure;
    };
    auto outcome = std::make_shared<Outcome>();
    // Only the report holds the promise: a camera deleted first drops it,
    // which ends the wait as a failure.
    auto promise = std::make_shared<QPromise<void>>();
    const QFuture<void> reported = promise->future();
    promise->start();
    m_hardware->captureStill(path, [outcome, promise = std::move(promise)](const QString &saved,
                                                                          const QString &failure) {
        *outcome = {saved, failure};
        promise->finish();
    });
    co_await reported;
    // An empty saved path is a failure, including a wait ended by a dropped promise, which leaves
    // the outcome empty; the module's reason is appended when it gave one.
    if (outcome->saved.isEmpty())
        throw CameraError(("The picture could not be taken" +
                           (outcome->failure.isEmpty() ? QString() : ": " + outcome->failure))
                              .toStdString());
    co_return outcome->saved;
}

namespace {
QString pointText(const std::optional<QPointF> &p)
{
    // "auto" when there is no point, otherwise "x,y": (0.25, 0.75) gives "0.25,0.75".
    return p ? QString::number(p->x()) + QLatin1Char(',') + QString::number(p->y()) : QStringLiteral("auto");
}
} // namespace

void CameraDevice::record(const QString &call)
{
    // The operation is the text before '(': "setZoomLevel(2.5)" gives "setZoomLevel", the key
    // looked up in m_failing. The call is logged before it may throw, so failing calls also appear
    // in m_calls.
    const QString operation = call.left(call.indexOf(QLatin1Char('(')));
    m_calls << call;
    if (m_failing.contains(operation))
        throw CameraError(m_failing.value(operation), operation + QStringLiteral(" failed on the fixture camera"));
}

void CameraDevice::requireRunning(const QString &operation) const
{
    // In hardware mode m_active follows onActiveChanged, so calls made before the camera reports
    // running throw cameraNotReady.
    if (!m_active) throw CameraError(QStringLiteral("cameraNotReady"), operation + QStringLiteral(": the camera is not running"));
}

void CameraDevice::setFocusMode(FocusMode mode)
{
    if (usesFixtures()) {
        record(QStringLiteral("setFocusMode(%1)").arg(mode == FocusMode::Auto ? "auto" : "locked"));
        return;
    }
    requireRunning(QStringLiteral("setFocusMode"));
    if (!m_hardware->setAutoFocus(mode == FocusMode::Auto))
        throw CameraError(QStringLiteral("setFocusModeFailed"), QStringLiteral("The camera lacks this focus mode"));
}

void CameraDevice::setFocusPoint(std::optional<QPointF> point)
{
    if (usesFixtures()) {
        record(QStringLiteral("setFocusPoint(%1)").arg(pointText(point)));
        return;
    }
    requireRunning(QStringLiteral("setFocusPoint"));
    // No point means the centre of the picture, (0.5, 0.5).
    if (!m_hardware->setFocusPoint(point.value_or(QPointF(0.5, 0.5))))
        throw CameraError(QStringLiteral("setFocusPointFailed"), QStringLiteral("The camera has no focus point"));
}

void CameraDevice::setExposurePoint(std::optional<QPointF> point)
{
    if (usesFixtures()) {
        record(QStringLiteral("setExposurePoint(%1)").arg(pointText(point)));
        return;
    }
    requireRunning(QStringLiteral("setExposurePoint"));
    // Qt Multimedia meters exposure over the whole picture.
    throw CameraError(QStringLiteral("setExposurePointFailed"), QStringLiteral("The camera has no exposure point"));
}

double CameraDevice::minZoomLevel() const
{
    if (usesFixtures()) {
        // record appends to m_calls, hence the const_cast in this const getter.
        const_cast<CameraDevice *>(this)->record(QStringLiteral("minZoomLevel()"));
        return m_fixtureMinZoom;
    }
    requireRunning(QStringLiteral("getMinZoomLevel"));
    return m_hardware->minZoom();
}

double CameraDevice::maxZoomLevel() const
{
    if (usesFixtures()) {
        const_cast<CameraDevice *>(this)->record(QStringLiteral("maxZoomLevel()"));
        return m_fixtureMaxZoom;
    }
    requireRunning(QStringLiteral("getMaxZoomLevel"));
    return m_hardware->maxZoom();
}

void CameraDevice::setZoomLevel(double zoom)
{
    if (usesFixtures()) {
        // In fixture mode any zoom is stored, without checking the fixture bounds.
        record(QStringLiteral("setZoomLevel(%1)").arg(zoom));
        m_fixtureZoom = zoom;
        return;
    }
    requireRunning(QStringLiteral("setZoomLevel"));
    // Bounds are inclusive: with 1 to 4, both 1 and 4 are accepted and 4.5 throws.
    if (zoom < m_hardware->minZoom() || zoom > m_hardware->maxZoom())
        throw CameraError(QStringLiteral("setZoomLevelFailed"), QStringLiteral("The zoom level is out of range"));
    m_hardware->setZoom(zoom);
}

void CameraDevice::setFlashMode(FlashMode mode)
{
    if (usesFixtures()) {
        record(QStringLiteral("setFlashMode(%1)").arg(mode == FlashMode::Torch ? "torch" : "off"));
    } else {
        requireRunning(QStringLiteral("setFlashMode"));
        if (!m_hardware->setTorch(mode == FlashMode::Torch))
            throw CameraError(QStringLiteral("setFlashModeFailed"), QStringLiteral("The camera has no torch"));
    }
    // Reached only when the mode was set or recorded without throwing.
    m_flashMode = mode;
}

QSize CameraDevice::previewSize() const
{
    if (usesFixtures() && m_fixturePreviewSize) return *m_fixturePreviewSize;
    const QSize s = m_frame.size();
    // Reported in landscape: a 720x1280 frame gives 1280x720, and before any frame the result is
    // the empty size of a null image.
    return s.width() >= s.height() ? s : s.transposed();
}

CameraDevice::Orientation CameraDevice::deviceOrientation() const
{
    if (usesFixtures() && m_fixturePreviewSize) return m_fixtureOrientation;
    // A square frame counts as Portrait.
    return m_frame.width() > m_frame.height() ? Orientation::LandscapeLeft : Orientation::Portrait;
}

void CameraDevice::setFixtureZoomBounds(double min, double max)
{
    m_fixtureMinZoom = min;
    m_fixtureMaxZoom = max;
}

void CameraDevice::setFixturePicture(QSize previewSize, Orientation orientation)
{
    m_fixturePreviewSize = previewSize;
    m_fixtureOrientation = orientation;
}

void CameraDevice::failFixtureOperation(const QString &operation, const QString &code)
{
    // An empty code removes the operation, so later calls to it succeed again.
    if (code.isEmpty()) m_failing.remove(operation);
    else m_failing.insert(operation, code);
}
