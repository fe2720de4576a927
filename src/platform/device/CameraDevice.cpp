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
