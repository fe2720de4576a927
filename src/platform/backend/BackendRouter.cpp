/*
 * Holds the route table and answers requests in two steps. admit judges the head alone, before the
 * body is read. dispatch later hands the whole request to process, which parses the body, checks
 * the token and the claimed user, plays any test script and runs the handler. Routes are looked up
 * by exact path, and adding a path again replaces its route. A route is copied into process, so a
 * route changed during a wait does not alter a request in flight. Each path through process ends
 * by writing one reply to the socket, or, for streams, by ending the stream.
 */
#include "backend/BackendRouter.h"

#include "cloud/Auth.h"

#include <QCoroTimer>
#include <QDebug>
#include <QJsonDocument>
#include <QTcpSocket>

#include <chrono>

BackendRouter::BackendRouter(cloud::Auth *accounts, QObject *parent) : QObject(parent), m_accounts(accounts) {}

cloud::Auth *BackendRouter::accounts() const { return m_accounts; }

void BackendRouter::addJsonRoute(const QString &path, Handler handler, BackendRouteOptions options)
{
    m_routes.insert(path, Route{Kind::Json, std::move(options), std::move(handler), {}, {}, {}});
}

void BackendRouter::addMultipartRoute(const QString &path, Handler handler, BackendRouteOptions options)
{
    m_routes.insert(path, Route{Kind::Multipart, std::move(options), std::move(handler), {}, {}, {}});
}

void BackendRouter::addStreamRoute(const QString &path, StreamHandler handler, BackendRouteOptions options)
{
    m_routes.insert(path, Route{Kind::Stream, std::move(options), {}, std::move(handler), {}, {}});
}

void BackendRouter::addPublicGetRoute(const QString &path, PublicHandler handler)
{
    m_routes.insert(path, Route{Kind::PublicGet, {}, {}, {}, std::move(handler), {}});
}

void BackendRouter::addPageRoute(const QString &path, PageHandler handler)
{
    m_routes.insert(path, Route{Kind::Page, {}, {}, {}, {}, std::move(handler)});
}

void BackendRouter::setScript(const QString &path, const BackendScript &script) { m_scripts.insert(path, script); }
void BackendRouter::clearScripts() { m_scripts.clear(); }

std::optional<BackendReply> BackendRouter::refuseToken(const QByteArray &token, cloud::IdTokenClaims *claims) const
{
    cloud::TokenCheck why = cloud::TokenCheck::Malformed;
    // why stays Malformed when no check is made, so with no accounts a non-empty token gets
    // "Invalid ID token".
    const auto checked = token.isEmpty() || !m_accounts ? std::nullopt : m_accounts->checkIdToken(token, &why);
    if (checked) {
        *claims = *checked;
        return std::nullopt;
    }
    const QString message = token.isEmpty()                        ? QStringLiteral("Missing ID token")
                            : why == cloud::TokenCheck::Expired   ? QStringLiteral("Expired ID token")
                            : why == cloud::TokenCheck::NoAccount ? QStringLiteral("The account does not exist")
                                                                   : QStringLiteral("Invalid ID token");
    return BackendReply::error(401, message);
}

