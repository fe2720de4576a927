#pragma once

// The local stand-in for the system's backend HTTP services, on a loopback
// port (0 picks a free one).
//
// Every service route verifies the caller's ID token (the body field `token`,
// a multipart field `token`, or an "Authorization: Bearer" header, as the
// route says) against the accounts, and hands its handler the uid taken from
// the token: a token of an account that no longer exists is refused. A body
// (or form) field naming the user (`user_id` unless the route says otherwise)
// that names anyone else is refused with 403.
//
// A request's head is checked before its body is read: the route, the method,
// the declared length against the route's limit, the content type, and a
// token carried in the header. Only then is the body read, whole and at most
// the limit; a token in the body is checked once that body is in.
// One request per connection: every answer closes it, so no second request
// can slip past the head check on the same connection. Refusals:
//   400 body is not what the route takes   401 missing, forged or expired
//   token, or no such account              403 someone else's user id
//   404 no such route   405 wrong method   411 no declared length (chunked)
//   413 body above the route's limit       415 body of the wrong content type
//   431 head above 16 KiB                  500 the route failed (logged; the
//   answer says only that)                 408 head or body too slow
//   503 closed to make room (see below)
// Error bodies are {"status":"error","message":...,"error":...}.
//
// Every local process is a neighbour on loopback, so a request still arriving
// holds nothing for long (BackendLimits): a head must be whole within a time
// limit and a body must keep coming, else 408 and the connection closes; the
// unfinished requests of one peer address, of all peers, and the body bytes
// they hold are capped, and past a cap the oldest unfinished request is closed
// (503) to make room, so a neighbour's stalled requests cannot lock out the
// app's own, which finish in moments. A body is read as it comes, never
// reserved at its declared size.
//
// Work a route accepts and finishes after answering is kept as a job in the
// database until it is finished; listen() resumes the jobs a stopped server
// left (addJobKind).
//
// Routes are added by the features that need them (addJsonRoute and friends).
// A test can script a delay or a failure per route (setScript).
//
// The server reads requests and writes every answer (chunked ones too) on the
// connection's socket itself, later if need be, always through a QPointer: a
// client that hung up is skipped. No HTTP server library: the one of Qt 6.4
// would bring its TLS and WebSocket libraries into the app for a loopback
// stand-in.

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>
#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

namespace cloud {
class Auth;
class Database;
class DocumentReference;
struct IdTokenClaims;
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
    // Hangs up without the final chunk: the client sees a cut reply.
    void abort();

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
    qint64 maxBodyBytes = 0;                       // 0: the kind's default (see kDefault*)
};

// A page route's request: the URL's query, and a POSTed form's fields.
struct BackendPageRequest {
    bool post = false;
    QUrlQuery query;
    QUrlQuery form;
};

// A scripted behaviour of one route, for tests: wait delayMs, then (when
// replyStatus is set) answer replyStatus and replyBody instead of running the
// route (a failure, or any canned answer); for `times` calls (-1: every call)
// that passed the route's token and user checks.
struct BackendScript {
    int delayMs = 0;
    int replyStatus = 0;
    QByteArray replyBody;
    int times = -1;
};

// The bounds on requests still arriving. Tests make them small.
struct BackendLimits {
    int headTimeoutMs = 30 * 1000; // from connecting to the end of the head
    int bodyIdleMs = 30 * 1000;    // the longest pause within a body
    // The app's HTTP client opens at most six connections to one host.
    int unfinishedPerPeer = 16;
    int unfinishedTotal = 64;
    qint64 unfinishedBodyBytes = 32 * 1024 * 1024; // room for a few photos
};

// A document id as the database and the hosted service take it: one path
// segment, not "." or "..", not reserved ("__...__"), at most 1500 bytes.
bool isValidDocumentId(const QString &id);

class BackendServer : public QObject {
    Q_OBJECT
public:
    using TokenIn = BackendTokenIn;
    using RouteOptions = BackendRouteOptions;
    using Script = BackendScript;
    using Limits = BackendLimits;

    using Handler = std::function<QCoro::Task<BackendReply>(BackendCall)>;
    using StreamHandler = std::function<QCoro::Task<void>(BackendCall, BackendStream *)>;
    using PublicHandler = std::function<BackendReply(const QUrlQuery &)>;
    using PageHandler = std::function<QCoro::Task<BackendReply>(BackendPageRequest)>;
    // Finishes one job; it removes the job document when done.
    using JobHandler = std::function<QCoro::Task<void>(cloud::DocumentReference job, QVariantMap data)>;

