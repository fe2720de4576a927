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
// limit and a body must keep coming at a least average rate from its start
// (after a short grace), else 408 and the connection closes; the unfinished
// requests of one peer address, of all peers, and the body bytes they hold are
// capped, and past a cap an unfinished request is closed (503) to make room: a
// head that stopped short, the oldest first, and else the request that has
// sent least for its age, so a neighbour's stalled or crawling requests cannot
// lock out or cut the app's own, which come at the pace of the machine. A body
// is read as it comes, never reserved at its declared size. A token sent in
// the body is checked once the body is whole (the app's forms send the photo
// before it): such a head passes on its route, type and length alone, and the
// pace rules bound what a body without a valid token holds.
//
// Work a route accepts and finishes after answering is kept as a job in the
// database until it is finished; listen() resumes the jobs a stopped server
// left (addJobKind).
//
// Routes are added by the features that need them (addJsonRoute and friends).
// A test can script a delay or a failure per route (setScript).
//
// The server reads requests (BackendGate) and writes every answer (chunked
// ones too; BackendRouter) on the connection's socket itself, later if need
// be, always through a QPointer: a client that hung up is skipped. No HTTP server library: the one of Qt 6.4
// would bring its TLS and WebSocket libraries into the app for a loopback
// stand-in.

#include "backend/BackendGate.h"
#include "backend/BackendHttp.h"
#include "backend/BackendJobQueue.h"
#include "backend/BackendRouter.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

namespace cloud {
class Auth;
class Database;
class DocumentReference;
}

// A document id as the database and the hosted service take it: one path
// segment without a NUL, not "." or "..", not reserved ("__...__"), at most
// 1500 bytes.
bool isValidDocumentId(const QString &id);

class BackendServer : public QObject {
    Q_OBJECT
public:
    using TokenIn = BackendTokenIn;
    using RouteOptions = BackendRouteOptions;
    using Script = BackendScript;
    using Limits = BackendLimits;

    using Handler = BackendRouter::Handler;
    using StreamHandler = BackendRouter::StreamHandler;
    using PublicHandler = BackendRouter::PublicHandler;
    using PageHandler = BackendRouter::PageHandler;
    using JobHandler = BackendJobQueue::JobHandler;

    static constexpr qint64 kDefaultJsonBodyBytes = BackendRouter::kDefaultJsonBodyBytes;
    static constexpr qint64 kDefaultMultipartBodyBytes = BackendRouter::kDefaultMultipartBodyBytes;
    static constexpr qint64 kDefaultFormBodyBytes = BackendRouter::kDefaultFormBodyBytes;
    static constexpr qint64 kMaxHeadBytes = BackendHttp::kMaxHeadBytes;
    static constexpr const char *kJobCollection = BackendJobQueue::kJobCollection;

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
    int hits(const QString &path) const;

signals:
    // listen() succeeded.
    void listening(const QUrl &baseUrl);

private:
    cloud::Database *m_db = nullptr;
    Limits m_limits;
    QString m_countryName = QStringLiteral("Saudi Arabia");
    std::unique_ptr<BackendJobQueue> m_jobs;
    std::unique_ptr<BackendRouter> m_router;
    // Last, so it goes first: its connections call into the router.
    std::unique_ptr<BackendGate> m_gate;
};
