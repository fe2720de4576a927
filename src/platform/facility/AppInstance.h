#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

// One running app per data folder. The app listens on a local socket named
// after the folder; a second start, or a widget, hands it a link (or an empty
// line, which only brings the app forward).
class AppInstance : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    static QString socketName(const QString &dataDir);
    // True when a running app took the link.
    static bool handOver(const QString &dataDir, const QString &link);

    bool listen(const QString &dataDir);

signals:
    void linkReceived(const QString &link); // empty: come to the front only

private:
    QLocalServer m_server;
};
