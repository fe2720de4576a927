#pragma once

#include "WidgetBundle.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

// The system's place for the widgets: keeps one entry per kind, rebuilt at
// its reload date, when the app or the water action asks for a reload of the
// kind, and after a water tap; taps open the app through its links.
class WidgetHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The program makes the host.")
    Q_PROPERTY(QVariantList homeCards READ homeCards NOTIFY cardsChanged)
    Q_PROPERTY(QVariantList lockCards READ lockCards NOTIFY cardsChanged)
    // What the page says after a water tap that logged nothing (the store
    // was busy or could not be written); empty otherwise. It goes after a
    // few seconds, or at the next tap that logs.
    Q_PROPERTY(QString notice READ notice NOTIFY noticeChanged)
public:
    static constexpr int kNoticeMs = 4000;

    struct Options {
        QString dataDir;
        QString runner;      // the app's program, started when no app answers
        int pollMs = 1000;   // a look at the reload channel besides the folder watcher's notices
    };
    explicit WidgetHost(Options options, QObject *parent = nullptr);
    ~WidgetHost() override;

    // One card per widget and family, in the gallery's order:
    // {kind, family, view, record, width, height, accessory}.
    QVariantList cards() const;
    QVariantList homeCards() const { return cardsWhere(false); }
    QVariantList lockCards() const { return cardsWhere(true); }
    QVariant record(const QString &kind) const;
    QDateTime reloadAt(const QString &kind) const;
    QString notice() const { return m_notice; }

    void reload(const QString &kind);
    // A tap: the link goes to the running app, or starts it; an empty link
    // only brings the app forward.
    Q_INVOKABLE void open(const QString &link);
    // A water button: the action runs off the event loop, then the water kind
    // reloads; a tap that logged nothing says so (notice).
    Q_INVOKABLE void logWater(int ml);

    static bool openInApp(const QString &dataDir, const QString &runner, const QString &link);

signals:
    void cardsChanged();
    void kindReloaded(const QString &kind);
    void waterLogged(int ml);
    void waterNotLogged(int ml);
    void noticeChanged();

private:
    void watchChannel();
    QVariantList cardsWhere(bool accessory) const;
    void setNotice(const QString &text);
    struct Slot;
    Options m_options;
    QString m_folder;
    QHash<QString, std::shared_ptr<Slot>> m_slots;
    QFileSystemWatcher m_watcher;
    QTimer m_poll;
    QString m_notice;
    QTimer m_noticeTimer;
};
