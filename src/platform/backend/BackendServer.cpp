#include "backend/BackendServer.h"

#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "facility/Config.h"
#include "http/RoutePaths.h"

#include <QCoroTimer>
#include <QDebug>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTimer>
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
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 431: return "Request Header Fields Too Large";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

// Writes the answer; unless `close` is false, the connection then closes
// (after what was written has gone out).
void writeReply(QTcpSocket *socket, const BackendReply &reply, bool close = true)
{
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    out += reply.body;
    socket->write(out);
    if (close)
        socket->disconnectFromHost();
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

// The media type of a Content-Type value, lower case, without parameters.
QByteArray mediaType(const QByteArray &contentType)
{
    return contentType.split(';').first().trimmed().toLower();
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

// Takes each connection and reads only the head of its request; once the head
// passed (BackendServer::admit), exactly the declared body, and then nothing.
// Until then the connection is unfinished: it has a deadline and counts
// against the caps of BackendLimits.
class BackendServer::Gate : public QTcpServer {
public:
    explicit Gate(BackendServer *owner) : m_owner(owner) {}
    ~Gate() override
    {
        // The sockets go after the members they report to.
        for (QTcpSocket *socket : findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly))
            disconnect(socket, nullptr, this, nullptr);
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(handle)) {
            delete socket;
            return;
        }
        const QHostAddress peer = socket->peerAddress();
        makeRoom(peer);
        // Nothing more than a head is taken in before the head is judged.
        socket->setReadBufferSize(kMaxHeadBytes);
        auto *deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [this, socket] {
            giveUp(socket, BackendReply::error(408, QStringLiteral("The request took too long")));
        });
        m_unfinished.insert(socket, Unfinished{peer, deadline});
        m_order.append(socket);
        deadline->start(m_owner->m_limits.headTimeoutMs);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { inspect(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [socket] { socket->deleteLater(); });
        connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
    }

private:
    struct Unfinished {
        QHostAddress peer;
        QTimer *deadline = nullptr;
        bool answered = false;            // refused, and draining
        std::optional<Incoming> request;  // its head passed; the body so far
        qint64 bodyLeft = 0;
    };

    static constexpr qint64 kBodyChunkBytes = 64 * 1024;
    static constexpr int kClosingMs = 1000;

    // Past a cap, the oldest unfinished request goes: the peer's own when it
    // has too many, else anyone's.
    void makeRoom(const QHostAddress &peer)
    {
        const Limits &limits = m_owner->m_limits;
        int fromPeer = 0;
        QTcpSocket *oldestOfPeer = nullptr;
        for (QTcpSocket *socket : std::as_const(m_order)) {
            if (m_unfinished.constFind(socket)->peer != peer)
                continue;
            if (!oldestOfPeer)
                oldestOfPeer = socket;
            ++fromPeer;
        }
        if (oldestOfPeer && fromPeer >= std::max(1, limits.unfinishedPerPeer))
            evict(oldestOfPeer);
        else if (!m_order.isEmpty() && m_order.size() >= std::max(1, limits.unfinishedTotal))
            evict(m_order.first());
    }

    void evict(QTcpSocket *socket)
    {
        giveUp(socket, BackendReply::error(503, QStringLiteral("Too many unfinished requests")));
    }

    // Keeps the bodies being read within their budget, closing the oldest
    // first (the one that has taken longest, whichever is reading now).
    void keepBodiesWithinBudget()
    {
        while (m_bodyBytes > m_owner->m_limits.unfinishedBodyBytes) {
            QTcpSocket *oldest = nullptr;
            for (QTcpSocket *socket : std::as_const(m_order)) {
                const auto it = m_unfinished.constFind(socket);
                if (it->request && !it->request->body.isEmpty()) {
                    oldest = socket;
                    break;
                }
            }
            if (!oldest)
                return;
            evict(oldest);
        }
    }

    // The request is no longer unfinished: it was dispatched, given up or the
    // socket is gone.
    std::optional<Unfinished> forget(QTcpSocket *socket)
    {
        const auto it = m_unfinished.find(socket);
        if (it == m_unfinished.end())
            return std::nullopt;
        Unfinished left = std::move(*it);
        m_unfinished.erase(it);
        m_order.removeOne(socket);
        if (left.request)
            m_bodyBytes -= left.request->body.size();
        return left;
    }

    // Closes an unfinished request. What it sent so far is dropped first, so
    // that the answer is not lost to a reset.
    void giveUp(QTcpSocket *socket, const BackendReply &reply)
    {
        const std::optional<Unfinished> left = forget(socket);
        if (!left)
            return;
        left->deadline->stop();
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        socket->readAll();
        if (left->answered)
            socket->disconnectFromHost();
        else
            writeReply(socket, reply);
        // A peer that takes no answer is not waited for.
        QTimer::singleShot(kClosingMs, socket, [socket] { socket->abort(); });
    }

    // A client that is still sending its body would lose the answer to a
    // reset if the connection closed on unread bytes: up to kDrainBytes of the
    // declared body are read and dropped first (never kept), for kDrainMs at
    // most, and only while bytes keep coming (kDrainIdleMs). Until it closes,
    // the connection still counts as unfinished.
    void refuse(QTcpSocket *socket, const BackendReply &reply, qint64 headBytes = 0, qint64 declaredBody = 0)
    {
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        if (const auto it = m_unfinished.find(socket); it != m_unfinished.end()) {
            it->answered = true;
            it->deadline->stop();
        }
        if (declaredBody <= 0) {
            writeReply(socket, reply);
            return;
        }
        writeReply(socket, reply, false);
        auto left = std::make_shared<qint64>(headBytes + std::min(declaredBody, kDrainBytes));
        auto *idle = new QTimer(socket);
        idle->setSingleShot(true);
        idle->setInterval(kDrainIdleMs);
        connect(idle, &QTimer::timeout, socket, [socket] { socket->disconnectFromHost(); });
        const auto drain = [socket, left, idle] {
            while (*left > 0 && socket->bytesAvailable() > 0)
                *left -= std::max<qint64>(1, socket->skip(std::min(*left, socket->bytesAvailable())));
            if (*left <= 0)
                socket->disconnectFromHost();
            else
                idle->start();
        };
        connect(socket, &QTcpSocket::readyRead, socket, drain);
        QTimer::singleShot(kDrainMs, socket, [socket] { socket->disconnectFromHost(); });
        drain();
    }

    static constexpr qint64 kDrainBytes = 16 * 1024 * 1024;
    static constexpr int kDrainMs = 5000;
    static constexpr int kDrainIdleMs = 250;

    void inspect(QTcpSocket *socket)
    {
        const QByteArray bytes = socket->peek(kMaxHeadBytes);
        const qsizetype end = bytes.indexOf("\r\n\r\n");
        if (end < 0) {
            if (bytes.size() >= kMaxHeadBytes)
                refuse(socket, BackendReply::error(431, QStringLiteral("The request head is too large")));
            return;
        }
        const QList<QByteArray> lines = bytes.left(end).split('\n');
        const QList<QByteArray> start = lines.first().trimmed().split(' ');
        Head head;
        QUrl target;
        bool chunked = false, lengthOk = true, seenLength = false;
        if (start.size() == 3 && start[2].startsWith("HTTP/1.")) {
            target = QUrl::fromEncoded(start[1]);
            if (target.isValid()) {
                head.method = start[0];
                head.path = target.path();
            }
        }
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon <= 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            head.headers.append({name, value});
            if (name.compare("content-length", Qt::CaseInsensitive) == 0) {
                // Two lengths could mean two different bodies.
                lengthOk = lengthOk && !seenLength;
                seenLength = true;
                bool ok = false;
                head.contentLength = value.toLongLong(&ok);
                lengthOk = lengthOk && ok;
            } else if (name.compare("transfer-encoding", Qt::CaseInsensitive) == 0) {
                chunked = true;
            }
        }
        if (head.method.isEmpty() || !lengthOk || head.contentLength < 0) {
            refuse(socket, BackendReply::error(400, QStringLiteral("Malformed request")));
            return;
        }
        if (chunked) {
            refuse(socket, BackendReply::error(411, QStringLiteral("A Content-Length is required")));
            return;
        }
        if (const auto refusal = m_owner->admit(head)) {
            refuse(socket, *refusal, end + 4, head.contentLength);
            return;
        }
        const auto it = m_unfinished.find(socket);
        if (it == m_unfinished.end())
            return;
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        Incoming in;
        in.path = head.path;
        in.query = QUrlQuery(target.query());
        in.method = head.method;
        in.headers = head.headers;
        socket->skip(end + 4);
        it->request = std::move(in);
        it->bodyLeft = head.contentLength;
        it->deadline->start(m_owner->m_limits.bodyIdleMs);
        // The body comes in pieces as it arrives; what a stalled sender sent
        // is all it holds.
        socket->setReadBufferSize(kBodyChunkBytes);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { takeBody(socket); });
        takeBody(socket);
    }

    // One request per connection: what follows its body is never read.
    void takeBody(QTcpSocket *socket)
    {
        const auto it = m_unfinished.find(socket);
        if (it == m_unfinished.end() || !it->request)
            return;
        if (it->bodyLeft > 0) {
            const QByteArray piece = socket->read(std::min(it->bodyLeft, socket->bytesAvailable()));
            if (piece.isEmpty())
                return;
            it->request->body += piece;
            it->bodyLeft -= piece.size();
            m_bodyBytes += piece.size();
        }
        if (it->bodyLeft > 0) {
            it->deadline->start(m_owner->m_limits.bodyIdleMs);
            keepBodiesWithinBudget();
            return;
        }
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        std::optional<Unfinished> done = forget(socket);
        done->deadline->stop();
        m_owner->dispatch(std::move(*done->request), socket);
    }

    BackendServer *m_owner;
    QHash<QTcpSocket *, Unfinished> m_unfinished;
    QList<QTcpSocket *> m_order; // unfinished, oldest first
    qint64 m_bodyBytes = 0;      // held by unfinished bodies
};

