#pragma once

#include "controllers/MealsController.h"
#include "controllers/UserController.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <optional>

class CameraDevice;

// The meal camera: the shutter and gallery roads bring a picture to a JPEG
// of bounded size, ask for a note, upload it and ask the photo-analysis
// service to analyse it; the screen closes with true once the service has
// accepted. Both roads share one busy state, so while one runs the other
// cannot start. A road deletes the files it made (raw capture, the picker's
// copy, img_ and fallback_ re-encodings) when it ends, whatever the outcome.
class CameraScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user MEMBER m_user REQUIRED)
    Q_PROPERTY(MealsController *meals MEMBER m_meals REQUIRED)
    Q_PROPERTY(QString mealType READ mealType WRITE setMealType NOTIFY mealTypeChanged)
    Q_PROPERTY(int routeId READ routeId WRITE setRouteId NOTIFY routeIdChanged)
    Q_PROPERTY(bool isInitializing READ isInitializing NOTIFY stateChanged)
    Q_PROPERTY(bool isUploading READ isUploading NOTIFY stateChanged)
    Q_PROPERTY(bool showPreview READ showPreview NOTIFY stateChanged)
    Q_PROPERTY(QUrl capturedImageUrl READ capturedImageUrl NOTIFY stateChanged)
    // Translation key of a camera that cannot start; empty while it can.
    Q_PROPERTY(QString cameraError READ cameraError NOTIFY stateChanged)
    Q_PROPERTY(QObject *camera READ cameraObject NOTIFY stateChanged)
public:
    static constexpr qint64 kKeepAboveBytes = 51200;
    static constexpr qint64 kKeepBelowBytes = 2097152;
    static constexpr const char *notesSource = "qrc:/Nalvo/screens/camera/MealNotesSheet.qml";
    static constexpr const char *helpSource = "qrc:/Nalvo/screens/camera/CameraHelpSheet.qml";

    explicit CameraScreenState(QObject *parent = nullptr);

    ~CameraScreenState() override;

    QString mealType() const { return m_mealType; }
    void setMealType(const QString &mealType);
    int routeId() const { return m_routeId; }
    void setRouteId(int routeId);
    bool isInitializing() const { return m_isInitializing; }
    bool isUploading() const { return m_isUploading; }
    bool showPreview() const { return m_showPreview; }
    QString capturedImagePath() const { return m_capturedImagePath; }
    QUrl capturedImageUrl() const;
    QString cameraError() const { return m_cameraError; }
    QObject *cameraObject() const;

    // Camera set-up, once, when the screen starts.
    Q_INVOKABLE void start();
    Q_INVOKABLE void takePicture();
    Q_INVOKABLE void pickImageFromGallery();
    Q_INVOKABLE void showHelp();

    QCoro::Task<void> _takePicture();
    QCoro::Task<void> _pickImageFromGallery();
    // True when the service accepted; handles its own failures.
    QCoro::Task<bool> _startMealAnalysis(QString storagePath, QString notes);

    // JPEG normalisation: the file itself, a re-encoding in the temporary
    // folder, or nothing.
    static QCoro::Task<std::optional<QString>> convertToJpg(QString file);
    static QCoro::Task<std::optional<QString>> compressImage(QString file, QString target);
    // A re-encoder's output worth uploading: 100 bytes or more, starting FF D8.
    static bool isUsableJpeg(const QString &path);

signals:
    void mealTypeChanged();
    void routeIdChanged();
    void stateChanged();

private:
    bool mounted() const;
    void setUploading(bool uploading);
    void setPreview(const QString &path);
    void endBusy();
    struct RoadFiles;
    struct PreparedPhoto {
        QString jpeg;
        QString notes;
    };
    // The steps both roads take once the picture exists: the preview, the
    // normalisation (no file fails with noImageText) and the notes; nothing
    // when the notes were dismissed after the screen closed.
    static QCoro::Task<std::optional<PreparedPhoto>> preparePhoto(QPointer<CameraScreenState> self, QString image,
                                                                  RoadFiles *files, QString noImageText);
    static void failRoad(QPointer<CameraScreenState> self, const QString &logged, const QString &shown);
    // The steps that go on after the screen closed touch it only through `self`.
    static QCoro::Task<std::optional<QString>> _showNotesDialog();
    static QCoro::Task<bool> startAnalysis(QPointer<CameraScreenState> self, QString mealType, QString storagePath,
                                           QString notes);
    // The uploaded object's storage path; throws on failure.
    static QCoro::Task<QString> uploadToStorage(QString file);
    static QCoro::Task<QString> uploadFallback(QString file, QString originalError);

    QString m_mealType;
    int m_routeId = 0;
    bool m_isInitializing = true;
    bool m_isUploading = false;
    bool m_showPreview = false;
    QString m_capturedImagePath;
    QString m_cameraError;
    CameraDevice *m_camera = nullptr;
    QPointer<UserController> m_user;
    QPointer<MealsController> m_meals;
};
