/*
 * Lets one running app per data folder take links from later starts over a local socket. Both
 * sides derive the socket name from the folder's canonical path, so handOver in a second process
 * reaches listen in the first. Each line received becomes a trimmed linkReceived signal.
 */
#include "facility/AppInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>

QString AppInstance::socketName(const QString &dataDir)
{
    // For example, the name is "nalvo-" followed by the first 16 hex digits of the SHA-1 of the
    // canonical path, so links to one folder meet on one name.
    const QByteArray hash = QCryptographicHash::hash(QDir(dataDir).canonicalPath().toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("nalvo-") + QString::fromLatin1(hash.toHex().left(16));
}

bool AppInstance::handOver(const QString &dataDir, const QString &link)
{
    QLocalSocket socket;
    socket.connectToServer(socketName(dataDir));
    // No connection within 300 ms is taken to mean no app is listening.
    if (!socket.waitForConnected(300)) return false;
    socket.write(link.toUtf8() + '\n');
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    return true;
}

bool AppInstance::listen(const QString &dataDir)
{
    const QString name = socketName(dataDir);
    // Clears a socket name left behind, so listen does not fail on it.
    QLocalServer::removeServer(name);
    // Only this user may connect.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(name)) return false;
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                while (socket->canReadLine()) emit linkReceived(QString::fromUtf8(socket->readLine()).trimmed());
            });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    return true;
}
