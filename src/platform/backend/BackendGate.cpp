#include "backend/BackendGate.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <memory>

#include <sys/ioctl.h>

namespace {

constexpr qint64 kBodyChunkBytes = 64 * 1024;
// A new connection counts against the caps once it has sent its first bytes,
// or after this first moment without any: until then nothing is known of it
// (its client may not have written yet, on a busy machine), so it is not
// weighed against the others.
constexpr int kFirstMomentMs = 100;
constexpr int kClosingMs = 1000;
constexpr qint64 kDrainBytes = 16 * 1024 * 1024;
constexpr int kDrainMs = 5000;
constexpr int kDrainIdleMs = 250;

// What the peer has sent that is not read yet.
qint64 waitingBytes(const QTcpSocket *socket)
{
    int waiting = 0;
    if (::ioctl(int(socket->socketDescriptor()), FIONREAD, &waiting) != 0) return 0;
    return waiting;
}

} // namespace

BackendGate::BackendGate(const BackendLimits &limits, Admit admit, Dispatch dispatch)
    : m_limits(limits), m_admit(std::move(admit)), m_dispatch(std::move(dispatch))
{
    m_clock.start();
}

BackendGate::~BackendGate()
{
    // The sockets go after the members they report to.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly))
        disconnect(socket, nullptr, this, nullptr);
}

void BackendGate::incomingConnection(qintptr handle)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    const QHostAddress peer = socket->peerAddress();
    // Nothing more than a head is taken in before the head is judged.
    socket->setReadBufferSize(BackendHttp::kMaxHeadBytes);
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, this, [this, socket] {
        giveUp(socket, BackendReply::error(408, QStringLiteral("The request took too long")));
    });
    m_unfinished.insert(socket, Unfinished{peer, deadline, m_clock.elapsed()});
    m_order.append(socket);
    deadline->start(m_limits.headTimeoutMs);
    QTimer::singleShot(kFirstMomentMs, socket, [this, socket] { makeRoom(socket); });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        inspect(socket);
        makeRoom(socket);
    });
    connect(socket, &QTcpSocket::disconnected, this, [socket] { socket->deleteLater(); });
    connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
}

// Counts the request against the caps, if it is still unfinished and not
// counted yet; past a cap, a counted request goes to make room: the peer's
// own when it has too many, else anyone's.
void BackendGate::makeRoom(QTcpSocket *socket)
{
    const auto it = m_unfinished.find(socket);
    if (it == m_unfinished.end() || it->counted)
        return;
    it->counted = true;
    const QHostAddress peer = it->peer;
    int fromPeer = 0, all = 0;
    for (QTcpSocket *other : std::as_const(m_order)) {
        const Unfinished &unfinished = *m_unfinished.constFind(other);
        if (!unfinished.counted)
            continue;
        ++all;
        if (unfinished.peer == peer)
            ++fromPeer;
    }
    if (fromPeer > std::max(1, m_limits.unfinishedPerPeer))
        evict(firstToEvict(&peer));
    else if (all > std::max(1, m_limits.unfinishedTotal))
        evict(firstToEvict(nullptr));
}

bool BackendGate::Standing::operator<(const Standing &other) const
{
    return rank != other.rank ? rank < other.rank : pace < other.pace;
}

// A head not yet whole of which all that came has been read, or nothing at
// all, has stopped short. Else a request stands by what it has sent for its
// age, what waits unread included.
BackendGate::Standing BackendGate::standing(QTcpSocket *socket, const Unfinished &unfinished) const
{
    if (unfinished.answered)
        return {0, 0};
    const qint64 waiting = waitingBytes(socket);
    if (!unfinished.request && waiting == 0)
        return {1, 0};
    const qint64 sent = unfinished.headBytes + (unfinished.request ? unfinished.request->body.size() : 0)
                        + socket->bytesAvailable() + waiting;
    const qint64 age = m_clock.elapsed() - unfinished.sinceMs;
    return {2, double(sent) / double(std::max<qint64>(age, 1))};
}

// The counted request (of `peer` alone, unless null), or any holding body
// bytes if asked, that stands least; of equals, the oldest.
QTcpSocket *BackendGate::firstToEvict(const QHostAddress *peer, bool holdingBody) const
{
    QTcpSocket *first = nullptr;
    Standing least;
    for (QTcpSocket *socket : m_order) {
        const Unfinished &unfinished = *m_unfinished.constFind(socket);
        if ((!unfinished.counted && !holdingBody) || (peer && unfinished.peer != *peer))
            continue;
        if (holdingBody && (!unfinished.request || unfinished.request->body.isEmpty()))
            continue;
        const Standing here = standing(socket, unfinished);
        if (!first || here < least) {
            first = socket;
            least = here;
        }
    }
    return first;
}

