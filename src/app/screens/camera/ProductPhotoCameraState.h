#pragma once

#include "facility/LoopTimer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

class CameraDevice;

// One camera step of the product submission flow (the front of the package
// or its nutrition table): the camera with its torch, rotating tips, the
// shutter, and the review of the photo just taken. The photo goes on as the
// camera's own file. While another page covers the screen its camera is
// released (one device cannot serve two screens); it starts again when the
// screen is uncovered, and the review and its photo stay.
class ProductPhotoCameraState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool nutrition READ nutrition WRITE setNutrition NOTIFY argsChanged)
    Q_PROPERTY(QString barcode MEMBER m_barcode NOTIFY argsChanged)
    Q_PROPERTY(QString mealType MEMBER m_mealType NOTIFY argsChanged)
    Q_PROPERTY(QString frontPhotoPath MEMBER m_frontPhotoPath NOTIFY argsChanged)
    Q_PROPERTY(int routeId READ routeId WRITE setRouteId NOTIFY argsChanged)
    Q_PROPERTY(QObject *camera READ cameraObject NOTIFY cameraChanged)
    Q_PROPERTY(bool isCameraInitialized READ isCameraInitialized NOTIFY cameraChanged)
    // The key of the text that says why the camera did not start; empty while
    // it starts or runs.
    Q_PROPERTY(QString startFailure READ startFailure NOTIFY cameraChanged)
    Q_PROPERTY(bool isFlashOn READ isFlashOn NOTIFY flashChanged)
    Q_PROPERTY(QString capturedImagePath READ capturedImagePath NOTIFY capturedChanged)
    Q_PROPERTY(QUrl capturedImageUrl READ capturedImageUrl NOTIFY capturedChanged)
    Q_PROPERTY(int tipIndex READ tipIndex NOTIFY tipChanged)
    Q_PROPERTY(bool tipShown READ tipShown NOTIFY tipChanged)
    Q_PROPERTY(QString tipKey READ tipKey NOTIFY tipChanged)
public:
    static constexpr int kTipPeriodMs = 3000;
    static constexpr int kTipFadeMs = 1000;
    static constexpr int kStartTimeoutMs = 10000;

    explicit ProductPhotoCameraState(QObject *parent = nullptr);
    ~ProductPhotoCameraState() override;

    bool nutrition() const { return m_nutrition; }
    void setNutrition(bool nutrition);
    int routeId() const { return m_routeId; }
    void setRouteId(int routeId);
    QObject *cameraObject() const;
    CameraDevice *camera() const { return m_camera; }
    bool isCameraInitialized() const { return m_isCameraInitialized; }
    QString startFailure() const { return m_startFailure; }
    bool isFlashOn() const { return m_isFlashOn; }
    QString capturedImagePath() const { return m_capturedImagePath; }
    QUrl capturedImageUrl() const;
    int tipIndex() const { return m_tipIndex; }
    bool tipShown() const { return m_tipShown; }
    QString tipKey() const { return _photoTips().value(m_tipIndex); }

    // Camera and tips, once, when the screen starts.
    Q_INVOKABLE void start();
    Q_INVOKABLE void toggleFlash() { _toggleFlash(); }
    Q_INVOKABLE void takePicture() { _takePicture(); }
    // The review's "Retake" and back arrow.
    Q_INVOKABLE void retake();
    // The review's "Use Photo": the next step with this photo.
    Q_INVOKABLE void usePhoto();

    QCoro::Task<void> _initializeCamera();
    void _startTipRotation();
    QStringList _photoTips() const;
    void _toggleFlash();
    QCoro::Task<void> _takePicture();

signals:
    void argsChanged();
    void cameraChanged();
    void flashChanged();
    void capturedChanged();
    void tipChanged();

private:
    bool mounted() const;
    void releaseCamera();
    void followCover();
    void setTipShown(bool shown);
    void failStart(const char *key);
    QString line(const char *front, const char *nutrition) const;

    bool m_nutrition = false;
    QString m_barcode;
    QString m_mealType;
    QString m_frontPhotoPath;
    int m_routeId = 0;
    QPointer<CameraDevice> m_camera;
    bool m_isCameraInitialized = false;
    QString m_startFailure;
    bool m_isFlashOn = false;
    bool m_started = false;
    bool m_covered = false;
    QString m_capturedImagePath;
    int m_tipIndex = 0;
    bool m_tipShown = false;
    LoopTimer m_tipTimer;
    LoopTimer m_fadeTimer;
};
