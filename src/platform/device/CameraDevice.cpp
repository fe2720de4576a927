#include "device/CameraDevice.h"

#include "facility/Config.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QDir>
#include <QImageCapture>
#include <QImageReader>
#include <QImageWriter>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>
#include <QCoroSignal>

#include <chrono>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <optional>

namespace {
std::optional<QString> g_fixtureOverride;

QList<QImage> loadFixtures(const QString &folder)
{
    QList<QImage> images;
    if (folder.isEmpty()) return images;
    const QDir dir(folder);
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
    if (g_fixtureOverride) return *g_fixtureOverride;
    return Config::value(QStringLiteral("camera_fixtures"));
}

void CameraDevice::setFixtureFolder(const QString &folder)
{
    if (folder.isEmpty()) g_fixtureOverride.reset();
    else g_fixtureOverride = folder;
}

CameraDevice::CameraDevice(QObject *parent) : QObject(parent)
{
    m_fixtures = loadFixtures(fixtureFolder());
    if (!m_fixtures.isEmpty()) {
        m_fixtureTimer.setInterval(kFixtureFrameMs);
        connect(&m_fixtureTimer, &QTimer::timeout, this, &CameraDevice::showNextFixture);
        return;
    }
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    if (inputs.isEmpty()) return;
    const QCameraDevice device = inputs.first();
    m_camera = new QCamera(device, this);
    // The largest picture the camera offers: barcodes read better in detail.
    QCameraFormat best;
    for (const QCameraFormat &f : device.videoFormats()) {
        const QSize s = f.resolution();
        if (best.isNull() || qint64(s.width()) * s.height() >
                                 qint64(best.resolution().width()) * best.resolution().height())
            best = f;
    }
    if (!best.isNull()) m_camera->setCameraFormat(best);
    m_session = new QMediaCaptureSession(this);
    m_sink = new QVideoSink(this);
    m_session->setCamera(m_camera);
    m_session->setVideoSink(m_sink);
    m_capture = new QImageCapture(this);
    m_capture->setFileFormat(QImageCapture::JPEG);
    m_session->setImageCapture(m_capture);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &CameraDevice::onVideoFrame);
    connect(m_camera, &QCamera::activeChanged, this, [this](bool on) { setActive(on); });
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString &message) {
        emit errorOccurred(message);
    });
}

CameraDevice::~CameraDevice() { stop(); }

void CameraDevice::start()
{
    if (!m_fixtures.isEmpty()) {
        if (m_fixtureTimer.isActive()) return;
        // The first frame at once: a screenshot shows it.
        m_nextFixture = 0;
        showNextFixture();
        m_fixtureTimer.start();
        setActive(true);
        return;
    }
    if (m_camera) m_camera->start();
}

void CameraDevice::stop()
{
    m_fixtureTimer.stop();
    if (m_camera) m_camera->stop();
    setActive(false);
}

void CameraDevice::showNextFixture()
{
    show(m_fixtures.at(m_nextFixture));
    m_nextFixture = (m_nextFixture + 1) % int(m_fixtures.size());
}

void CameraDevice::onVideoFrame(const QVideoFrame &frame)
{
    if (!frame.isValid()) return;
    show(frame.toImage());
}

void CameraDevice::show(const QImage &frame)
{
    if (frame.isNull()) return;
    m_frame = frame;
    emit frameChanged();
    emit frameReady(frame);
}

void CameraDevice::setActive(bool active)
{
    if (active == m_active) return;
    m_active = active;
    emit activeChanged();
}