    static constexpr qint64 kDefaultJsonBodyBytes = 64 * 1024;
    static constexpr qint64 kDefaultMultipartBodyBytes = 10 * 1024 * 1024;
    static constexpr qint64 kDefaultFormBodyBytes = 4 * 1024;
    static constexpr qint64 kMaxHeadBytes = 16 * 1024;
    static constexpr const char *kJobCollection = "backendJobs";

    // Tokens are checked against the accounts (their secret and their
    // accounts); with none, every token is refused.
    explicit BackendServer(cloud::Auth *accounts, cloud::Database *db = nullptr, QObject *parent = nullptr);
    ~BackendServer() override;

    // 127.0.0.1 only. Once listening, the jobs left unfinished are resumed.
    bool listen(quint16 port = 0, QString *error = nullptr);
    quint16 port() const;
    QUrl baseUrl() const; // http://127.0.0.1:<port>
    cloud::Database *database() const { return m_db; }
    cloud::Auth *accounts() const;

    // POST with a JSON object body.
    void addJsonRoute(const QString &path, Handler handler, RouteOptions options = {});
    // POST with a multipart/form-data body.
    void addMultipartRoute(const QString &path, Handler handler, RouteOptions options = {});
    // POST with a JSON object body, answered as a stream.
    void addStreamRoute(const QString &path, StreamHandler handler, RouteOptions options = {});
    // GET without a token: stands in for services outside the system.
    void addPublicGetRoute(const QString &path, PublicHandler handler);
    // A page for a browser, without a token: GET, and POST of a form.
    void addPageRoute(const QString &path, PageHandler handler);

    // A kind of job, finished by `handler` when a route schedules it and,
    // after a restart, when the server starts listening.
    void addJobKind(const QString &kind, JobHandler handler);
    // The job document of `id` (one per id: a new one replaces the old).
    cloud::DocumentReference jobRef(const QString &id) const;
    // Runs the job `delayMs` from now, unless the server stops before.
    void scheduleJob(const QString &id, int delayMs);

    // The answer of the IP geolocation route ("/api/json/").
    void setCountryName(const QString &name) { m_countryName = name; }
    QString countryName() const { return m_countryName; }

    // The time limits hold for connections made from then on, the caps at once.
    void setLimits(const Limits &limits) { m_limits = limits; }
    const Limits &limits() const { return m_limits; }

    // A script applies once the caller has passed the token check.
    void setScript(const QString &path, const Script &script);
    void clearScripts();
    // Requests that reached a route (scripted, refused or not); an unknown
    // path counts nothing, so strangers' paths are not kept.
    int hits(const QString &path) const { return m_hits.value(path); }

signals:
    // listen() succeeded.
    void listening(const QUrl &baseUrl);

private:
    class Gate;
    enum class Kind { Json, Multipart, Stream, PublicGet, Page };
    struct Route {
        Kind kind;
        RouteOptions options;
        Handler handler;
        StreamHandler streamHandler;
        PublicHandler publicHandler;
        PageHandler pageHandler;
    };
    // What the gate read of a request before its body.
    struct Head {
        QByteArray method;
        QString path;
        QList<QPair<QByteArray, QByteArray>> headers;
        qint64 contentLength = 0;
    };
    struct Incoming {
        QString path;
        QUrlQuery query;
        QByteArray method;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };

    std::optional<BackendReply> admit(const Head &head);
    // A 401 for a token that does not hold; else fills *claims.
    std::optional<BackendReply> refuseToken(const QByteArray &token, cloud::IdTokenClaims *claims) const;
    void dispatch(Incoming in, QTcpSocket *socket);
    QCoro::Task<void> process(Incoming in, Route route, QPointer<QTcpSocket> socket);
    // Plays the path's script, if any: true when it answered (or the server or
    // the caller went meanwhile).
    QCoro::Task<bool> playScript(QString path, QPointer<QTcpSocket> socket);
    QCoro::Task<void> runJob(QString id);
    QCoro::Task<void> resumeJobs();

    QPointer<cloud::Auth> m_accounts;
    cloud::Database *m_db = nullptr;
    QHash<QString, JobHandler> m_jobKinds;
    std::unique_ptr<Gate> m_gate;
    QHash<QString, Route> m_routes;
    QHash<QString, Script> m_scripts;
    QHash<QString, int> m_hits; // by route
    Limits m_limits;
    QString m_countryName = QStringLiteral("Saudi Arabia");
};
