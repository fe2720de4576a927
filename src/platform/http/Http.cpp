/*
 * Wraps QNetworkAccessManager requests as QCoro tasks. get, postJson and postMultipart build the
 * request with makeRequest, pick the manager with managerOf, and hand the reply to finish, which
 * owns the reply, enforces the time and size limits by aborting it, and turns the finished reply
 * into a Response or an Error. StreamedReply::post wires the reply's signals to a shared
 * StreamState that gathers the status, headers and body bytes. Reader coroutines check that state
 * and suspend on NextChange until wake() resumes them from the event loop. LineSplitter cuts the
 * buffered bytes into lines for nextLine, and abort() or destruction marks the state finished with
 * an error and wakes any reader.
 */
#include "http/Http.h"

#include "facility/PendingWork.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace http {

namespace detail {
// Held by shared_ptr in both the StreamedReply and each reader coroutine, so a reader suspended
// when the StreamedReply is destroyed still finds it. The signal handlers capture a raw pointer to
// it; they cannot outlive it because their connections die with `context`.
struct StreamState {
    // Destroying the state destroys this object, which drops every connection to it and any queued
    // call from wake(), so no handler runs on a freed state.
    QObject context; // of every connection below
    // A QPointer because the finished handler deletes the reply later; it reads null afterwards,
    // which the idle timeout and abort() check.
    QPointer<QNetworkReply> reply;
    // Single-shot, restarted by each sign of life from the reply, so it measures silence rather
    // than the whole request.
    QTimer idle;
    QByteArray buffer;
    LineSplitter splitter;
    QList<QByteArray> lines;
    bool headersReady = false;
    bool finished = false;
    // The first error wins: the idle timeout records Timeout before aborting, and the finished
    // handler only sets an error when none is there, so the caller sees Timeout rather than
    // Aborted.
    std::optional<Error> error;
    int status = 0;
    Headers headers;
    // The one suspended reader; wake() clears it before resuming.
    std::coroutine_handle<> waiter;
    // A reply silent for a while is waiting on the server, not loading.
    PendingWork::Token pending = PendingWork::begin("streamed reply", 1000);

    // Resumes the waiting read from the event loop, once however many
    // changes come first. (Awaiting a signal with qCoro() is not safe here: a
    // second queued emission would resume a frame that has moved on.)
    void wake()
    {
        // Clearing the handle here means several changes before the queued call runs resume the
        // reader once, and a change with no reader waiting does nothing, since the reader
        // re-checks the state before suspending.
        if (auto h = std::exchange(waiter, {}))
            QMetaObject::invokeMethod(&context, [h] { h.resume(); }, Qt::QueuedConnection);
    }
};

// Suspends until the next wake(); the caller re-checks the state after it.
struct NextChange {
    // await_ready is always false, so the reader always suspends and only a later wake() resumes
    // it.
    StreamState *state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) noexcept { state->waiter = h; }
    void await_resume() const noexcept {}
};
} // namespace detail

