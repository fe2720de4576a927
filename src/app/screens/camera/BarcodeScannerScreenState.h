#pragma once

#include "screens/search/ProductControllers.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

class BarcodeDecoder;
class CameraDevice;

// The barcode scanner: the camera's frames go to the decoder, and each
// reported detection (at most one per kDetectionPauseMs) to _onDetect, which
// opens the lookup for a code of digits or the explanation for a code with
// Latin letters. While one code is handled every other detection is dropped.
// Without a camera the screen offers a typed code and a picture from the
// gallery instead, both handed to _onDetect.
class BarcodeScannerScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser NOTIFY controllersChanged REQUIRED)
    Q_PROPERTY(MealsController *meals READ meals WRITE setMeals NOTIFY controllersChanged REQUIRED)
    Q_PROPERTY(SettingsController *settings READ settings WRITE setSettings NOTIFY controllersChanged REQUIRED)
    Q_PROPERTY(ThemeController *theme READ theme WRITE setTheme NOTIFY controllersChanged REQUIRED)
    Q_PROPERTY(QString mealType READ mealType WRITE setMealType NOTIFY mealTypeChanged)
    Q_PROPERTY(int routeId READ routeId WRITE setRouteId NOTIFY routeIdChanged)
    Q_PROPERTY(bool processing READ processing NOTIFY processingChanged)
    Q_PROPERTY(bool cameraAvailable READ cameraAvailable NOTIFY cameraChanged)
    Q_PROPERTY(QObject *camera READ cameraObject NOTIFY cameraChanged)
public:
    static constexpr int kDetectionPauseMs = 250;
    static constexpr const char *invalidSource = "qrc:/Nalvo/screens/camera/InvalidBarcodeScreen.qml";

    explicit BarcodeScannerScreenState(QObject *parent = nullptr);

    NALVO_PRODUCT_CONTROLLER_ACCESSORS
    ~BarcodeScannerScreenState() override;

    QString mealType() const { return m_mealType; }
    void setMealType(const QString &mealType);
    int routeId() const { return m_routeId; }
    void setRouteId(int routeId);
    bool processing() const { return m_processing; }
    bool cameraAvailable() const;
    QObject *cameraObject() const;
    CameraDevice *camera() const { return m_camera; }

    // Opens the camera (and starts it when there is one).
    Q_INVOKABLE void start();
    // The barcodes found in one frame (their raw texts).
    Q_INVOKABLE void _onDetect(const QStringList &barcodes);
    // The no-camera view: a typed code, a picture.
    Q_INVOKABLE void submitTypedCode(const QString &code);
    Q_INVOKABLE void pickPicture();
    QCoro::Task<void> _pickPicture();

signals:
    void controllersChanged();
    void mealTypeChanged();
    void routeIdChanged();
    void processingChanged();
    void cameraChanged();

private:
    void setProcessing(bool processing);
    void onFrame(const QImage &frame);
    void onDecoded(const QStringList &texts);
    bool mounted() const;
    bool blocked(const QString &code) const;
    QCoro::Task<void> _processBarcode(QString code);
    QCoro::Task<void> _showInvalidBarcodeScreen(QString code);

    QString m_mealType;
    int m_routeId = 0;
    bool m_processing = false;
    CameraDevice *m_camera = nullptr;
    BarcodeDecoder *m_decoder = nullptr;
    QElapsedTimer m_sinceDetection;
    // A code whose lookup failed is not looked up again while its toast shows.
    QString m_failedCode;
    int m_failedToastId = -1;
    ProductControllers m_controllers;
};
