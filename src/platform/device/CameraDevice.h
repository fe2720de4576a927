#pragma once

// The camera of the camera screens: the first camera of the device at its
// highest resolution, without audio, its preview frames handed out as
// images. With the setting "camera_fixtures" (also a scenario key) naming a
// folder, the still images of that folder play in a loop instead, for tests,
// screenshots and demos; without the setting, a device with no camera has
// none (isAvailable() false) and the screens show their failure paths.

#include <QImage>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QStringList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QCoroTask>

#include <memory>
#include <optional>
#include <stdexcept>

class CameraHardware;

// A camera failure: a code ("setZoomLevelFailed", "cameraNotReady", ...)
// and a description.
class CameraError : public std::runtime_error {
public:
    explicit CameraError(const std::string &description, QString code = QStringLiteral("cameraException"))
        : std::runtime_error(description), m_code(std::move(code)) {}
    CameraError(QString code, const QString &description)
        : std::runtime_error(description.toStdString()), m_code(std::move(code)) {}
    QString code() const { return m_code; }
    QString description() const { return QString::fromStdString(what()); }

private:
    QString m_code;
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
    // Operations (by name, as failFixtureOperation) that fail on every
    // fixture camera made from now on; empty gives it back. "start" fails by
    // reporting an error and never running.
    static void setFixtureFailures(const QHash<QString, QString> &failing);

    explicit CameraDevice(QObject *parent = nullptr);
    ~CameraDevice() override;

    bool isAvailable() const { return m_hardware || !m_fixtures.isEmpty(); }
    bool usesFixtures() const { return !m_fixtures.isEmpty(); }
    bool isActive() const { return m_active; }
    QImage frame() const { return m_frame; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();

    enum class FocusMode { Auto, Locked };
    enum class FlashMode { Off, Torch };
    enum class Orientation { Portrait, LandscapeLeft, LandscapeRight };

    // The adjustments below throw CameraError when the camera lacks them or
    // is not running. Points are normalised to 0..1 on the camera picture;
    // none gives the choice back to the camera.
    void setFocusMode(FocusMode mode);
    void setFocusPoint(std::optional<QPointF> point);
    void setExposurePoint(std::optional<QPointF> point);
    double minZoomLevel() const;
    double maxZoomLevel() const;
    void setZoomLevel(double zoom);
    void setFlashMode(FlashMode mode);
    FlashMode flashMode() const { return m_flashMode; }
    // As a phone camera reports it: the picture's long side first, and how
    // the device holds it (the picture shows wider than tall in landscape).
    QSize previewSize() const;
    Orientation deviceOrientation() const;

    // Fixture cameras, for tests and screenshots: zoom bounds (1..4 unless
    // set), the picture's size and orientation, operations that fail with a
    // code (by name, as recorded), and the record of every adjustment, such
    // as "setZoomLevel(2.5)" or "setFocusPoint(0.5,0.5)".
    void setFixtureZoomBounds(double min, double max);
    void setFixturePicture(QSize previewSize, Orientation orientation);
    void failFixtureOperation(const QString &operation, const QString &code);
    QStringList fixtureCalls() const { return m_calls; }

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
    void setActive(bool active);

    std::unique_ptr<CameraHardware> m_hardware;
    QList<QImage> m_fixtures;
    int m_nextFixture = 0;
    QTimer m_fixtureTimer;
    QImage m_frame;
    bool m_active = false;
    void record(const QString &call);
    void requireRunning(const QString &operation) const;
    double m_fixtureMinZoom = 1;
    double m_fixtureMaxZoom = 4;
    double m_fixtureZoom = 1;
    std::optional<QSize> m_fixturePreviewSize;
    Orientation m_fixtureOrientation = Orientation::Portrait;
    QHash<QString, QString> m_failing;
    QStringList m_calls;
    FlashMode m_flashMode = FlashMode::Off;
};