namespace {

// Defers deletion to the event loop, because finish may be resumed from inside the reply's own
// finished signal.
struct LaterDeleter {
    void operator()(QObject *o) const
    {
        if (o)
            o->deleteLater();
    }
};

// Whether a finished reply failed as a transfer (no answer, or an answer cut
// off), as opposed to an answer whose status Qt also reports as an error
// (a 400 comes as ProtocolInvalidOperationError, a 404 as ContentNotFound).
bool isTransportError(QNetworkReply::NetworkError e)
{
    // Qt numbers connection errors from 1 and proxy errors from 101, while content and HTTP-status
    // errors start at 201; ProtocolFailure sits among the latter but means a broken transfer.
    // ConnectionRefusedError (1) gives true, ContentNotFoundError (203) gives false, and
    // OperationCanceledError (5), so an abort, gives true.
    const int c = int(e);
    return (c >= 1 && c < 200) || e == QNetworkReply::ProtocolFailure;
}

int statusOf(QNetworkReply *reply)
{
    // 0 when no HTTP answer arrived, since the attribute is then invalid.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// The caller's headers are set as given; defaultType is added only when none of them is a
// Content-Type in any letter case. An "content-type: text/plain" header in Options therefore keeps
// postJson from adding application/json.
QNetworkRequest makeRequest(const QUrl &url, const Options &options, const QByteArray &defaultType = {})
{
    QNetworkRequest req(url);
    bool hasType = false;
    for (const auto &[name, value] : options.headers) {
        req.setRawHeader(name, value);
        hasType = hasType || name.compare("content-type", Qt::CaseInsensitive) == 0;
    }
    if (!hasType && !defaultType.isEmpty())
        req.setRawHeader("Content-Type", defaultType);
    return req;
}

QNetworkAccessManager *managerOf(const Options &options)
{
    return options.network ? options.network : network();
}

// Owns the reply from here on and disposes of it on every exit, including throws.
QCoro::Task<Response> finish(QNetworkReply *reply, int timeoutMs, qint64 maxBodyBytes = 0)
{
    std::unique_ptr<QNetworkReply, LaterDeleter> owner(reply);
    const PendingWork::Token pending = PendingWork::begin("http request");
    bool timedOut = false;
    bool tooLarge = false;
    // 0 means no cap.
    if (maxBodyBytes > 0) {
        // The announced size or what has arrived, whichever passes the limit first.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [&tooLarge, reply, maxBodyBytes](qint64 received, qint64 total) {
                             // downloadProgress reports a total of -1 when the size is unknown, so
                             // then only the received count can trip the cap. With a 1000-byte cap
                             // and a Content-Length of 5000, the first progress signal aborts
                             // before the body arrives. The flag makes the abort happen once. The
                             // captured references point into the coroutine frame, which outlives
                             // the reply's signals.
                             if (tooLarge || (received <= maxBodyBytes && total <= maxBodyBytes)) return;
                             tooLarge = true;
                             reply->abort();
                         });
    }
    QTimer timer;
    if (timeoutMs > 0) {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, reply, [&timedOut, reply] {
            timedOut = true;
            reply->abort();
        });
        timer.start(timeoutMs);
    }
    // Resumes this coroutine once the reply has finished, whether normally or by abort.
    auto watched = qCoro(reply);
    auto finished = watched.waitForFinished();
    co_await finished;
    // Stopped so the timer cannot fire after the reply is done.
    timer.stop();

    // Checked before the reply's own error, because both limits abort the reply, which would
    // otherwise surface as Aborted.
    if (timedOut)
        throw Error(Error::Kind::Timeout, QStringLiteral("No answer within %1 ms").arg(timeoutMs));
    if (tooLarge)
        throw Error(Error::Kind::TooLarge, QStringLiteral("The answer is larger than %1 bytes").arg(maxBodyBytes));
    const int status = statusOf(reply);
    // Any answer with a status, even a 404, becomes a Response; only a missing status or a
    // transfer failure throws.
    if (status <= 0 || isTransportError(reply->error())) {
        // A cancellation here comes from an abort other than the timer or the size cap, both of
        // which were handled above.
        const auto kind = reply->error() == QNetworkReply::OperationCanceledError ? Error::Kind::Aborted
                                                                                   : Error::Kind::Network;
        throw Error(kind, reply->errorString());
    }
    Response r;
    r.status = status;
    // Reads the whole body, since nothing read from the reply before it finished.
    r.body = reply->readAll();
    for (const auto &pair : reply->rawHeaderPairs())
        r.headers.append(pair);
    co_return r;
}

// Quotes a Content-Disposition parameter; line breaks never reach the header.
QByteArray quoted(QByteArray v)
{
    // A name like a"b becomes "a%22b", and CR and LF are removed.
    v.replace('\r', "").replace('\n', "").replace('"', "%22");
    return '"' + v + '"';
}

} // namespace

