#pragma once

#include "device/CameraDevice.h"
#include "facility/LoopTimer.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The logic of AdjustableCameraPreview: zoom by pinch in steps the camera
// can keep up with, tap to focus and expose at the tapped point of the
// (cropped) picture, and the short-lived zoom chip and focus ring. The camera
// belongs to the screen that hands it in.
class AdjustableCameraPreviewState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(double currentZoom READ currentZoom NOTIFY zoomChanged)
    Q_PROPERTY(QString zoomText READ zoomText NOTIFY zoomChanged)
    Q_PROPERTY(bool showZoomChip READ showZoomChip NOTIFY zoomChipChanged)
    Q_PROPERTY(bool focusVisible READ focusVisible NOTIFY focusChanged)
    Q_PROPERTY(QPointF focusPoint READ focusPoint NOTIFY focusChanged)
    Q_PROPERTY(int focusTapCount READ focusTapCount NOTIFY focusChanged)
public:
    static constexpr double kZoomCap = 8;
    static constexpr double kZoomStep = 0.02;
    static constexpr int kZoomChipMs = 900;
    static constexpr int kFocusRingMs = 1600;

    explicit AdjustableCameraPreviewState(QObject *parent = nullptr);

    QObject *controller() const;
    void setController(QObject *controller);
    double lowestZoom() const { return m_minZoom; }
    double highestZoom() const { return m_maxZoom; }
    double currentZoom() const { return m_currentZoom; }
    double lastAppliedZoom() const { return m_lastAppliedZoom; }
    QString zoomText() const;
    bool showZoomChip() const { return m_showZoomChip; }
    bool focusVisible() const { return m_focusPoint.has_value(); }
    QPointF focusPoint() const { return m_focusPoint.value_or(QPointF()); }
    int focusTapCount() const { return m_focusTapCount; }

    void _loadZoomBounds();
    Q_INVOKABLE void _handleScaleStart();
    Q_INVOKABLE void _handleScaleUpdate(int pointCount, double scale);
    Q_INVOKABLE void _handleScaleEnd();
    void _applyZoom(double zoom);
    Q_INVOKABLE void _handleTapUp(QPointF p, QSizeF viewSize);

    // Width over height of the picture as shown.
    static double displayedAspectRatio(QSize previewSize, CameraDevice::Orientation orientation);
    // A point of the view (W x H) to a point of the camera picture of aspect
    // r shown scaled to cover it, centred; clamped to 0..1.
    static QPointF _containerToPreviewPoint(QPointF p, QSizeF view, double r);

signals:
    void controllerChanged();
    void zoomChanged();
    void zoomChipChanged();
    void focusChanged();

private:
    void setShowZoomChip(bool show);
    void warn(const char *what, const CameraError &e) const;

    QPointer<CameraDevice> m_camera;
    double m_minZoom = 1;
    double m_maxZoom = 1;
    double m_currentZoom = 1;
    double m_baseZoom = 1;
    double m_lastAppliedZoom = 1;
    bool m_showZoomChip = false;
    std::optional<QPointF> m_focusPoint;
    int m_focusTapCount = 0;
    LoopTimer m_zoomChipTimer;
    LoopTimer m_focusRingTimer;
};
