#pragma once

// The camera of the camera screens: the first camera of the device at its
// highest resolution, without audio, its preview frames handed out as
// images. With the setting "camera_fixtures" (also a scenario key) naming a
// folder, the still images of that folder play in a loop instead, for tests,
// screenshots and demos; without the setting, a device with no camera has
// none (isAvailable() false) and the screens show their failure paths.

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QCoroTask>

#include <stdexcept>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

class CameraError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CameraDevice : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool available READ isAvailable CONSTANT)
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)
    Q_PROPERTY(QImage frame READ frame NOTIFY frameChanged)
public:
    // A fixture frame is shown this long before the next one.
    static constexpr int kFixtureFrameMs = 100;

    // The folder of fixture images: the override, else the setting.
    static QString fixtureFolder();
    // Overrides the setting (the scenario key); empty gives it back.
    static void setFixtureFolder(const QString &folder);

    explicit CameraDevice(QObject *parent = nullptr);
    ~CameraDevice() override;

    bool isAvailable() const { return m_camera || !m_fixtures.isEmpty(); }
    bool usesFixtures() const { return !m_fixtures.isEmpty(); }
    bool isActive() const { return m_active; }
    QImage frame() const { return m_frame; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

    // A still picture written to `path` as a JPEG: the camera's own capture,
    // or with fixtures the image shown now. Resolves with `path`; throws
    // CameraError when there is no picture to take or it cannot be written.
    QCoro::Task<QString> captureStill(QString path);

signals:
    void activeChanged();
    void frameChanged();
    // Every new preview frame.
    void frameReady(const QImage &frame);
    void errorOccurred(const QString &message);

private:
    void show(const QImage &frame);
    void showNextFixture();
    void onVideoFrame(const QVideoFrame &frame);
    void setActive(bool active);

    QCamera *m_camera = nullptr;
    QMediaCaptureSession *m_session = nullptr;
    QVideoSink *m_sink = nullptr;
    QImageCapture *m_capture = nullptr;
    QList<QImage> m_fixtures;
    int m_nextFixture = 0;
    QTimer m_fixtureTimer;
    QImage m_frame;
    bool m_active = false;
};