QByteArray Response::header(const QByteArray &name) const
{
    // When a header repeats, the first pair wins.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

Error::Error(Kind kind, QString message) : m_kind(kind), m_message(std::move(message))
{
    // Kept as a member so the pointer what() returns stays valid as long as the Error.
    m_what = m_message.toUtf8();
}

QNetworkAccessManager *network()
{
    // A QPointer, so that once the manager is destroyed with the application object, a later call
    // builds a new one instead of returning a dangling pointer.
    static QPointer<QNetworkAccessManager> nam;
    if (!nam)
        nam = new QNetworkAccessManager(QCoreApplication::instance());
    return nam;
}

QCoro::Task<Response> get(QUrl url, Options options)
{
    // Of the three requests, get is the one that forwards maxBodyBytes to finish.
    QNetworkReply *reply = managerOf(options)->get(makeRequest(url, options));
    auto finished = finish(reply, options.timeoutMs, options.maxBodyBytes);
    co_return co_await finished;
}

QCoro::Task<Response> postJson(QUrl url, QByteArray json, Options options)
{
    QNetworkReply *reply = managerOf(options)->post(makeRequest(url, options, "application/json"), json);
    auto finished = finish(reply, options.timeoutMs);
    co_return co_await finished;
}

QCoro::Task<Response> postMultipart(QUrl url, QList<FormPart> parts, Options options)
{
    // Must outlive the upload; parenting it to the reply below deletes it along with the reply
    // when finish disposes of it.
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const FormPart &p : parts) {
        QHttpPart part;
        QByteArray disposition = "form-data; name=" + quoted(p.name);
        // A file part always gets a Content-Type, falling back to octet-stream. A plain field gets
        // one only when it names one.
        if (!p.fileName.isEmpty()) {
            disposition += "; filename=" + quoted(p.fileName.toUtf8());
            part.setHeader(QNetworkRequest::ContentTypeHeader,
                           p.contentType.isEmpty() ? QByteArray("application/octet-stream") : p.contentType);
        } else if (!p.contentType.isEmpty()) {
            part.setHeader(QNetworkRequest::ContentTypeHeader, p.contentType);
        }
        part.setRawHeader("Content-Disposition", disposition);
        part.setBody(p.data);
        multi->append(part);
    }
    QNetworkRequest req = makeRequest(url, options);
    QNetworkReply *reply = managerOf(options)->post(req, multi);
    multi->setParent(reply);
    auto finished = finish(reply, options.timeoutMs);
    co_return co_await finished;
}

// ---------------------------------------------------------------------------

QList<QByteArray> LineSplitter::feed(const QByteArray &chunk)
{
    QList<QByteArray> out;
    qsizetype i = 0;
    // Handles a CR that ended the previous chunk. Chunks "a\r" and "\nb" yield "a" from the first,
    // then skip the LF here and keep "b" pending.
    if (m_pendingCR) {
        m_pendingCR = false;
        if (!chunk.isEmpty() && chunk.at(0) == '\n')
            i = 1; // the CR of the last chunk and this LF are one ending
    }
    qsizetype start = i;
    for (; i < chunk.size(); ++i) {
        const char c = chunk.at(i);
        if (c != '\n' && c != '\r')
            continue;
        // m_partial joins the bytes of a line that started in an earlier chunk.
        m_partial += chunk.mid(start, i - start);
        // Consecutive endings give empty lines, so "\n\n" yields two empty arrays.
        out.append(std::exchange(m_partial, QByteArray()));
        if (c == '\r') {
            // A CRLF inside one chunk is consumed here as a single ending. A CR at the very end
            // cannot be judged yet, so it is remembered.
            if (i + 1 < chunk.size()) {
                if (chunk.at(i + 1) == '\n')
                    ++i;
            } else {
                m_pendingCR = true;
            }
        }
        start = i + 1;
    }
    // The unterminated tail waits for the next chunk or for finish().
    m_partial += chunk.mid(start);
    return out;
}

std::optional<QByteArray> LineSplitter::finish()
{
    m_pendingCR = false;
    // Bytes that end with a line ending leave nothing, so no extra empty line comes out.
    if (m_partial.isEmpty())
        return std::nullopt;
    return std::exchange(m_partial, QByteArray());
}

// ---------------------------------------------------------------------------

std::unique_ptr<StreamedReply> StreamedReply::post(QUrl url, QByteArray body, Options options)
{
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<StreamedReply> self(new StreamedReply);
    auto s = std::make_shared<detail::StreamState>();
    self->m_state = s;
    // A raw pointer for the lambdas below, valid for as long as their connections are.
    detail::StreamState *st = s.get();
    QObject *ctx = &st->context;

    QNetworkReply *reply = managerOf(options)->post(makeRequest(url, options, "application/json"), body);
    st->reply = reply;

    // Refreshes the pending token and restarts the silence timer, but never once the reply has
    // finished.
    auto touch = [st, timeoutMs = options.timeoutMs] {
        st->pending.touch();
        if (timeoutMs > 0 && !st->finished)
            st->idle.start(timeoutMs);
    };
    st->idle.setSingleShot(true);
    // Records Timeout before aborting, so the finished handler that the abort causes keeps it.
    QObject::connect(&st->idle, &QTimer::timeout, ctx, [st, timeoutMs = options.timeoutMs] {
        if (st->finished)
            return;
        st->error = Error(Error::Kind::Timeout, QStringLiteral("Nothing received for %1 ms").arg(timeoutMs));
        if (st->reply)
            st->reply->abort();
    });
    // Status and headers are taken the first time a status is known; later metadata changes only
    // count as activity.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, ctx, [st, reply, touch] {
        touch();
        const int status = statusOf(reply);
        if (status > 0 && !st->headersReady) {
            st->status = status;
            for (const auto &pair : reply->rawHeaderPairs())
                st->headers.append(pair);
            st->headersReady = true;
            st->wake();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, ctx, [st, reply, touch] {
        touch();
        st->buffer += reply->readAll();
        st->wake();
    });
    // Stops the silence timer, takes the last bytes, and records a failure only when no error was
    // set and no proper answer came. It fills in headers that metaDataChanged never delivered, so
    // a waitForHeaders after a quick answer still succeeds.
    QObject::connect(reply, &QNetworkReply::finished, ctx, [st, reply] {
        st->idle.stop();
        st->buffer += reply->readAll();
        if (!st->error && (statusOf(reply) <= 0 || isTransportError(reply->error()))) {
            const auto kind = reply->error() == QNetworkReply::OperationCanceledError ? Error::Kind::Aborted
                                                                                       : Error::Kind::Network;
            st->error = Error(kind, reply->errorString());
        }
        if (!st->headersReady && statusOf(reply) > 0) {
            st->status = statusOf(reply);
            for (const auto &pair : reply->rawHeaderPairs())
                st->headers.append(pair);
            st->headersReady = true;
        }
        st->finished = true;
        st->pending.end();
        reply->deleteLater();
        st->wake();
    });
    // Starts the silence timer before any signal, so a server that never answers also times out.
    touch();
    return self;
}

