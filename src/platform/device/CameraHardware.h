#pragma once

// A real camera as CameraDevice drives it. The Qt Multimedia one is built as
// a module of its own (device/camera/) and opened through
// kCameraHardwareFactory; every call and callback runs on the GUI thread.

#include <QImage>
#include <QPointF>
#include <QString>

#include <functional>

class CameraHardware {
public:
    virtual ~CameraHardware() = default;

    // Set by the owner before start().
    std::function<void(bool active)> onActiveChanged;
    std::function<void(const QImage &frame)> onFrame;
    std::function<void(const QString &message)> onError;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // Each returns false, changing nothing, when the camera lacks it.
    virtual bool setAutoFocus(bool automatic) = 0;
    virtual bool setFocusPoint(QPointF point) = 0;
    virtual bool setTorch(bool on) = 0;

    virtual double minZoom() const = 0;
    virtual double maxZoom() const = 0;
    // Within minZoom()..maxZoom().
    virtual void setZoom(double zoom) = 0;

    virtual bool isReadyForCapture() const = 0;
    // A still picture written to `path` as a JPEG. `done` is called once,
    // within kCaptureLimitMs: with the saved file's path, or with an empty
    // one and the camera's own failure text (which may be empty). It is not
    // called when the camera is deleted first.
    static constexpr int kCaptureLimitMs = 10000;
    using CaptureDone = std::function<void(const QString &saved, const QString &failure)>;
    virtual void captureStill(const QString &path, CaptureDone done) = 0;
};

// The module's one export: the device's first camera, or nullptr when it
// has none. The caller owns it.
using CameraHardwareFactory = CameraHardware *(*)();
inline constexpr char kCameraHardwareFactory[] = "nalvo_open_camera";
