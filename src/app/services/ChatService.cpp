/*
 * Implements the coach's two backend calls. sendMessage only packages its arguments into a
 * ChatStream; the request is made when listen invokes that package, which starts the runChat
 * coroutine. runChat gets a fresh ID token, posts the message, checks the status, feeds body
 * chunks through SseParser and hands each event to the listener, then calls onDone or onError. It
 * shares a ChatStreamState with the ChatSubscription that listen returns: cancel sets a flag and
 * clears the callbacks, and runChat checks that flag after every wait. fetchCap posts to the usage
 * endpoint and turns every failure into an empty result.
 */
#include "services/ChatService.h"

#include "cloud/Auth.h"
#include "facility/Config.h"
#include "http/Http.h"
#include "http/RoutePaths.h"
#include "models/RecordWriter.h"
#include "services/SseParser.h"
#include "translations/AppTranslations.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QtDebug>

// m_what is declared after the public fields, so toString() here already sees them; what() then
// returns this stored buffer for the exception's whole life.
ChatHttpException::ChatHttpException(int status, std::optional<QJsonObject> errorJson, QString rawBody)
    : status(status), errorJson(std::move(errorJson)), rawBody(std::move(rawBody)), m_what(toString().toUtf8())
{
}

QString ChatHttpException::error() const
{
    if (errorJson) {
        const QJsonValue v = errorJson->value(QLatin1String("error"));
        // When chatwire::asText gives no text, the value is written as compact JSON of toObject();
        // for a value that is not an object, such as an array, toObject() is empty and the text is
        // "{}".
        if (!v.isUndefined() && !v.isNull()) return chatwire::asText(v).value_or(QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact)));
    }
    // No parsed object, or its "error" is missing or null: the raw body, which may be empty.
    return rawBody;
}

ChatAuthException::ChatAuthException(QString message) : message(std::move(message)), m_what(toString().toUtf8()) {}

namespace detail {
// Owned jointly by the subscription and the running coroutine, so either may outlive the other;
// cancelled and ended are the only signals between them.
struct ChatStreamState {
    ChatStream::OnEvent onEvent;
    ChatStream::OnError onError;
    ChatStream::OnDone onDone;
    bool cancelled = false;
    bool ended = false;
    // Not owning: runChat owns the reply and clears this pointer before destroying it, so cancel
    // never aborts a freed reply.
    http::StreamedReply *reply = nullptr;
};
} // namespace detail

void ChatSubscription::cancel()
{
    // A default subscription has no state, and an ended stream has already delivered onDone or
    // onError, so both make cancel a no-op.
    if (!m_state || m_state->ended) return;
    m_state->cancelled = true;
    // Clearing the callbacks releases what they capture and guarantees none runs even if the
    // coroutine notices the flag late.
    m_state->onEvent = nullptr;
    m_state->onError = nullptr;
    m_state->onDone = nullptr;
    // Aborting wakes runChat's pending wait; it then sees cancelled and exits without logging or
    // calling back.
    if (m_state->reply) m_state->reply->abort();
}

bool ChatSubscription::isActive() const { return m_state && !m_state->cancelled && !m_state->ended; }

ChatSubscription ChatStream::listen(OnEvent onEvent, OnError onError, OnDone onDone)
{
    auto state = std::make_shared<detail::ChatStreamState>();
    state->onEvent = std::move(onEvent);
    state->onError = std::move(onError);
    state->onDone = std::move(onDone);
    // A default-built stream has no run function: nothing is requested, no callback runs and the
    // subscription stays active until cancelled.
    if (m_run) m_run(state); // runs to its first wait, then on the event loop
    return ChatSubscription(state);
}

QCoro::Task<QString> chatIdToken()
{
    cloud::Auth *auth = cloud::Auth::instance();
    const auto user = auth ? auth->currentUser() : std::nullopt;
    if (!user) {
        qInfo().noquote() << "[chat] ✗ no current user — not signed in";
        throw ChatAuthException(QStringLiteral("Not signed in"));
    }
    QString token;
    try {
        // Passing true asks for a refreshed token; an AuthError becomes a ChatAuthException, with
        // default text when its message is empty.
        auto refresh = auth->getIdToken(true);
        token = co_await refresh;
    } catch (const cloud::AuthError &e) {
        qInfo().noquote() << QStringLiteral("[chat] ✗ token refresh failed: %1 — %2").arg(e.code(), e.message());
        throw ChatAuthException(e.message().isEmpty() ? QStringLiteral("Token refresh failed") : e.message());
    }
    // An empty token is refused here rather than sent as a bare "Bearer " header.
    if (token.isEmpty()) {
        qInfo().noquote() << "[chat] ✗ got empty ID token for uid=" + user->uid;
        throw ChatAuthException(QStringLiteral("Got empty ID token"));
    }
    co_return token;
}