// ---------------------------------------------------------------------------

bool isValidDocumentId(const QString &id)
{
    return !id.isEmpty() && !id.contains(QLatin1Char('/')) && id != QLatin1String(".") && id != QLatin1String("..") &&
           !(id.startsWith(QLatin1String("__")) && id.endsWith(QLatin1String("__"))) && id.toUtf8().size() <= 1500;
}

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
                    "Connection: close\r\n"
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

void BackendStream::abort()
{
    if (!isOpen())
        return;
    start();
    m_socket->flush();
    m_socket->abort();
    m_done = true;
}

void BackendStream::end()
{
    if (!isOpen())
        return;
    start();
    m_socket->write("0\r\n\r\n");
    m_socket->disconnectFromHost();
    m_done = true;
}

// ---------------------------------------------------------------------------

BackendServer::BackendServer(cloud::Auth *accounts, cloud::Database *db, QObject *parent)
    : QObject(parent), m_accounts(accounts), m_db(db)
{
    m_countryName = Config::value(QStringLiteral("ip_country"), m_countryName);
    addPublicGetRoute(QString::fromLatin1(locationPath), [this](const QUrlQuery &) {
        return BackendReply::json({{QStringLiteral("countryName"), m_countryName}});
    });
}

BackendServer::~BackendServer() = default;

