#pragma once

#include "facility/LoopTimer.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <optional>

// ProductSubmissionScreen: uploads the two product photos, asks the
// extraction service to read them, and shows a progress display while it
// waits; then a verdict, a failure, or the review screen on top. Every way
// back out restarts the flow.
class ProductSubmissionState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString barcode MEMBER m_barcode NOTIFY argsChanged)
    Q_PROPERTY(QString frontPhotoPath MEMBER m_frontPhotoPath NOTIFY argsChanged)
    Q_PROPERTY(QString nutritionPhotoPath MEMBER m_nutritionPhotoPath NOTIFY argsChanged)
    Q_PROPERTY(QString mealType MEMBER m_mealType NOTIFY argsChanged)
    Q_PROPERTY(int routeId MEMBER m_routeId NOTIFY argsChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(int percent READ percent NOTIFY progressChanged)
    Q_PROPERTY(int ending READ endingValue NOTIFY stateChanged)
public:
    enum class Ending { None, NotFood, NotClear, Failure };
    Q_ENUM(Ending)
    static constexpr int kMessageMs = 3000;
    static constexpr int kProgressMs = 100;
    static constexpr int kUploadTimeoutMs = 60000;
    static const QStringList _loadingMessages;

    explicit ProductSubmissionState(QObject *parent = nullptr);

    bool loading() const { return m_loading; }
    QString statusMessage() const { return m_statusMessage; }
    double progress() const { return m_progress; }
    int percent() const { return int(m_progress * 100); }
    Ending ending() const { return m_ending; }
    int endingValue() const { return int(m_ending); }
    bool timersRunning() const { return m_messageTimer.isActive() || m_progressTimer.isActive(); }

    // Opens the screen: the loading display, its timers, the submission.
    Q_INVOKABLE void start();
    // The close icon, the back key and the final views' buttons.
    Q_INVOKABLE void restart();

    QCoro::Task<void> _submitProduct();
    // The uploaded photo's download link.
    QCoro::Task<QString> _uploadImage(QString localPath, QString kind);
    // A failure's text as the user reads it, in the UI language.
    static QString _getArabicErrorMessage(const std::optional<QString> &error);
    // The storage object of one photo.
    static QString photoObjectPath(const QString &barcode, const QString &kind, const QString &localPath);

signals:
    void argsChanged();
    void stateChanged();
    void progressChanged();

private:
    bool mounted() const;
    void stopTimers();
    void end(Ending ending, const QString &message);
    void failureToast(const QString &message);
    void handleReply(const QJsonObject &data, const QString &frontLink, const QString &nutritionLink);

    QString m_barcode, m_frontPhotoPath, m_nutritionPhotoPath, m_mealType;
    int m_routeId = 0;
    bool m_started = false;
    bool m_loading = false;
    QString m_statusMessage;
    double m_progress = 0;
    int m_messageIndex = 0;
    Ending m_ending = Ending::None;
    LoopTimer m_messageTimer;
    LoopTimer m_progressTimer;
    LoopTimer m_settleTimer;
};
