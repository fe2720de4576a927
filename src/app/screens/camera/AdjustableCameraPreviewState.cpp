/*
 * Turns pinch and tap gestures into camera zoom, focus and exposure calls, and into the state QML
 * uses to show the zoom chip and focus ring. m_currentZoom follows the fingers, m_lastAppliedZoom
 * is the last level sent, and m_baseZoom is the level at gesture start. Camera errors are logged
 * and swallowed.
 */
#include "screens/camera/AdjustableCameraPreviewState.h"

#include "facility/LogCategories.h"

#include <algorithm>
#include <cmath>

AdjustableCameraPreviewState::AdjustableCameraPreviewState(QObject *parent) : QObject(parent)
{
    m_zoomChipTimer.setSingleShot(true);
    m_zoomChipTimer.setInterval(kZoomChipMs);
    // The chip hides this long after a pinch ends; _handleScaleStart stops the timer so the chip
    // stays up during the gesture.
    connect(&m_zoomChipTimer, &LoopTimer::timeout, this, [this] { setShowZoomChip(false); });
    m_focusRingTimer.setSingleShot(true);
    m_focusRingTimer.setInterval(kFocusRingMs);
    connect(&m_focusRingTimer, &LoopTimer::timeout, this, [this] {
        m_focusPoint.reset();
        emit focusChanged();
    });
}

QObject *AdjustableCameraPreviewState::controller() const { return m_camera; }

void AdjustableCameraPreviewState::setController(QObject *controller)
{
    // An object that is not a CameraDevice counts as no camera; each new camera resets the zoom
    // levels to 1 before its bounds are read.
    auto *camera = qobject_cast<CameraDevice *>(controller);
    if (camera == m_camera) return;
    m_camera = camera;
    m_minZoom = m_maxZoom = m_currentZoom = m_lastAppliedZoom = 1;
    emit controllerChanged();
    emit zoomChanged();
    _loadZoomBounds();
}

QString AdjustableCameraPreviewState::zoomText() const
{
    return QString::number(m_currentZoom, 'f', 1) + QStringLiteral("×");
}

void AdjustableCameraPreviewState::warn(const char *what, const CameraError &e) const
{
    qCWarning(lcCamera).noquote() << QStringLiteral("WARN: %1: ").arg(QLatin1String(what)) + e.code();
}

void AdjustableCameraPreviewState::_loadZoomBounds()
{
    if (!m_camera) return;
    try {
        const double min = m_camera->minZoomLevel();
        const double max = m_camera->maxZoomLevel();
        m_minZoom = min;
        m_maxZoom = std::min(max, kZoomCap);
        // std::clamp needs low <= high, hence the max: a minimum of 10 with the cap at 8 gives
        // 10..10.
        m_currentZoom = std::clamp(m_currentZoom, m_minZoom, std::max(m_minZoom, m_maxZoom));
        emit zoomChanged();
    } catch (const CameraError &e) {
        warn("zoom bounds unavailable", e);
    }
}

void AdjustableCameraPreviewState::_handleScaleStart()
{
    m_baseZoom = m_currentZoom;
    m_zoomChipTimer.stop();
}

void AdjustableCameraPreviewState::_handleScaleUpdate(int pointCount, double scale)
{
    // Fewer than two fingers, or a camera with no zoom range, leaves the zoom untouched.
    if (pointCount < 2 || m_maxZoom <= m_minZoom) return;
    // Scaled from the level at gesture start, not from the last update: a base of 2 with scale 1.5
    // gives 3.
    const double z = std::clamp(m_baseZoom * scale, m_minZoom, m_maxZoom);
    m_currentZoom = z;
    emit zoomChanged();
    setShowZoomChip(true);
    // Only steps of at least kZoomStep reach the camera: from 1.00 applied, 1.01 is only shown,
    // while 1.05 is sent.
    if (std::abs(z - m_lastAppliedZoom) >= kZoomStep) _applyZoom(z);
}

void AdjustableCameraPreviewState::_handleScaleEnd()
{
    // Sends the final level if the step rule left it behind, so the camera ends where the chip
    // says.
    if (std::abs(m_currentZoom - m_lastAppliedZoom) > 0.001) _applyZoom(m_currentZoom);
    m_zoomChipTimer.start();
}

void AdjustableCameraPreviewState::_applyZoom(double zoom)
{
    m_lastAppliedZoom = zoom;
    if (!m_camera) return;
    try {
        m_camera->setZoomLevel(zoom);
    } catch (const CameraError &e) {
        warn("setZoomLevel failed", e);
    }
}

void AdjustableCameraPreviewState::_handleTapUp(QPointF p, QSizeF viewSize)
{
    if (!m_camera || !m_camera->isActive()) return;
    m_focusRingTimer.stop();
    m_focusPoint = p;
    // Bumped on every tap, so a tap on the same point still changes a property.
    ++m_focusTapCount;
    emit focusChanged();
    m_focusRingTimer.start();
    const double r = displayedAspectRatio(m_camera->previewSize(), m_camera->deviceOrientation());
    const QPointF point = _containerToPreviewPoint(p, viewSize, r);
    // Focus and exposure are tried separately, so a failure of one still lets the other be set.
    try {
        m_camera->setFocusPoint(point);
    } catch (const CameraError &e) {
        warn("setFocusPoint failed", e);
    }
    try {
        m_camera->setExposurePoint(point);
    } catch (const CameraError &e) {
        warn("setExposurePoint failed", e);
    }
}

double AdjustableCameraPreviewState::displayedAspectRatio(QSize previewSize, CameraDevice::Orientation orientation)
{
    if (previewSize.isEmpty()) return 1;
    const double w = previewSize.width(), h = previewSize.height();
    // In portrait the sides swap: 1920x1080 gives 1080/1920 = 0.5625.
    return orientation == CameraDevice::Orientation::Portrait ? h / w : w / h;
}

QPointF AdjustableCameraPreviewState::_containerToPreviewPoint(QPointF p, QSizeF view, double r)
{
    // s is the shown height. For a 400x800 view and r of 0.5625, s is 800 and the shown width is
    // 450, so 25 is cut from each side and a tap at (200, 400) maps to (0.5, 0.5).
    const double s = std::max(view.width() / r, view.height());
    const double shownWidth = r * s;
    const double x = (p.x() + (shownWidth - view.width()) / 2) / shownWidth;
    const double y = (p.y() + (s - view.height()) / 2) / s;
    return {std::clamp(x, 0.0, 1.0), std::clamp(y, 0.0, 1.0)};
}

void AdjustableCameraPreviewState::setShowZoomChip(bool show)
{
    if (show == m_showZoomChip) return;
    m_showZoomChip = show;
    emit zoomChipChanged();
}
