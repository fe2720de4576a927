#include "backend/BackendServer.h"

#include "cloud/Auth.h"
#include "facility/Config.h"

#include <QAbstractHttpServer>
#include <QCoroTimer>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QTcpSocket>

#include <chrono>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

void writeReply(QTcpSocket *socket, const BackendReply &reply)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    out += reply.body;
    socket->write(out);
}

QByteArray headerOf(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// The value of one parameter of a header such as Content-Type or
// Content-Disposition, unquoted.
QByteArray headerParam(const QByteArray &header, const QByteArray &param)
{
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        const qsizetype eq = piece.indexOf('=');
        if (eq <= 0 || piece.left(eq).trimmed().toLower() != param)
            continue;
        QByteArray value = piece.mid(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

bool parseMultipart(const QByteArray &contentType, const QByteArray &body, BackendCall &call)
{
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data"))
        return false;
    const QByteArray boundary = headerParam(contentType, "boundary");
    if (boundary.isEmpty())
        return false;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return false;
    for (;;) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            return true; // closing delimiter
        if (body.mid(pos, 2) != "\r\n")
            return false;
        pos += 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        if (headEnd < 0)
            return false;
        const qsizetype next = body.indexOf("\r\n" + delimiter, headEnd + 4);
        if (next < 0)
            return false;
        QByteArray disposition, type;
        for (const QByteArray &line : body.mid(pos, headEnd - pos).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = line.left(colon).trimmed().toLower();
            if (name == "content-disposition")
                disposition = line.mid(colon + 1).trimmed();
            else if (name == "content-type")
                type = line.mid(colon + 1).trimmed();
        }
        const QString field = QString::fromUtf8(headerParam(disposition, "name"));
        const QByteArray data = body.mid(headEnd + 4, next - headEnd - 4);
        if (field.isEmpty())
            return false;
        if (disposition.contains("filename="))
            call.files.append({field, QString::fromUtf8(headerParam(disposition, "filename")), type, data});
        else
            call.fields.insert(field, data);
        pos = next + 2;
    }
}

} // namespace

// ---------------------------------------------------------------------------

class BackendServer::Listener : public QAbstractHttpServer {
public:
    explicit Listener(BackendServer *owner) : m_owner(owner) {}

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        // Everything the answer needs is copied now: the request object is
        // reused for the connection's next request.
        Incoming in;
        in.path = request.url().path();
        in.query = request.query();
        in.method = int(request.method());
        in.headers = request.headers();
        in.body = request.body();
        m_owner->dispatch(std::move(in), socket);
        return true;
    }
    void missingHandler(const QHttpServerRequest &, QTcpSocket *socket) override
    {
        writeReply(socket, BackendReply::error(404, QStringLiteral("Not found")));
    }

private:
    BackendServer *m_owner;
};

// ---------------------------------------------------------------------------

QByteArray BackendCall::header(const QByteArray &name) const { return headerOf(headers, name); }

