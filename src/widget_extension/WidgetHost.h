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
public:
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

    void reload(const QString &kind);
    // A tap: the link goes to the running app, or starts it; an empty link
    // only brings the app forward.
    Q_INVOKABLE void open(const QString &link);
    // A water button: the action runs off the event loop, then the water kind reloads.
    Q_INVOKABLE void logWater(int ml);

    static bool openInApp(const QString &dataDir, const QString &runner, const QString &link);

signals:
    void cardsChanged();
    void kindReloaded(const QString &kind);
    void waterLogged(int ml);

private:
    void watchChannel();
    QVariantList cardsWhere(bool accessory) const;
    struct Slot;
    Options m_options;
    QString m_folder;
    QHash<QString, std::shared_ptr<Slot>> m_slots;
    QFileSystemWatcher m_watcher;
    QTimer m_poll;
};