cloud::Auth *BackendServer::accounts() const { return m_accounts; }

bool BackendServer::listen(quint16 port, QString *error)
{
    auto gate = std::make_unique<Gate>(this);
    if (!gate->listen(QHostAddress::LocalHost, port)) {
        if (error)
            *error = QStringLiteral("Cannot listen on 127.0.0.1:%1").arg(port);
        return false;
    }
    m_gate = std::move(gate);
    emit listening(baseUrl());
    resumeJobs();
    return true;
}

quint16 BackendServer::port() const
{
    return m_gate ? m_gate->serverPort() : 0;
}

QUrl BackendServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void BackendServer::addJsonRoute(const QString &path, Handler handler, RouteOptions options)
{
    m_routes.insert(path, Route{Kind::Json, std::move(options), std::move(handler), {}, {}, {}});
}

void BackendServer::addMultipartRoute(const QString &path, Handler handler, RouteOptions options)
{
    m_routes.insert(path, Route{Kind::Multipart, std::move(options), std::move(handler), {}, {}, {}});
}

void BackendServer::addStreamRoute(const QString &path, StreamHandler handler, RouteOptions options)
{
    m_routes.insert(path, Route{Kind::Stream, std::move(options), {}, std::move(handler), {}, {}});
}

void BackendServer::addPublicGetRoute(const QString &path, PublicHandler handler)
{
    m_routes.insert(path, Route{Kind::PublicGet, {}, {}, {}, std::move(handler), {}});
}