QCoro::Task<QString> CameraDevice::captureStill(QString path)
{
    if (!m_fixtures.isEmpty()) {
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
    if (!m_capture || !m_camera || !m_camera->isActive()) throw CameraError("The camera is not running");
    if (!m_capture->isReadyForCapture()) throw CameraError("The camera is not ready to take a picture");
    QString failure;
    const QMetaObject::Connection onError =
        connect(m_capture, &QImageCapture::errorOccurred, this,
                [&failure](int, QImageCapture::Error, const QString &message) { failure = message; });
    const int id = m_capture->captureToFile(path);
    // An error ends the wait through the time-out; its text is kept above.
    auto saved = qCoro(m_capture, &QImageCapture::imageSaved, std::chrono::seconds(10));
    const auto result = co_await saved;
    disconnect(onError);
    if (!result || std::get<0>(*result) != id)
        throw CameraError(("The picture could not be taken" + (failure.isEmpty() ? QString() : ": " + failure))
                              .toStdString());
    co_return std::get<1>(*result);
}

namespace {
QString pointText(const std::optional<QPointF> &p)
{
    return p ? QString::number(p->x()) + QLatin1Char(',') + QString::number(p->y()) : QStringLiteral("auto");
}
} // namespace

void CameraDevice::record(const QString &call)
{
    const QString operation = call.left(call.indexOf(QLatin1Char('(')));
    m_calls << call;
    if (m_failing.contains(operation))
        throw CameraError(m_failing.value(operation), operation + QStringLiteral(" failed on the fixture camera"));
}

void CameraDevice::requireRunning(const QString &operation) const
{
    if (!m_active) throw CameraError(QStringLiteral("cameraNotReady"), operation + QStringLiteral(": the camera is not running"));
}

void CameraDevice::setFocusMode(FocusMode mode)
{
    if (usesFixtures()) {
        record(QStringLiteral("setFocusMode(%1)").arg(mode == FocusMode::Auto ? "auto" : "locked"));
        return;
    }
    requireRunning(QStringLiteral("setFocusMode"));
    const QCamera::FocusMode wanted = mode == FocusMode::Auto ? QCamera::FocusModeAuto : QCamera::FocusModeManual;
    if (!m_camera->isFocusModeSupported(wanted))
        throw CameraError(QStringLiteral("setFocusModeFailed"), QStringLiteral("The camera lacks this focus mode"));
    m_camera->setFocusMode(wanted);
}

void CameraDevice::setFocusPoint(std::optional<QPointF> point)
{
    if (usesFixtures()) {
        record(QStringLiteral("setFocusPoint(%1)").arg(pointText(point)));
        return;
    }
    requireRunning(QStringLiteral("setFocusPoint"));
    if (!(m_camera->supportedFeatures() & QCamera::Feature::CustomFocusPoint))
        throw CameraError(QStringLiteral("setFocusPointFailed"), QStringLiteral("The camera has no focus point"));
    m_camera->setCustomFocusPoint(point.value_or(QPointF(0.5, 0.5)));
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
        const_cast<CameraDevice *>(this)->record(QStringLiteral("minZoomLevel()"));
        return m_fixtureMinZoom;
    }
    requireRunning(QStringLiteral("getMinZoomLevel"));
    return m_camera->minimumZoomFactor();
}

double CameraDevice::maxZoomLevel() const
{
    if (usesFixtures()) {
        const_cast<CameraDevice *>(this)->record(QStringLiteral("maxZoomLevel()"));
        return m_fixtureMaxZoom;
    }
    requireRunning(QStringLiteral("getMaxZoomLevel"));
    return m_camera->maximumZoomFactor();
}

void CameraDevice::setZoomLevel(double zoom)
{
    if (usesFixtures()) {
        record(QStringLiteral("setZoomLevel(%1)").arg(zoom));
        m_fixtureZoom = zoom;
        return;
    }
    requireRunning(QStringLiteral("setZoomLevel"));
    if (zoom < m_camera->minimumZoomFactor() || zoom > m_camera->maximumZoomFactor())
        throw CameraError(QStringLiteral("setZoomLevelFailed"), QStringLiteral("The zoom level is out of range"));
    m_camera->setZoomFactor(float(zoom));
}

void CameraDevice::setFlashMode(FlashMode mode)
{
    if (usesFixtures()) {
        record(QStringLiteral("setFlashMode(%1)").arg(mode == FlashMode::Torch ? "torch" : "off"));
    } else {
        requireRunning(QStringLiteral("setFlashMode"));
        const QCamera::TorchMode torch = mode == FlashMode::Torch ? QCamera::TorchOn : QCamera::TorchOff;
        if (!m_camera->isTorchModeSupported(torch))
            throw CameraError(QStringLiteral("setFlashModeFailed"), QStringLiteral("The camera has no torch"));
        m_camera->setTorchMode(torch);
    }
    m_flashMode = mode;
}

QSize CameraDevice::previewSize() const
{
    if (usesFixtures() && m_fixturePreviewSize) return *m_fixturePreviewSize;
    const QSize s = m_frame.size();
    return s.width() >= s.height() ? s : s.transposed();
}

CameraDevice::Orientation CameraDevice::deviceOrientation() const
{
    if (usesFixtures() && m_fixturePreviewSize) return m_fixtureOrientation;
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
    if (code.isEmpty()) m_failing.remove(operation);
    else m_failing.insert(operation, code);
}
