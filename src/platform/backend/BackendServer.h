#pragma once

// The local stand-in for the system's backend HTTP services, on a loopback
// port (0 picks a free one).
//
// Every service route verifies the caller's ID token (the body field `token`,
// a multipart field `token`, or an "Authorization: Bearer" header, as the
// route says) and hands its handler the uid taken from the token. A body (or
// form) field naming the user (`user_id` unless the route says otherwise)
// that names anyone else is refused with 403. Refusals:
//   400 body is not what the route takes   401 missing, forged or expired token
//   403 someone else's user id             404 no such route    405 wrong method
// Error bodies are {"status":"error","message":...,"error":...}.
//
// Routes are added by the features that need them (addJsonRoute and friends).
// A test can script a delay or a failure per route (setScript).
//
// QHttpServer 6.4 has no chunked responses, so the server takes each request
// from QAbstractHttpServer and writes every answer on the connection's socket
// itself, later if need be, always through a QPointer: a client that hung up
// is skipped.

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <QCoroTask>

#include <functional>
#include <memory>

class QTcpSocket;

namespace cloud {
class Database;
}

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
    QList<QPair<QByteArray, QByteArray>> headers;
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

private:
    void start();
    QPointer<QTcpSocket> m_socket;
    bool m_started = false;
    bool m_done = false;
};

enum class BackendTokenIn { Body, BearerHeader };

struct BackendRouteOptions {
    BackendTokenIn token = BackendTokenIn::Body;
    QString userField = QStringLiteral("user_id"); // empty: no such field
};

// A scripted behaviour of one route, for tests: wait delayMs, then (when
// replyStatus is set) answer replyStatus and replyBody instead of running the
// route (a failure, or any canned answer); for `times` calls (-1: every call).
struct BackendScript {
    int delayMs = 0;
    int replyStatus = 0;
    QByteArray replyBody;
    int times = -1;
};

class BackendServer : public QObject {
    Q_OBJECT
public:
    using TokenIn = BackendTokenIn;
    using RouteOptions = BackendRouteOptions;
    using Script = BackendScript;

    using Handler = std::function<QCoro::Task<BackendReply>(BackendCall)>;
    using StreamHandler = std::function<QCoro::Task<void>(BackendCall, BackendStream *)>;
    using PublicHandler = std::function<BackendReply(const QUrlQuery &)>;

    // The secret is the one ID tokens are signed with (cloud::Auth::loadOrCreateSecret).
    explicit BackendServer(QByteArray tokenSecret, cloud::Database *db = nullptr, QObject *parent = nullptr);
    ~BackendServer() override;

    bool listen(quint16 port = 0, QString *error = nullptr); // 127.0.0.1 only
    quint16 port() const;
    QUrl baseUrl() const; // http://127.0.0.1:<port>
    cloud::Database *database() const { return m_db; }

    // POST with a JSON object body.
    void addJsonRoute(const QString &path, Handler handler, RouteOptions options = {});
    // POST with a multipart/form-data body.
    void addMultipartRoute(const QString &path, Handler handler, RouteOptions options = {});
    // POST with a JSON object body, answered as a stream.
    void addStreamRoute(const QString &path, StreamHandler handler, RouteOptions options = {});
    // GET without a token: stands in for services outside the system.
    void addPublicGetRoute(const QString &path, PublicHandler handler);

    // The answer of the IP geolocation route ("/api/json/").
    void setCountryName(const QString &name) { m_countryName = name; }
    QString countryName() const { return m_countryName; }

    void setScript(const QString &path, const Script &script);
    void clearScripts();
    // Requests that reached a path (scripted or not).
    int hits(const QString &path) const { return m_hits.value(path); }

private:
    class Listener;
    enum class Kind { Json, Multipart, Stream, PublicGet };
    struct Route {
        Kind kind;
        RouteOptions options;
        Handler handler;
        StreamHandler streamHandler;
        PublicHandler publicHandler;
    };
    struct Incoming {
        QString path;
        QUrlQuery query;
        int method = 0;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };

    void dispatch(Incoming in, QTcpSocket *socket);
    QCoro::Task<void> process(Incoming in, Route route, QPointer<QTcpSocket> socket);

    QByteArray m_secret;
    cloud::Database *m_db = nullptr;
    std::unique_ptr<Listener> m_listener;
    QHash<QString, Route> m_routes;
    QHash<QString, Script> m_scripts;
    QHash<QString, int> m_hits;
    QString m_countryName = QStringLiteral("Saudi Arabia");
};