std::optional<BackendReply> BackendRouter::admit(const BackendRequestHead &head)
{
    const auto it = m_routes.constFind(head.path);
    if (it == m_routes.cend())
        return BackendReply::error(404, QStringLiteral("Not found"));
    // Counted before the method and body checks, so refused requests on a known path count as hits
    // too.
    ++m_hits[it.key()];
    const Route &route = *it;

    const bool get = head.method == "GET", post = head.method == "POST";
    // PublicGet takes only GET, Page takes GET or POST, and every other kind takes only POST.
    const bool methodOk = route.kind == Kind::PublicGet ? get : route.kind == Kind::Page ? get || post : post;
    if (!methodOk)
        return BackendReply::error(405, QStringLiteral("Method not allowed"));

    qint64 limit = 0;
    QByteArray wantedType;
    switch (route.kind) {
    case Kind::Json:
    case Kind::Stream:
        limit = kDefaultJsonBodyBytes;
        wantedType = "application/json";
        break;
    case Kind::Multipart:
        limit = kDefaultMultipartBodyBytes;
        wantedType = "multipart/form-data";
        break;
    case Kind::Page:
        // A page GET gets a limit of 0, so any declared body is refused with 413; PublicGet keeps
        // 0 in the same way.
        limit = post ? kDefaultFormBodyBytes : 0;
        wantedType = "application/x-www-form-urlencoded";
        break;
    case Kind::PublicGet:
        break;
    }
    // A positive maxBodyBytes replaces the kind's default, up or down; e.g. 1048576 on a JSON
    // route lets a 100 KiB body through where 65536 would refuse it.
    if (route.options.maxBodyBytes > 0)
        limit = route.options.maxBodyBytes;
    if (head.contentLength > limit)
        return BackendReply::error(413, QStringLiteral("The request body is too large"));
    // The type is checked only when a body is declared, so a POST without a body passes with any
    // content type or none.
    if (head.contentLength > 0 && BackendHttp::mediaType(BackendHttp::headerOf(head.headers, "content-type")) != wantedType)
        return BackendReply::error(415, QStringLiteral("Expected a body of type ") + QString::fromLatin1(wantedType));

    // Only a header token can be checked here; a body token waits for process, once the body is
    // in.
    if (route.options.token == BackendTokenIn::BearerHeader && route.kind != Kind::PublicGet && route.kind != Kind::Page) {
        cloud::IdTokenClaims claims;
        if (auto refusal = refuseToken(BackendHttp::bearerToken(head.headers), &claims))
            return refusal;
    }
    return std::nullopt;
}

void BackendRouter::dispatch(BackendIncoming in, QTcpSocket *socket)
{
    // Looked up again, because the route may have been removed since admit; the answer is then
    // 404.
    const auto it = m_routes.constFind(in.path);
    if (it == m_routes.cend()) {
        BackendHttp::writeReply(socket, BackendReply::error(404, QStringLiteral("Not found")));
        return;
    }
    // Runs on its own; it checks the router and the socket after every wait.
    process(std::move(in), *it, QPointer<QTcpSocket>(socket));
}

