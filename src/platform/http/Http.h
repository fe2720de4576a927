#pragma once

// HTTP client helpers over QNetworkAccessManager, awaitable with QCoro.
//
// A request that gets an answer resolves with a Response whatever its status
// (callers judge the status themselves); no answer at all (refused, reset,
// name not found, time-out, abort) throws http::Error.
//
// Bodies are bytes: callers that need a key order or exact number text
// (QJsonObject sorts keys and rewrites 320.0) build the JSON themselves.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace http {

using Headers = QList<QPair<QByteArray, QByteArray>>;

struct Options {
    Headers headers;
    // Whole request, in milliseconds (0: none). For a StreamedReply it is the
    // longest silence allowed between two pieces of the reply.
    int timeoutMs = 0;
    // Longest body accepted, in bytes (0: any); a longer one is cut off and
    // the request fails with Kind::TooLarge.
    qint64 maxBodyBytes = 0;
    QNetworkAccessManager *network = nullptr; // default: http::network()
};

struct Response {
    int status = 0;
    QByteArray body;
    Headers headers;
    QByteArray header(const QByteArray &name) const; // case-insensitive; empty when absent
};

class Error : public std::exception {
public:
    enum class Kind { Network, Timeout, Aborted, TooLarge };
    Error(Kind kind, QString message);
    Kind kind() const { return m_kind; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_message;
    QByteArray m_what;
};

// One part of a multipart/form-data body; a file part has a file name.
struct FormPart {
    QByteArray name;
    QByteArray data;
    QString fileName;
    QByteArray contentType; // file parts: application/octet-stream when empty

    static FormPart field(const QByteArray &name, const QByteArray &value) { return {name, value, {}, {}}; }
    static FormPart file(const QByteArray &name, const QString &fileName, const QByteArray &data,
                         const QByteArray &contentType = "application/octet-stream")
    {
        return {name, data, fileName, contentType};
    }
};

// The process's one access manager (created on first use, on the main thread).
QNetworkAccessManager *network();

// Arguments by value: they must outlive a suspended request.
QCoro::Task<Response> get(QUrl url, Options options = {});
// Content-Type defaults to application/json.
QCoro::Task<Response> postJson(QUrl url, QByteArray json, Options options = {});
QCoro::Task<Response> postMultipart(QUrl url, QList<FormPart> parts, Options options = {});

// Splits bytes into lines at LF, CRLF or a lone CR, also when the ending is
// cut between two chunks. Line endings are not part of the lines.
class LineSplitter {
public:
    QList<QByteArray> feed(const QByteArray &chunk);
    // The last line when the bytes end without a line ending.
    std::optional<QByteArray> finish();

private:
    QByteArray m_partial;
    bool m_pendingCR = false;
};

namespace detail {
struct StreamState;
} // namespace detail

// A POST whose reply body is read as it arrives (server-sent events, say).
// Read it either by chunks or by lines, not both. Destroying it or calling
// abort() ends a waiting read with Error::Kind::Aborted.
class StreamedReply {
public:
    static std::unique_ptr<StreamedReply> post(QUrl url, QByteArray body, Options options = {});
    ~StreamedReply();
    StreamedReply(const StreamedReply &) = delete;
    StreamedReply &operator=(const StreamedReply &) = delete;

    // Resolves once the status line and headers are in.
    QCoro::Task<void> waitForHeaders();
    int status() const;
    Headers headers() const;

    // The next piece of the body; nothing once the body has ended.
    QCoro::Task<std::optional<QByteArray>> nextChunk();
    // The next line of the body; nothing once the body has ended.
    QCoro::Task<std::optional<QByteArray>> nextLine();
    // The rest of the body.
    QCoro::Task<QByteArray> readAll();

    void abort();

private:
    StreamedReply() = default;
    std::shared_ptr<detail::StreamState> m_state;
};

} // namespace http