void BackendServer::addPageRoute(const QString &path, PageHandler handler)
{
    m_routes.insert(path, Route{Kind::Page, {}, {}, {}, {}, std::move(handler)});
}

void BackendServer::setScript(const QString &path, const Script &script) { m_scripts.insert(path, script); }
void BackendServer::clearScripts() { m_scripts.clear(); }

std::optional<BackendReply> BackendServer::refuseToken(const QByteArray &token, cloud::IdTokenClaims *claims) const
{
    cloud::TokenCheck why = cloud::TokenCheck::Malformed;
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

namespace {

QByteArray bearerToken(const QList<QPair<QByteArray, QByteArray>> &headers)
{
    const QByteArray auth = headerOf(headers, "authorization").trimmed();
    return auth.left(7).toLower() == "bearer " ? auth.mid(7).trimmed() : QByteArray();
}

} // namespace

std::optional<BackendReply> BackendServer::admit(const Head &head)
{
    const auto it = m_routes.constFind(head.path);
    if (it == m_routes.cend())
        return BackendReply::error(404, QStringLiteral("Not found"));
    ++m_hits[it.key()];
    const Route &route = *it;

    const bool get = head.method == "GET", post = head.method == "POST";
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
        limit = post ? kDefaultFormBodyBytes : 0;
        wantedType = "application/x-www-form-urlencoded";
        break;
    case Kind::PublicGet:
        break;
    }
    if (route.options.maxBodyBytes > 0)
        limit = route.options.maxBodyBytes;
    if (head.contentLength > limit)
        return BackendReply::error(413, QStringLiteral("The request body is too large"));
    if (head.contentLength > 0 && mediaType(headerOf(head.headers, "content-type")) != wantedType)
        return BackendReply::error(415, QStringLiteral("Expected a body of type ") + QString::fromLatin1(wantedType));

    if (route.options.token == TokenIn::BearerHeader && route.kind != Kind::PublicGet && route.kind != Kind::Page) {
        cloud::IdTokenClaims claims;
        if (auto refusal = refuseToken(bearerToken(head.headers), &claims))
            return refusal;
    }
    return std::nullopt;
}

