#pragma once

// The connection gate of the backend stand-in: takes each connection, reads
// the head of its one request, asks whether the head may pass, and then reads
// exactly the declared body. Until the request is whole it is unfinished: it
// has a deadline and, once it has sent something or had a first moment to,
// counts against the caps of BackendLimits. Past a cap, a head that stopped
// short goes first (heads are whole in moments), then the request that has
// sent least for its age: an upload going at the pace of the machine outlasts
// any number of bodies that crawl or stalled.

#include "backend/BackendHttp.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>

#include <functional>
#include <optional>

class QTimer;

// The bounds on requests still arriving. Tests make them small.
struct BackendLimits {
    int headTimeoutMs = 30 * 1000; // from connecting to the end of the head
    int bodyIdleMs = 30 * 1000;    // the longest pause within a body
    // After its first bodyGraceMs, a body must have come at least this fast on
    // average since its head passed, so that a piece now and then does not
    // hold its place.
    int bodyGraceMs = 3 * 1000;
    qint64 minBodyBytesPerSecond = 16 * 1024;
    // The app's HTTP client opens at most six connections to one host.
    int unfinishedPerPeer = 16;
    int unfinishedTotal = 64;
    qint64 unfinishedBodyBytes = 32 * 1024 * 1024; // room for a few photos
};

class BackendGate : public QTcpServer {
public:
    // A refusal of the head, answered before its body is read; none lets it pass.
    using Admit = std::function<std::optional<BackendReply>(const BackendRequestHead &)>;
    // Takes a whole request; the socket is then its to answer.
    using Dispatch = std::function<void(BackendIncoming, QTcpSocket *)>;

    // `limits` are read as they are when needed, so they must outlive the gate.
    BackendGate(const BackendLimits &limits, Admit admit, Dispatch dispatch);
    ~BackendGate() override;

protected:
    void incomingConnection(qintptr handle) override;

private:
    struct Unfinished {
        QHostAddress peer;
        QTimer *deadline = nullptr;
        qint64 sinceMs = 0;                     // when it connected (m_clock)
        bool counted = false;                   // against the caps
        bool answered = false;                  // refused, and draining
        std::optional<BackendIncoming> request; // its head passed; the body so far
        qint64 headBytes = 0;
        qint64 bodyLeft = 0;
        qint64 bodySinceMs = 0; // when its head passed (m_clock)
    };
    // Where a request stands when room must be made; the least goes first.
    struct Standing {
        int rank = 0;       // 0 closing after a refusal, 1 a head that stopped short, 2 coming
        double pace = 0;    // bytes sent a millisecond of its age
        bool operator<(const Standing &other) const;
    };

    void makeRoom(QTcpSocket *socket);
    Standing standing(QTcpSocket *socket, const Unfinished &unfinished) const;
    QTcpSocket *firstToEvict(const QHostAddress *peer, bool holdingBody = false) const;
    void startBodyDeadline(const Unfinished &unfinished);
    void evict(QTcpSocket *socket);
    void keepBodiesWithinBudget();
    std::optional<Unfinished> forget(QTcpSocket *socket);
    void giveUp(QTcpSocket *socket, const BackendReply &reply);
    void refuse(QTcpSocket *socket, const BackendReply &reply, qint64 headBytes = 0, qint64 declaredBody = 0);
    void inspect(QTcpSocket *socket);
    void takeBody(QTcpSocket *socket);

    const BackendLimits &m_limits;
    Admit m_admit;
    Dispatch m_dispatch;
    QHash<QTcpSocket *, Unfinished> m_unfinished;
    QList<QTcpSocket *> m_order; // unfinished, oldest first
    qint64 m_bodyBytes = 0;      // held by unfinished bodies
    QElapsedTimer m_clock;
};