QCoro::Task<void> BackendRouter::process(BackendIncoming in, Route route, QPointer<QTcpSocket> socket)
{
    // Routes without a token play their script first, since there is no token check to pass before
    // it.
    if (route.kind == Kind::PublicGet || route.kind == Kind::Page) {
        auto scripted = playScript(in.path, socket);
        if (co_await scripted)
            co_return;
    }
    if (route.kind == Kind::PublicGet) {
        BackendHttp::writeReply(socket, route.publicHandler(in.query));
        co_return;
    }
    if (route.kind == Kind::Page) {
        BackendPageRequest page{in.method == "POST", in.query, {}};
        // Form bodies encode spaces as '+', which QUrlQuery leaves as a literal '+', so they are
        // turned into spaces first.
        if (page.post)
            page.form = QUrlQuery(QString::fromUtf8(in.body).replace(QLatin1Char('+'), QLatin1Char(' ')));
        BackendReply reply;
        try {
            auto pageHandler = route.pageHandler(std::move(page));
            reply = co_await pageHandler;
        } catch (const std::exception &e) {
            qWarning().noquote() << QStringLiteral("Backend page %1 failed: %2").arg(in.path, QString::fromUtf8(e.what()));
            // A failed page gets a plain-text 500 rather than the JSON error body that service
            // routes use.
            reply = {500, "Something went wrong.", "text/plain; charset=utf-8"};
        }
        BackendHttp::writeReply(socket, reply);
        co_return;
    }

    BackendCall call;
    call.path = in.path;
    call.headers = in.headers;
    call.body = in.body;
    QByteArray token;
    QString claimedUser;
    bool hasClaimedUser = false;
    const QString &userField = route.options.userField;

    if (route.kind == Kind::Multipart) {
        if (!BackendHttp::parseMultipart(BackendHttp::headerOf(in.headers, "content-type"), in.body, call)) {
            BackendHttp::writeReply(socket, BackendReply::error(400, QStringLiteral("Expected a multipart form")));
            co_return;
        }
        // A missing field gives an empty token, which refuseToken answers with "Missing ID token".
        token = call.fields.value(QStringLiteral("token"));
        if (!userField.isEmpty() && call.fields.contains(userField)) {
            hasClaimedUser = true;
            claimedUser = QString::fromUtf8(call.fields.value(userField));
        }
    } else {
        // An empty or blank body stands for an empty object, so the request reaches the token
        // check and gets 401 rather than 400.
        if (!in.body.trimmed().isEmpty()) {
            QJsonParseError parseError;
            const QJsonDocument doc = QJsonDocument::fromJson(in.body, &parseError);
            if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
                BackendHttp::writeReply(socket, BackendReply::error(400, QStringLiteral("Expected a JSON object")));
                co_return;
            }
            call.json = doc.object();
        }
        token = call.json.value(QLatin1String("token")).toString().toUtf8();
        if (!userField.isEmpty() && call.json.contains(userField)) {
            hasClaimedUser = true;
            const QJsonValue v = call.json.value(userField);
            // A non-string user field becomes an empty claim, which differs from any non-empty uid
            // and so draws 403.
            claimedUser = v.isString() ? v.toString() : QString();
        }
    }
    // For a header route any token in the body is ignored; only the header's token counts.
    if (route.options.token == BackendTokenIn::BearerHeader)
        token = BackendHttp::bearerToken(in.headers);

    // Checked again for a header token: the account may have gone meanwhile.
    cloud::IdTokenClaims claims;
    if (const auto refusal = refuseToken(token, &claims)) {
        BackendHttp::writeReply(socket, *refusal);
        co_return;
    }
    // A claim is checked only when the field is present; leaving the field out is allowed.
    if (hasClaimedUser && claimedUser != claims.uid) {
        BackendHttp::writeReply(socket, BackendReply::error(403, QStringLiteral("The user id does not belong to the caller")));
        co_return;
    }
    call.uid = claims.uid;
    call.email = claims.email;

    // Scripts on service routes apply only after the token and user checks, so a request without a
    // valid token never gets a scripted answer.
    auto scripted = playScript(in.path, socket);
    if (co_await scripted)
        co_return;

    // What failed inside goes to the log; the caller hears only that it failed.
    const auto internalError = [path = in.path](const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Backend route %1 failed: %2").arg(path, QString::fromUtf8(e.what()));
        return BackendReply::error(500, QStringLiteral("The service failed"));
    };
    if (route.kind == Kind::Stream) {
        BackendStream stream(socket);
        try {
            auto streaming = route.streamHandler(std::move(call), &stream);
            co_await streaming;
        } catch (const std::exception &e) {
            // An exception sends the failure through the stream, and end follows in either case.
            stream.fail(internalError(e));
        }
        stream.end();
        co_return;
    }

    BackendReply reply;
    try {
        auto handling = route.handler(std::move(call));
        reply = co_await handling;
    } catch (const std::exception &e) {
        reply = internalError(e);
    }
    BackendHttp::writeReply(socket, reply);
}

QCoro::Task<bool> BackendRouter::playScript(QString path, QPointer<QTcpSocket> socket)
{
    const auto it = m_scripts.find(path);
    if (it == m_scripts.end())
        co_return false;
    // Copied before the count goes down, since erasing the entry leaves `it` dangling.
    const BackendScript script = *it;
    // Only a positive count is counted down: times 2 plays twice and is then erased, while -1 or 0
    // is never decremented and so plays on every call.
    if (it->times > 0 && --it->times == 0)
        m_scripts.erase(it);
    if (script.delayMs > 0) {
        QPointer<BackendRouter> self(this);
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(script.delayMs));
        co_await pause;
        // After the pause, if the router or the caller is gone, the request ends here without
        // running the route.
        if (!self || !socket)
            co_return true;
    }
    // A script with a delay but no status only slows the route down; the route then runs as usual.
    if (script.replyStatus <= 0)
        co_return false;
    BackendHttp::writeReply(socket, {script.replyStatus, script.replyBody, "application/json"});
    co_return true;
}
