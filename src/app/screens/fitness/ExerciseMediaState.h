#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The logic of an exercise's media card: whether it has a clip to play and
// opening the clip's sheet once the player is ready.
class ExerciseMediaState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString videoLink READ videoLink WRITE setVideoLink NOTIFY changed)
    Q_PROPERTY(bool hasVideo READ hasVideo NOTIFY changed)
    // Empty unless the link reads as an address: no player is made for it.
    Q_PROPERTY(QUrl videoUrl READ videoUrl NOTIFY changed)
public:
    static constexpr const char *sheetSource = "qrc:/Nalvo/screens/fitness/ExerciseVideoSheet.qml";

    using QObject::QObject;

    QString videoLink() const { return m_videoLink; }
    void setVideoLink(const QString &link);
    bool hasVideo() const { return !m_videoLink.isEmpty(); }
    QUrl videoUrl() const;

    // Opens the sheet with `player` when it is ready and says so; otherwise
    // the loading notice. The sheet's closing, by any road, is told by
    // videoClosed.
    Q_INVOKABLE bool openVideo(QObject *player, bool ready);

signals:
    void changed();
    void videoClosed();

private:
    QString m_videoLink;
};
