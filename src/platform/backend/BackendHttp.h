#pragma once

// The HTTP wire of the backend stand-in: what a request carries once read,
// the answers and how they are written on a connection's socket. Nothing here
// knows the routes.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrlQuery>

class QTcpSocket;

using BackendHeaders = QList<QPair<QByteArray, QByteArray>>;

struct BackendCall {
    struct File {
        QString field;
        QString fileName;
        QByteArray contentType;
        QByteArray data;
    };

    QString uid;   // the verified caller
    QString email; // from the token
    QString path;
    BackendHeaders headers;
    QByteArray body;                  // the raw body, for exact number text
    QJsonObject json;                 // JSON and stream routes: the body
    QMap<QString, QByteArray> fields; // multipart routes: plain fields
    QList<File> files;                // multipart routes: file parts

    QByteArray header(const QByteArray &name) const;
};

struct BackendReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";

    static BackendReply json(const QJsonObject &object, int status = 200);
    static BackendReply error(int status, const QString &message);
};

// A streamed answer (server-sent events over a chunked response). The 200
// status and headers go out with the first send(); fail() answers with a
// plain reply instead, as long as nothing was sent.
class BackendStream {
public:
    explicit BackendStream(QTcpSocket *socket);
    bool isOpen() const; // false once the client hung up
    void send(const QByteArray &bytes);
    void sendEvent(const QByteArray &event, const QByteArray &data); // "event:"/"data:" block
    void fail(const BackendReply &reply);
    void end();
    // Hangs up without the final chunk: the client sees a cut reply.
    void abort();

private:
    void start();
    QPointer<QTcpSocket> m_socket;
    bool m_started = false;
    bool m_done = false;
};

// What is read of a request before its body.
struct BackendRequestHead {
    QByteArray method;
    QString path;
    BackendHeaders headers;
    qint64 contentLength = 0;
};

// A request read whole.
struct BackendIncoming {
    QString path;
    QUrlQuery query;
    QByteArray method;
    BackendHeaders headers;
    QByteArray body;
};

namespace BackendHttp {

constexpr qint64 kMaxHeadBytes = 16 * 1024;

// Writes the answer; unless `close` is false, the connection then closes
// (after what was written has gone out).
void writeReply(QTcpSocket *socket, const BackendReply &reply, bool close = true);

QByteArray headerOf(const BackendHeaders &headers, const QByteArray &name);
// The media type of a Content-Type value, lower case, without parameters.
QByteArray mediaType(const QByteArray &contentType);
// The token of an "Authorization: Bearer" header, or empty.
QByteArray bearerToken(const BackendHeaders &headers);
// Fills the fields and files of `call`; false when the body is no such form.
bool parseMultipart(const QByteArray &contentType, const QByteArray &body, BackendCall &call);

} // namespace BackendHttp