// A body may pause for bodyIdleMs at most; and once bodyGraceMs have passed
// since its head, it must have come at minBodyBytesPerSecond on average.
void BackendGate::startBodyDeadline(const Unfinished &unfinished)
{
    const qint64 now = m_clock.elapsed();
    qint64 due = now + m_limits.bodyIdleMs;
    if (m_limits.minBodyBytesPerSecond > 0)
        due = std::min(due, unfinished.bodySinceMs
                                + std::max<qint64>(m_limits.bodyGraceMs, unfinished.request->body.size() * 1000
                                                                             / m_limits.minBodyBytesPerSecond));
    unfinished.deadline->start(int(std::clamp<qint64>(due - now, 0, std::numeric_limits<int>::max())));
}

void BackendGate::evict(QTcpSocket *socket)
{
    if (!socket)
        return;
    giveUp(socket, BackendReply::error(503, QStringLiteral("Too many unfinished requests")));
}

// Keeps the bodies being read within their budget, closing first the one
// that has sent least for its age (whichever is reading now).
void BackendGate::keepBodiesWithinBudget()
{
    while (m_bodyBytes > m_limits.unfinishedBodyBytes) {
        QTcpSocket *slowest = firstToEvict(nullptr, true);
        if (!slowest)
            return;
        evict(slowest);
    }
}

// The request is no longer unfinished: it was dispatched, given up or the
// socket is gone.
std::optional<BackendGate::Unfinished> BackendGate::forget(QTcpSocket *socket)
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
void BackendGate::giveUp(QTcpSocket *socket, const BackendReply &reply)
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
        BackendHttp::writeReply(socket, reply);
    // A peer that takes no answer is not waited for.
    QTimer::singleShot(kClosingMs, socket, [socket] { socket->abort(); });
}

// A client that is still sending its body would lose the answer to a
// reset if the connection closed on unread bytes: up to kDrainBytes of the
// declared body are read and dropped first (never kept), for kDrainMs at
// most, and only while bytes keep coming (kDrainIdleMs). Until it closes,
// the connection still counts as unfinished.
void BackendGate::refuse(QTcpSocket *socket, const BackendReply &reply, qint64 headBytes, qint64 declaredBody)
{
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    if (const auto it = m_unfinished.find(socket); it != m_unfinished.end()) {
        it->answered = true;
        it->deadline->stop();
    }
    if (declaredBody <= 0) {
        BackendHttp::writeReply(socket, reply);
        return;
    }
    BackendHttp::writeReply(socket, reply, false);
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

void BackendGate::inspect(QTcpSocket *socket)
{
    const QByteArray bytes = socket->peek(BackendHttp::kMaxHeadBytes);
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0) {
        if (bytes.size() >= BackendHttp::kMaxHeadBytes)
            refuse(socket, BackendReply::error(431, QStringLiteral("The request head is too large")));
        return;
    }
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    const QList<QByteArray> start = lines.first().trimmed().split(' ');
    BackendRequestHead head;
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
    if (const auto refusal = m_admit(head)) {
        refuse(socket, *refusal, end + 4, head.contentLength);
        return;
    }
    const auto it = m_unfinished.find(socket);
    if (it == m_unfinished.end())
        return;
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    BackendIncoming in;
    in.path = head.path;
    in.query = QUrlQuery(target.query());
    in.method = head.method;
    in.headers = head.headers;
    socket->skip(end + 4);
    it->request = std::move(in);
    it->headBytes = end + 4;
    it->bodyLeft = head.contentLength;
    it->bodySinceMs = m_clock.elapsed();
    startBodyDeadline(*it);
    // The body comes in pieces as it arrives; what a stalled sender sent
    // is all it holds.
    socket->setReadBufferSize(kBodyChunkBytes);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { takeBody(socket); });
    takeBody(socket);
}

// One request per connection: what follows its body is never read.
void BackendGate::takeBody(QTcpSocket *socket)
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
        startBodyDeadline(*it);
        keepBodiesWithinBudget();
        return;
    }
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    std::optional<Unfinished> done = forget(socket);
    done->deadline->stop();
    m_dispatch(std::move(*done->request), socket);
}
