#pragma once

// The route table of the backend stand-in: which requests a route takes, the
// token and user checks, the scripted replies of tests and the count of hits.
// It judges a request's head (admit) and answers a whole request (dispatch).

#include "backend/BackendHttp.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrlQuery>
#include <QCoroTask>

#include <functional>
#include <optional>

namespace cloud {
class Auth;
struct IdTokenClaims;
}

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

class BackendRouter : public QObject {
public:
    using Handler = std::function<QCoro::Task<BackendReply>(BackendCall)>;
    using StreamHandler = std::function<QCoro::Task<void>(BackendCall, BackendStream *)>;
    using PublicHandler = std::function<BackendReply(const QUrlQuery &)>;
    using PageHandler = std::function<QCoro::Task<BackendReply>(BackendPageRequest)>;

    static constexpr qint64 kDefaultJsonBodyBytes = 64 * 1024;
    static constexpr qint64 kDefaultMultipartBodyBytes = 10 * 1024 * 1024;
    static constexpr qint64 kDefaultFormBodyBytes = 4 * 1024;

    // With no accounts, every token is refused.
    explicit BackendRouter(cloud::Auth *accounts, QObject *parent = nullptr);

    cloud::Auth *accounts() const;

    void addJsonRoute(const QString &path, Handler handler, BackendRouteOptions options);
    void addMultipartRoute(const QString &path, Handler handler, BackendRouteOptions options);
    void addStreamRoute(const QString &path, StreamHandler handler, BackendRouteOptions options);
    void addPublicGetRoute(const QString &path, PublicHandler handler);
    void addPageRoute(const QString &path, PageHandler handler);

    void setScript(const QString &path, const BackendScript &script);
    void clearScripts();
    int hits(const QString &path) const { return m_hits.value(path); }

    // The refusal of a request's head (route, method, length, type, a header
    // token), counting a hit of a known route; none lets its body be read.
    std::optional<BackendReply> admit(const BackendRequestHead &head);
    // Answers a whole request on `socket`, later if need be.
    void dispatch(BackendIncoming in, QTcpSocket *socket);

private:
    enum class Kind { Json, Multipart, Stream, PublicGet, Page };
    struct Route {
        Kind kind;
        BackendRouteOptions options;
        Handler handler;
        StreamHandler streamHandler;
        PublicHandler publicHandler;
        PageHandler pageHandler;
    };

    // A 401 for a token that does not hold; else fills *claims.
    std::optional<BackendReply> refuseToken(const QByteArray &token, cloud::IdTokenClaims *claims) const;
    QCoro::Task<void> process(BackendIncoming in, Route route, QPointer<QTcpSocket> socket);
    // Plays the path's script, if any: true when it answered (or the router or
    // the caller went meanwhile).
    QCoro::Task<bool> playScript(QString path, QPointer<QTcpSocket> socket);

    QPointer<cloud::Auth> m_accounts;
    QHash<QString, Route> m_routes;
    QHash<QString, BackendScript> m_scripts;
    QHash<QString, int> m_hits; // by route
};
