// The camera through Qt Multimedia: the first camera of the device at its
// largest format, without audio, preview frames from a video sink and stills
// from a JPEG image capture.

#include "device/CameraHardware.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCameraFormat>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace {

// A CameraHardware over one Qt Multimedia device. Every Qt object it makes is a child of m_owner,
// and each callback (onFrame, onActiveChanged, onError) is called only when set.
class MultimediaCamera final : public CameraHardware {
public:
    explicit MultimediaCamera(const QCameraDevice &device)
    {
        m_camera = new QCamera(device, &m_owner);
        // The largest picture the camera offers: barcodes read better in detail.
        QCameraFormat best;
        // Keeps the format with the most pixels, multiplied in 64 bits. For example, 1920x1080
        // (2,073,600) wins over 1280x720 (921,600); on a tie the first listed stays.
        for (const QCameraFormat &f : device.videoFormats()) {
            const QSize s = f.resolution();
            if (best.isNull() || qint64(s.width()) * s.height() >
                                     qint64(best.resolution().width()) * best.resolution().height())
                best = f;
        }
        // A device that lists no formats keeps its own default format.
        if (!best.isNull()) m_camera->setCameraFormat(best);
        m_session = new QMediaCaptureSession(&m_owner);
        m_sink = new QVideoSink(&m_owner);
        m_session->setCamera(m_camera);
        m_session->setVideoSink(m_sink);
        m_capture = new QImageCapture(&m_owner);
        m_capture->setFileFormat(QImageCapture::JPEG);
        m_session->setImageCapture(m_capture);
        // Invalid frames are dropped, and valid ones are turned into a QImage here, so onFrame
        // only ever receives images.
        QObject::connect(m_sink, &QVideoSink::videoFrameChanged, &m_owner, [this](const QVideoFrame &frame) {
            if (frame.isValid() && onFrame) onFrame(frame.toImage());
        });
        QObject::connect(m_camera, &QCamera::activeChanged, &m_owner, [this](bool on) {
            if (onActiveChanged) onActiveChanged(on);
        });
        QObject::connect(m_camera, &QCamera::errorOccurred, &m_owner, [this](QCamera::Error, const QString &message) {
            if (onError) onError(message);
        });
    }

    void start() override { m_camera->start(); }
    void stop() override { m_camera->stop(); }
    bool isActive() const override { return m_camera->isActive(); }

    // False, with the focus mode left as it was, when the device lacks the wanted mode;
    // setFocusPoint and setTorch follow the same rule.
    bool setAutoFocus(bool automatic) override
    {
        const QCamera::FocusMode wanted = automatic ? QCamera::FocusModeAuto : QCamera::FocusModeManual;
        if (!m_camera->isFocusModeSupported(wanted)) return false;
        m_camera->setFocusMode(wanted);
        return true;
    }

    bool setFocusPoint(QPointF point) override
    {
        if (!(m_camera->supportedFeatures() & QCamera::Feature::CustomFocusPoint)) return false;
        m_camera->setCustomFocusPoint(point);
        return true;
    }

    bool setTorch(bool on) override
    {
        const QCamera::TorchMode torch = on ? QCamera::TorchOn : QCamera::TorchOff;
        if (!m_camera->isTorchModeSupported(torch)) return false;
        m_camera->setTorchMode(torch);
        return true;
    }

    double minZoom() const override { return m_camera->minimumZoomFactor(); }
    double maxZoom() const override { return m_camera->maximumZoomFactor(); }
    // Narrowed to float as QCamera takes it; the range is not checked here.
    void setZoom(double zoom) override { m_camera->setZoomFactor(float(zoom)); }

    bool isReadyForCapture() const override { return m_capture->isReadyForCapture(); }

    // Saves one still to path and calls done once: with the saved file and an empty error, or with
    // an empty file and the last error text. That text is empty on a plain time-out after
    // kCaptureLimitMs.
    void captureStill(const QString &path, CaptureDone done) override
    {
        // This capture's time limit and the context of its connections.
        auto *wait = new QTimer(&m_owner);
        wait->setSingleShot(true);
        auto failure = std::make_shared<QString>();
        // An error ends the wait through the time-out; its text is kept here.
        QObject::connect(m_capture, &QImageCapture::errorOccurred, wait,
                         [failure](int, QImageCapture::Error, const QString &message) { *failure = message; });
        // The request id lets imageSaved be matched to this capture; a save reported with another
        // id ends this capture as a failure.
        const int id = m_capture->captureToFile(path);
        auto finish = [wait, capture = m_capture, failure, done = std::move(done)](const QString &saved) {
            // Drops every connection from the capture to this wait, so no later error or save
            // reaches a finished request. The timer is deleted later because finish may be running
            // inside its own timeout.
            QObject::disconnect(capture, nullptr, wait, nullptr);
            wait->stop();
            wait->deleteLater();
            done(saved, saved.isEmpty() ? *failure : QString());
        };
        QObject::connect(m_capture, &QImageCapture::imageSaved, wait,
                         [finish, id](int savedId, const QString &file) { finish(savedId == id ? file : QString()); });
        QObject::connect(wait, &QTimer::timeout, wait, [finish] { finish(QString()); });
        wait->start(kCaptureLimitMs);
    }

private:
    // The parent of the Qt Multimedia objects, deleted in the order made.
    QObject m_owner;
    QCamera *m_camera = nullptr;
    QMediaCaptureSession *m_session = nullptr;
    QVideoSink *m_sink = nullptr;
    QImageCapture *m_capture = nullptr;
};

} // namespace

// Returns null when the machine has no video input. Otherwise it returns a new object, allocated
// with new, for the first listed device.
extern "C" Q_DECL_EXPORT CameraHardware *nalvo_open_camera()
{
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    if (inputs.isEmpty()) return nullptr;
    return new MultimediaCamera(inputs.first());
}