QUrl ChatService::chatUrl() { return Config::endpoint(QStringLiteral("chat_url"), QString::fromLatin1(chatPath)); }
QUrl ChatService::capUrl() { return Config::endpoint(QStringLiteral("cap_url"), QString::fromLatin1(chatCapPath)); }

QByteArray ChatService::requestBody(const QString &threadId, const QString &message, int assistantId,
                                    const QString &language, const std::optional<QString> &country)
{
    // OrderedFields keeps insertion order, so the JSON reads threadId, message, assistantId,
    // language and then country. Any language other than "en" is sent as "ar": "fr" gives "ar".
    records::OrderedFields body{
        {QStringLiteral("threadId"), threadId},
        {QStringLiteral("message"), message},
        {QStringLiteral("assistantId"), qint64(assistantId)},
        {QStringLiteral("language"), language == QLatin1String("en") ? QStringLiteral("en") : QStringLiteral("ar")},
    };
    // Country is left out when absent or empty.
    if (country && !country->isEmpty()) body.append({QStringLiteral("country"), *country});
    return records::toOrderedJson(QVariant::fromValue(body));
}

namespace {

// Checks the specific types first and falls back to what(), so the log line names the kind of
// failure.
QString describe(const std::exception &e)
{
    if (const auto *h = dynamic_cast<const ChatHttpException *>(&e)) return h->toString();
    if (const auto *a = dynamic_cast<const ChatAuthException *>(&e)) return a->toString();
    if (dynamic_cast<const http::Error *>(&e)) return QStringLiteral("NetworkError: ") + QString::fromUtf8(e.what());
    if (dynamic_cast<const SseDecodeError *>(&e)) return QStringLiteral("DecodeError: ") + QString::fromUtf8(e.what());
    return QString::fromUtf8(e.what());
}

QCoro::Task<void> runChat(std::shared_ptr<detail::ChatStreamState> s, QString threadId, QString message,
                          int assistantId, std::optional<QString> country, int stallLimitMs)
{
    // Only the message length is logged, not its text.
    qInfo().noquote() << QStringLiteral("[chat] → %1 thread=%2 assistant=%3 message=%4 chars")
                             .arg(ChatService::chatUrl().toString(), threadId)
                             .arg(assistantId)
                             .arg(message.size());
    // Each call has its own client, closed when the call ends.
    std::unique_ptr<QNetworkAccessManager> client(new QNetworkAccessManager);
    // Declared outside the try so the catch can still run while it exists, and so it is destroyed
    // before its network client is released below.
    std::unique_ptr<http::StreamedReply> reply;
    try {
        auto tokenRead = chatIdToken();
        const QString token = co_await tokenRead;
        // A cancel during the token wait is turned into an aborted error; the catch sees cancelled
        // and stays silent.
        if (s->cancelled) throw http::Error(http::Error::Kind::Aborted, QStringLiteral("cancelled"));
        http::Options options;
        options.network = client.get();
        // The stall limit is passed as the request timeout, so a reply silent for that long fails
        // as a network error.
        options.timeoutMs = stallLimitMs;
        options.headers = {{"Authorization", "Bearer " + token.toUtf8()},
                           {"Content-Type", "application/json; charset=utf-8"},
                           {"Accept", "text/event-stream"}};
        QElapsedTimer clock;
        clock.start();
        reply = http::StreamedReply::post(
            ChatService::chatUrl(),
            ChatService::requestBody(threadId, message, assistantId, AppTranslations::languageCode(), country),
            options);
        // Published only now, so a cancel before this point relies on the flag alone.
        s->reply = reply.get();
        auto headers = reply->waitForHeaders();
        co_await headers;
        QStringList headerLines;
        for (const auto &[k, v] : reply->headers()) headerLines << QString::fromLatin1(k + ": " + v);
        qInfo().noquote() << QStringLiteral("[chat] ← HTTP %1 in %2 ms; %3")
                                 .arg(reply->status())
                                 .arg(clock.elapsed())
                                 .arg(headerLines.join(QStringLiteral(", ")));
        // A non-200 reply is read in full and thrown; for example, 429 with body {"error":"limit"}
        // makes error() return "limit", while a non-JSON body keeps errorJson empty and error()
        // returns the body text.
        if (reply->status() != 200) {
            auto bodyRead = reply->readAll();
            const QByteArray bytes = co_await bodyRead;
            const QString body = QString::fromUtf8(bytes); // malformed bytes replaced
            qInfo().noquote() << "[chat] ✗ non-200 body: " + body;
            const QJsonDocument doc = QJsonDocument::fromJson(bytes);
            throw ChatHttpException(reply->status(), doc.isObject() ? std::optional(doc.object()) : std::nullopt,
                                    body);
        }
        qInfo().noquote() << "[chat] ✓ 200 — opening SSE stream";
        SseParser parser;
        // A chunk of nullopt marks the end of the body: finish() then flushes whatever the parser
        // still holds, those events are delivered and the loop ends.
        for (;;) {
            auto next = reply->nextChunk();
            const std::optional<QByteArray> chunk = co_await next;
            // Checked after every wait, because abort() resumes the wait and the chunk then must
            // not be parsed.
            if (s->cancelled) break;
            const QList<ChatEvent> events = chunk ? parser.feed(*chunk) : parser.finish();
            for (const ChatEvent &e : events) {
                // A listener may cancel from inside onEvent; the rest of that batch is then
                // dropped.
                if (s->cancelled) break;
                if (s->onEvent) s->onEvent(e);
            }
            if (!chunk) break;
        }
        if (!s->cancelled) qInfo().noquote() << "[chat] ✓ SSE stream finished cleanly";
        // ended is set before onDone runs, so a cancel from inside onDone is a no-op and
        // isActive() is already false; std::exchange makes the callback run at most once and frees
        // its captures.
        s->reply = nullptr;
        s->ended = true;
        if (!s->cancelled && s->onDone) std::exchange(s->onDone, nullptr)();
    } catch (const std::exception &e) {
        // After a cancel, the failure, usually the abort, is swallowed; isActive() is already
        // false because cancelled is set.
        s->reply = nullptr;
        if (!s->cancelled) {
            qInfo().noquote() << "[chat] ✗ sendMessage threw: " + describe(e);
            s->ended = true;
            if (s->onError) std::exchange(s->onError, nullptr)(std::current_exception());
        }
    }
    // The reply goes first because it was made on this client; deleteLater defers the client's
    // destruction to the event loop rather than the current call stack.
    reply.reset();
    client.release()->deleteLater();
    qInfo().noquote() << "[chat] client closed";
}

} // namespace

