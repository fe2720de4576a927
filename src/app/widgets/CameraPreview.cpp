/*
 * Paints a CameraDevice's latest frame. Setting the camera rewires its frameChanged to takeFrame,
 * which copies the frame, reports changes in hasFrame and schedules a repaint.
 */
#include "widgets/CameraPreview.h"

#include "device/CameraDevice.h"

#include <QPainter>

CameraPreview::CameraPreview(QQuickItem *parent) : QQuickPaintedItem(parent) {}

QObject *CameraPreview::camera() const { return m_camera; }

void CameraPreview::setCamera(QObject *camera)
{
    // A QObject that is not a CameraDevice counts as no camera.
    auto *device = qobject_cast<CameraDevice *>(camera);
    if (device == m_camera) return;
    if (m_camera) disconnect(m_camera, nullptr, this, nullptr);
    m_camera = device;
    if (m_camera) connect(m_camera, &CameraDevice::frameChanged, this, &CameraPreview::takeFrame);
    emit cameraChanged();
    // Taking a frame at once shows the new camera's current image, or clears the image when the
    // camera is removed.
    takeFrame();
}

void CameraPreview::takeFrame()
{
    const bool had = hasFrame();
    m_frame = m_camera ? m_camera->frame() : QImage();
    if (had != hasFrame()) emit hasFrameChanged();
    update();
}

void CameraPreview::paint(QPainter *painter)
{
    if (m_frame.isNull() || width() <= 0 || height() <= 0) return;
    const QSizeF target(width(), height());
    // Example: in a 300×300 item, a 640×480 frame covers at 400×300, centred with 50 px cut off
    // each side; with fitFromTop it fits at 300×225 against the top.
    const QSizeF scaled = QSizeF(m_frame.size())
                              .scaled(target, m_fitFromTop ? Qt::KeepAspectRatio : Qt::KeepAspectRatioByExpanding);
    const QRectF rect((target.width() - scaled.width()) / 2,
                      m_fitFromTop ? 0.0 : (target.height() - scaled.height()) / 2, scaled.width(), scaled.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(rect, m_frame);
}