StreamedReply::~StreamedReply()
{
    abort();
}

void StreamedReply::abort()
{
    detail::StreamState *st = m_state.get();
    // Does nothing after a normal or earlier end, so the destructor is harmless then.
    if (st->finished)
        return;
    st->idle.stop();
    if (!st->error)
        st->error = Error(Error::Kind::Aborted, QStringLiteral("The request was cancelled"));
    st->finished = true;
    st->pending.end();
    if (st->reply) {
        // Disconnected first, so the finished signal that abort() emits does not run the handler
        // on a state already marked finished.
        QObject::disconnect(st->reply, nullptr, &st->context, nullptr);
        st->reply->abort();
        st->reply->deleteLater();
    }
    // A suspended reader now sees the error and throws Aborted.
    st->wake();
}

int StreamedReply::status() const { return m_state->status; }
Headers StreamedReply::headers() const { return m_state->headers; }

// These coroutines hold the shared state, never `this` after their first
// statement: the reply object may be gone when they resume.
QCoro::Task<void> StreamedReply::waitForHeaders()
{
    auto s = m_state;
    // Also stops waiting when the reply ends, with or without headers.
    while (!s->headersReady && !s->finished) {
        detail::NextChange change{s.get()};
        co_await change;
    }
    // A finish without headers always carries an error: the finished handler sets one when no
    // status came, and abort() always sets one.
    if (!s->headersReady)
        throw *s->error;
}

QCoro::Task<std::optional<QByteArray>> StreamedReply::nextChunk()
{
    auto s = m_state;
    for (;;) {
        // Bytes that arrived are handed out before any error is thrown, so data received before a
        // failure is not lost.
        if (!s->buffer.isEmpty())
            co_return std::exchange(s->buffer, QByteArray());
        // Checked before `finished`, so an aborted or failed body throws instead of ending
        // quietly.
        if (s->error)
            throw *s->error;
        if (s->finished)
            co_return std::nullopt;
        detail::NextChange change{s.get()};
        co_await change;
    }
}

QCoro::Task<std::optional<QByteArray>> StreamedReply::nextLine()
{
    auto s = m_state;
    for (;;) {
        if (!s->lines.isEmpty())
            co_return s->lines.takeFirst();
        if (!s->buffer.isEmpty()) {
            // Splits the whole buffer at once and loops back to hand out the first line.
            s->lines += s->splitter.feed(std::exchange(s->buffer, QByteArray()));
            continue;
        }
        if (s->error)
            throw *s->error;
        // Gives the last unterminated line, then nothing on the next call.
        if (s->finished)
            co_return s->splitter.finish();
        detail::NextChange change{s.get()};
        co_await change;
    }
}

QCoro::Task<QByteArray> StreamedReply::readAll()
{
    auto s = m_state;
    for (;;) {
        // Any error discards the partial body. Bytes already taken by nextChunk or nextLine are
        // not part of the result.
        if (s->error)
            throw *s->error;
        if (s->finished)
            co_return std::exchange(s->buffer, QByteArray());
        detail::NextChange change{s.get()};
        co_await change;
    }
}

} // namespace http