BackendReply BackendReply::json(const QJsonObject &object, int status)
{
    return {status, QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json"};
}

BackendReply BackendReply::error(int status, const QString &message)
{
    return json({{QStringLiteral("status"), QStringLiteral("error")},
                 {QStringLiteral("message"), message},
                 {QStringLiteral("error"), message}},
                status);
}

BackendStream::BackendStream(QTcpSocket *socket) : m_socket(socket) {}

bool BackendStream::isOpen() const
{
    return !m_done && m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void BackendStream::start()
{
    if (m_started)
        return;
    m_started = true;
    m_socket->write("HTTP/1.1 200 OK\r\n"
                    "Content-Type: text/event-stream; charset=utf-8\r\n"
                    "Cache-Control: no-cache\r\n"
                    "Transfer-Encoding: chunked\r\n\r\n");
}

void BackendStream::send(const QByteArray &bytes)
{
    if (!isOpen() || bytes.isEmpty())
        return;
    start();
    m_socket->write(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
    m_socket->flush();
}

void BackendStream::sendEvent(const QByteArray &event, const QByteArray &data)
{
    QByteArray block;
    if (!event.isEmpty())
        block += "event: " + event + '\n';
    for (const QByteArray &line : data.split('\n'))
        block += "data: " + line + '\n';
    send(block + '\n');
}

void BackendStream::fail(const BackendReply &reply)
{
    if (!isOpen() || m_started)
        return;
    writeReply(m_socket, reply);
    m_done = true;
}

void BackendStream::end()
{
    if (!isOpen())
        return;
    start();
    m_socket->write("0\r\n\r\n");
    m_done = true;
}

// ---------------------------------------------------------------------------

BackendServer::BackendServer(QByteArray tokenSecret, cloud::Database *db, QObject *parent)
    : QObject(parent), m_secret(std::move(tokenSecret)), m_db(db), m_listener(std::make_unique<Listener>(this))
{
    m_countryName = Config::value(QStringLiteral("ip_country"), m_countryName);
    addPublicGetRoute(QStringLiteral("/api/json/"), [this](const QUrlQuery &) {
        return BackendReply::json({{QStringLiteral("countryName"), m_countryName}});
    });
}

BackendServer::~BackendServer() = default;

bool BackendServer::listen(quint16 port, QString *error)
{
    const quint16 bound = m_listener->listen(QHostAddress::LocalHost, port);
    if (bound == 0 && error)
        *error = QStringLiteral("Cannot listen on 127.0.0.1:%1").arg(port);
    return bound != 0;
}

quint16 BackendServer::port() const
{
    const QList<quint16> ports = m_listener->serverPorts();
    return ports.isEmpty() ? 0 : ports.first();
}

QUrl BackendServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void BackendServer::addJsonRoute(const QString &path, Handler handler, RouteOptions options)
{
    m_routes.insert(path, Route{Kind::Json, std::move(options), std::move(handler), {}, {}});
}

void BackendServer::addMultipartRoute(const QString &path, Handler handler, RouteOptions options)
{
    m_routes.insert(path, Route{Kind::Multipart, std::move(options), std::move(handler), {}, {}});
}

void BackendServer::addStreamRoute(const QString &path, StreamHandler handler, RouteOptions options)
{
    m_routes.insert(path, Route{Kind::Stream, std::move(options), {}, std::move(handler), {}});
}

void BackendServer::addPublicGetRoute(const QString &path, PublicHandler handler)
{
    m_routes.insert(path, Route{Kind::PublicGet, {}, {}, {}, std::move(handler)});
}

void BackendServer::setScript(const QString &path, const Script &script) { m_scripts.insert(path, script); }
void BackendServer::clearScripts() { m_scripts.clear(); }

void BackendServer::dispatch(Incoming in, QTcpSocket *socket)
{
    ++m_hits[in.path];
    const auto it = m_routes.constFind(in.path);
    if (it == m_routes.cend()) {
        writeReply(socket, BackendReply::error(404, QStringLiteral("Not found")));
        return;
    }
    // Runs on its own; it checks the server and the socket after every wait.
    process(std::move(in), *it, QPointer<QTcpSocket>(socket));
}

QCoro::Task<void> BackendServer::process(Incoming in, Route route, QPointer<QTcpSocket> socket)
{
    QPointer<BackendServer> self(this);

    Script script;
    if (auto it = m_scripts.find(in.path); it != m_scripts.end()) {
        script = *it;
        if (it->times > 0 && --it->times == 0)
            m_scripts.erase(it);
    }
    if (script.delayMs > 0) {
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(script.delayMs));
        co_await pause;
        if (!self || !socket)
            co_return;
    }
    if (script.replyStatus > 0) {
        writeReply(socket, {script.replyStatus, script.replyBody, "application/json"});
        co_return;
    }

    using Method = QHttpServerRequest::Method;
    const Method wanted = route.kind == Kind::PublicGet ? Method::Get : Method::Post;
    if (in.method != int(wanted)) {
        writeReply(socket, BackendReply::error(405, QStringLiteral("Method not allowed")));
        co_return;
    }
    if (route.kind == Kind::PublicGet) {
        writeReply(socket, route.publicHandler(in.query));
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
        if (!parseMultipart(headerOf(in.headers, "content-type"), in.body, call)) {
            writeReply(socket, BackendReply::error(400, QStringLiteral("Expected a multipart form")));
            co_return;
        }
        token = call.fields.value(QStringLiteral("token"));
        if (!userField.isEmpty() && call.fields.contains(userField)) {
            hasClaimedUser = true;
            claimedUser = QString::fromUtf8(call.fields.value(userField));
        }
    } else {
        if (!in.body.trimmed().isEmpty()) {
            QJsonParseError parseError;
            const QJsonDocument doc = QJsonDocument::fromJson(in.body, &parseError);
            if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
                writeReply(socket, BackendReply::error(400, QStringLiteral("Expected a JSON object")));
                co_return;
            }
            call.json = doc.object();
        }
        token = call.json.value(QLatin1String("token")).toString().toUtf8();
        if (!userField.isEmpty() && call.json.contains(userField)) {
            hasClaimedUser = true;
            const QJsonValue v = call.json.value(userField);
            claimedUser = v.isString() ? v.toString() : QString();
        }
    }
    if (route.options.token == TokenIn::BearerHeader) {
        const QByteArray auth = headerOf(in.headers, "authorization").trimmed();
        token = auth.left(7).toLower() == "bearer " ? auth.mid(7).trimmed() : QByteArray();
    }

    cloud::TokenCheck why = cloud::TokenCheck::Malformed;
    const auto claims = token.isEmpty() ? std::nullopt : cloud::Auth::verifyIdToken(token, m_secret, &why);
    if (!claims) {
        const QString message = token.isEmpty()                      ? QStringLiteral("Missing ID token")
                                : why == cloud::TokenCheck::Expired ? QStringLiteral("Expired ID token")
                                                                     : QStringLiteral("Invalid ID token");
        writeReply(socket, BackendReply::error(401, message));
        co_return;
    }
    if (hasClaimedUser && claimedUser != claims->uid) {
        writeReply(socket, BackendReply::error(403, QStringLiteral("The user id does not belong to the caller")));
        co_return;
    }
    call.uid = claims->uid;
    call.email = claims->email;

    if (route.kind == Kind::Stream) {
        BackendStream stream(socket);
        try {
            auto streaming = route.streamHandler(std::move(call), &stream);
            co_await streaming;
        } catch (const std::exception &e) {
            stream.fail(BackendReply::error(500, QString::fromUtf8(e.what())));
        }
        stream.end();
        co_return;
    }

    BackendReply reply;
    try {
        auto handling = route.handler(std::move(call));
        reply = co_await handling;
    } catch (const std::exception &e) {
        reply = BackendReply::error(500, QString::fromUtf8(e.what()));
    }
    writeReply(socket, reply);
}
