#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class CameraDevice;

// Draws the camera's latest frame, scaled to cover the item (what does not
// fit is cropped). Frames are images, so fixture frames show too.
class CameraPreview : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *camera READ camera WRITE setCamera NOTIFY cameraChanged)
    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY hasFrameChanged)
    // The whole frame at its own aspect ratio from the top, instead of cover.
    Q_PROPERTY(bool fitFromTop MEMBER m_fitFromTop NOTIFY fitFromTopChanged)
public:
    explicit CameraPreview(QQuickItem *parent = nullptr);

    QObject *camera() const;
    void setCamera(QObject *camera);
    bool hasFrame() const { return !m_frame.isNull(); }
    void paint(QPainter *painter) override;

signals:
    void cameraChanged();
    void hasFrameChanged();
    void fitFromTopChanged();

private:
    void takeFrame();
    QPointer<CameraDevice> m_camera;
    QImage m_frame;
    bool m_fitFromTop = false;
};
