#pragma once

// The connection gate of the backend stand-in: takes each connection, reads
// the head of its one request, asks whether the head may pass, and then reads
// exactly the declared body. Until the request is whole it is unfinished: it
// has a deadline and counts against the caps of BackendLimits. Past a cap, a
// request whose body is coming goes last: heads are whole in moments, so one
// still unfinished is most likely a neighbour's flood.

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
    // After a first bodyIdleMs, a body must have come at least this fast on
    // average, so that a byte now and then does not hold its place for ever.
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
        bool answered = false;                  // refused, and draining
        std::optional<BackendIncoming> request; // its head passed; the body so far
        qint64 bodyLeft = 0;
        qint64 bodySinceMs = 0; // when its head passed (m_clock)
    };

    void makeRoom(const QHostAddress &peer);
    QTcpSocket *firstToEvict(const QHostAddress *peer) const;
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