void BackendServer::dispatch(Incoming in, QTcpSocket *socket)
{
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
    if (route.kind == Kind::PublicGet || route.kind == Kind::Page) {
        auto scripted = playScript(in.path, socket);
        if (co_await scripted)
            co_return;
    }
    if (route.kind == Kind::PublicGet) {
        writeReply(socket, route.publicHandler(in.query));
        co_return;
    }
    if (route.kind == Kind::Page) {
        BackendPageRequest page{in.method == "POST", in.query, {}};
        if (page.post)
            page.form = QUrlQuery(QString::fromUtf8(in.body).replace(QLatin1Char('+'), QLatin1Char(' ')));
        BackendReply reply;
        try {
            auto pageHandler = route.pageHandler(std::move(page));
            reply = co_await pageHandler;
        } catch (const std::exception &e) {
            qWarning().noquote() << QStringLiteral("Backend page %1 failed: %2").arg(in.path, QString::fromUtf8(e.what()));
            reply = {500, "Something went wrong.", "text/plain; charset=utf-8"};
        }
        writeReply(socket, reply);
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
    if (route.options.token == TokenIn::BearerHeader)
        token = bearerToken(in.headers);

    // Checked again for a header token: the account may have gone meanwhile.
    cloud::IdTokenClaims claims;
    if (const auto refusal = refuseToken(token, &claims)) {
        writeReply(socket, *refusal);
        co_return;
    }
    if (hasClaimedUser && claimedUser != claims.uid) {
        writeReply(socket, BackendReply::error(403, QStringLiteral("The user id does not belong to the caller")));
        co_return;
    }
    call.uid = claims.uid;
    call.email = claims.email;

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
    writeReply(socket, reply);
}

QCoro::Task<bool> BackendServer::playScript(QString path, QPointer<QTcpSocket> socket)
{
    const auto it = m_scripts.find(path);
    if (it == m_scripts.end())
        co_return false;
    const Script script = *it;
    if (it->times > 0 && --it->times == 0)
        m_scripts.erase(it);
    if (script.delayMs > 0) {
        QPointer<BackendServer> self(this);
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(script.delayMs));
        co_await pause;
        if (!self || !socket)
            co_return true;
    }
    if (script.replyStatus <= 0)
        co_return false;
    writeReply(socket, {script.replyStatus, script.replyBody, "application/json"});
    co_return true;
}

// ---------------------------------------------------------------------------

void BackendServer::addJobKind(const QString &kind, JobHandler handler) { m_jobKinds.insert(kind, std::move(handler)); }

cloud::DocumentReference BackendServer::jobRef(const QString &id) const
{
    return m_db->collection(QString::fromLatin1(kJobCollection)).doc(id);
}

void BackendServer::scheduleJob(const QString &id, int delayMs)
{
    QPointer<BackendServer> self(this);
    QTimer::singleShot(delayMs, this, [self, id] {
        if (self)
            self->runJob(id);
    });
}

QCoro::Task<void> BackendServer::runJob(QString id)
{
    QPointer<BackendServer> self(this);
    try {
        const cloud::DocumentReference ref = jobRef(id);
        auto read = ref.get();
        const cloud::DocumentSnapshot snap = co_await read;
        if (!self || !snap.exists())
            co_return; // finished already
        const QVariantMap data = snap.data();
        const auto kind = m_jobKinds.constFind(data.value(QStringLiteral("kind")).toString());
        if (kind == m_jobKinds.cend())
            co_return;
        const JobHandler handler = *kind;
        auto handling = handler(ref, data);
        co_await handling;
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Backend job %1 failed: %2").arg(id, QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> BackendServer::resumeJobs()
{
    if (!m_db || m_jobKinds.isEmpty())
        co_return;
    QPointer<BackendServer> self(this);
    try {
        const cloud::CollectionReference collection = m_db->collection(QString::fromLatin1(kJobCollection));
        auto read = collection.get();
        const cloud::QuerySnapshot jobs = co_await read;
        if (!self)
            co_return;
        for (const cloud::DocumentSnapshot &job : jobs.docs()) {
            qInfo().noquote() << QStringLiteral("Backend: resuming job %1").arg(job.id());
            runJob(job.id());
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Backend: the unfinished jobs could not be read: %1")
                                    .arg(QString::fromUtf8(e.what()));
    }
}