ChatStream ChatService::sendMessage(QString threadId, QString message, int assistantId,
                                    std::optional<QString> country) const
{
    ChatStream stream;
    const int stall = m_stallLimitMs;
    // Arguments and the stall limit are copied now, so a later setStallLimitMs does not affect
    // this stream; each listen call runs the lambda again and makes a new request.
    stream.m_run = [=](std::shared_ptr<detail::ChatStreamState> s) {
        return runChat(std::move(s), threadId, message, assistantId, country, stall);
    };
    return stream;
}

QCoro::Task<std::optional<ChatUsage>> ChatService::fetchCap() const
{
    // A fresh client per call, released through deleteLater at the end whether the call succeeded
    // or not.
    std::unique_ptr<QNetworkAccessManager> client(new QNetworkAccessManager);
    std::optional<ChatUsage> result;
    try {
        auto tokenRead = chatIdToken();
        const QString token = co_await tokenRead;
        http::Options options;
        options.network = client.get();
        options.timeoutMs = m_capTimeoutMs;
        options.headers = {{"Authorization", "Bearer " + token.toUtf8()}, {"Content-Type", "application/json"}};
        // The request carries an empty body; the token header alone identifies the user.
        auto post = http::postJson(capUrl(), QByteArray(), options);
        const http::Response r = co_await post;
        // A non-200 status is only logged and leaves result empty.
        if (r.status != 200) {
            qInfo().noquote() << QStringLiteral("[cap] ✗ non-200 %1: %2").arg(r.status).arg(QString::fromUtf8(r.body));
        } else {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(r.body, &error);
            // Invalid JSON, including an empty body, is thrown and caught below, so it also ends
            // as an empty result.
            if (error.error != QJsonParseError::NoError)
                throw std::runtime_error("FormatException: the answer is not JSON");
            // Valid JSON that is not an object, such as an array, also leaves result empty.
            if (doc.isObject()) {
                result = ChatUsage::fromCap(doc.object());
                qInfo().noquote() << QStringLiteral("[cap] ✓ capped=%1 percent=%2 resetsAt=%3")
                                         .arg(result->capReached ? "true" : "false")
                                         .arg(result->percent)
                                         .arg(result->resetsAt.toString(Qt::ISODate));
            }
        }
    } catch (const std::exception &e) {
        qInfo().noquote() << "[cap] ✗ fetchCap failed: " + describe(e);
        // Cleared so a failure never returns a partly filled usage.
        result.reset();
    }
    client.release()->deleteLater();
    co_return result;
}
