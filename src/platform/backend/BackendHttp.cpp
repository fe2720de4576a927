/*
 * Writes HTTP/1.1 answers on a connection's socket and reads the pieces of a request: header
 * values, bearer tokens and multipart/form-data bodies. Each plain reply carries its
 * Content-Length and "Connection: close", so one answer ends the connection. BackendStream sends
 * its 200 head lazily, on the first send, end or abort. After that head, fail no longer applies.
 * After end, fail or abort, m_done stops any further write.
 */
#include "backend/BackendHttp.h"

#include <QJsonDocument>
#include <QTcpSocket>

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
    // A status missing from this list still gets a valid status line, with the generic phrase
    // "Status".
    default: return "Status";
    }
}

} // namespace

namespace BackendHttp {

void writeReply(QTcpSocket *socket, const BackendReply &reply, bool close)
{
    // A reply to a null or disconnected socket is dropped without notice.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        out += "Content-Type: " + reply.contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
    out += reply.body;
    socket->write(out);
    // BackendGate::refuse passes false so that it can keep draining the unread body after
    // answering.
    if (close)
        socket->disconnectFromHost();
}

QByteArray headerOf(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    // The first header whose name matches without regard to case wins; no match gives an empty
    // value.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

namespace {

// The value of one parameter of a header such as Content-Type or
// Content-Disposition, unquoted.
QByteArray headerParam(const QByteArray &header, const QByteArray &param)
{
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        const qsizetype eq = piece.indexOf('=');
        // Pieces with no name before '=' are skipped. The name is lowered before comparing, so
        // `param` must be given in lower case.
        if (eq <= 0 || piece.left(eq).trimmed().toLower() != param)
            continue;
        QByteArray value = piece.mid(eq + 1).trimmed();
        // Only surrounding quotes are removed; escapes inside the value are kept as they are.
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

} // namespace

QByteArray mediaType(const QByteArray &contentType)
{
    // For example, "Text/HTML; charset=utf-8" gives "text/html".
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
    // Anything before the first delimiter (a preamble) is skipped.
    qsizetype pos = body.indexOf(delimiter);
    if (pos < 0)
        return false;
    for (;;) {
        pos += delimiter.size();
        // "--" right after a delimiter marks the closing delimiter; anything after it is ignored.
        if (body.mid(pos, 2) == "--")
            return true; // closing delimiter
        if (body.mid(pos, 2) != "\r\n")
            return false;
        pos += 2;
        const qsizetype headEnd = body.indexOf("\r\n\r\n", pos);
        if (headEnd < 0)
            return false;
        // A part's data ends at the CRLF before the next delimiter; that CRLF belongs to the
        // delimiter and not to the data.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headEnd + 4);
        if (next < 0)
            return false;
        QByteArray disposition, type;
        // Lines are split on '\n' only, and trimming removes the '\r' left at their ends.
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
        // A part without a name fails the whole form, although parts read before it stay in
        // `call`.
        if (field.isEmpty())
            return false;
        // The presence of "filename=" alone makes a part a file, even when the name is empty.
        // Repeated plain fields keep only the last value.
        if (disposition.contains("filename="))
            call.files.append({field, QString::fromUtf8(headerParam(disposition, "filename")), type, data});
        else
            call.fields.insert(field, data);
        // `pos` points at the next delimiter again, so the loop's first step moves past it.
        pos = next + 2;
    }
}

QByteArray bearerToken(const QList<QPair<QByteArray, QByteArray>> &headers)
{
    const QByteArray auth = headerOf(headers, "authorization").trimmed();
    // The scheme is matched without regard to case, so "bearer abc" gives "abc"; any other scheme
    // gives an empty token.
    return auth.left(7).toLower() == "bearer " ? auth.mid(7).trimmed() : QByteArray();
}

} // namespace BackendHttp

QByteArray BackendCall::header(const QByteArray &name) const { return BackendHttp::headerOf(headers, name); }

BackendReply BackendReply::json(const QJsonObject &object, int status)
{
    return {status, QJsonDocument(object).toJson(QJsonDocument::Compact), "application/json"};
}

BackendReply BackendReply::error(int status, const QString &message)
{
    // The message is sent under both "message" and "error".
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
    // Each chunk is prefixed by its size in hex, so 26 bytes go as "1a\r\n" followed by the data
    // and a CRLF.
    m_socket->write(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
    m_socket->flush();
}

void BackendStream::sendEvent(const QByteArray &event, const QByteArray &data)
{
    QByteArray block;
    if (!event.isEmpty())
        block += "event: " + event + '\n';
    // Every line of `data` becomes its own "data:" line, and the blank line added by send() ends
    // the event. Data that ends in '\n' therefore adds an empty "data:" line.
    for (const QByteArray &line : data.split('\n'))
        block += "data: " + line + '\n';
    send(block + '\n');
}

void BackendStream::fail(const BackendReply &reply)
{
    // Once the 200 head is out, a plain error can no longer be sent.
    if (!isOpen() || m_started)
        return;
    BackendHttp::writeReply(m_socket, reply);
    m_done = true;
}

void BackendStream::abort()
{
    if (!isOpen())
        return;
    // Writing the head first means the client sees a 200 whose body is cut off, not a connection
    // closed with no answer.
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
    // The zero-size chunk ends the chunked body, so the client sees a complete answer.
    m_socket->write("0\r\n\r\n");
    m_socket->disconnectFromHost();
    m_done = true;
}

