#pragma once

// The coach's two backend calls: /chat, answered as a stream of events, and
// /cap, today's usage.

#include "services/ChatEvent.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

// /chat answered with a status other than 200.
class ChatHttpException : public std::exception {
public:
    ChatHttpException(int status, std::optional<QJsonObject> errorJson, QString rawBody);
    int status;
    std::optional<QJsonObject> errorJson;
    QString rawBody;
    // errorJson's "error" as text when present and not null, else the body.
    QString error() const;
    QString toString() const { return QStringLiteral("ChatHttpException(%1): %2").arg(status).arg(error()); }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QByteArray m_what;
};

// No ID token could be had.
class ChatAuthException : public std::exception {
public:
    explicit ChatAuthException(QString message);
    QString message;
    QString toString() const { return QStringLiteral("ChatAuthException: ") + message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QByteArray m_what;
};

namespace detail {
struct ChatStreamState;
}

// Cancels a listened stream: the request is abandoned and its connection
// closed; no callback runs after it.
class ChatSubscription {
public:
    ChatSubscription() = default;
    explicit ChatSubscription(std::shared_ptr<detail::ChatStreamState> state) : m_state(std::move(state)) {}
    void cancel();
    bool isActive() const;

private:
    std::shared_ptr<detail::ChatStreamState> m_state;
};

// A reply that is requested only when listened to. Callbacks run on the
// event loop: the events in order, then either onError once or onDone once.
class ChatStream {
public:
    using OnEvent = std::function<void(const ChatEvent &)>;
    using OnError = std::function<void(std::exception_ptr)>;
    using OnDone = std::function<void()>;

    ChatSubscription listen(OnEvent onEvent, OnError onError, OnDone onDone);

private:
    friend class ChatService;
    std::function<QCoro::Task<void>(std::shared_ptr<detail::ChatStreamState>)> m_run;
};

class ChatService {
public:
    // A reply that sends nothing for this long (keep-alives count) fails as
    // a network error; the backend's own limit is far below it.
    static constexpr int kStallLimitMs = 90000;
    static constexpr int kCapTimeoutMs = 8000;

    ChatStream sendMessage(QString threadId, QString message, int assistantId, std::optional<QString> country) const;
    // The usage, or none when it cannot be had; never fails.
    QCoro::Task<std::optional<ChatUsage>> fetchCap() const;

    // The request body, keys in the order the service reads them.
    static QByteArray requestBody(const QString &threadId, const QString &message, int assistantId,
                                  const QString &language, const std::optional<QString> &country);
    static QUrl chatUrl();
    static QUrl capUrl();

    void setStallLimitMs(int ms) { m_stallLimitMs = ms; }
    void setCapTimeoutMs(int ms) { m_capTimeoutMs = ms; }

private:
    int m_stallLimitMs = kStallLimitMs;
    int m_capTimeoutMs = kCapTimeoutMs;
};

// The signed-in user's ID token, refreshed; throws ChatAuthException.
QCoro::Task<QString> chatIdToken();
