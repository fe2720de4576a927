/*
 * Turns server-sent event bytes into ChatEvent values as chunks arrive. feed() passes each chunk
 * to split(), which cuts lines at LF, CRLF or a lone CR and carries an unfinished line and a
 * trailing CR over to the next chunk. line() checks UTF-8 and collects the event name and the data
 * lines. dispatch() turns each finished block into at most one event, through a fast path for
 * plain text deltas or else through the JSON parser. finish() flushes the last line and block; an
 * error kept by feed() is rethrown by every later feed() or finish().
 */
#include "services/SseParser.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <cstring>

// Per line and per event: quiet unless QT_LOGGING_RULES turns nalvo.sse on.
Q_LOGGING_CATEGORY(lcSse, "nalvo.sse", QtWarningMsg)

const char *chatEventKind(const ChatEvent &event)
{
    // The array is indexed by the variant's index, so its order must stay that of ChatEvent's
    // alternatives.
    static const char *const kinds[] = {"TextDelta", "ToolStart", "ToolEnd", "DoneEvent", "ErrorEvent"};
    return kinds[event.index()];
}

bool isValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Eight ASCII bytes at a time.
        if (end - p >= 8) {
            // memcpy avoids an unaligned read. A word with no high bit set is eight ASCII bytes.
            quint64 word;
            std::memcpy(&word, p, 8);
            if (!(word & 0x8080808080808080ULL)) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // n counts the continuation bytes. lo and hi narrow the first continuation byte, which
        // rules out overlong forms (E0, F0), surrogates (ED) and code points past U+10FFFF (F4);
        // C0, C1 and F5 to FF fail outright.
        int n;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) n = 1;
        else if (c == 0xE0) { n = 2; lo = 0xA0; }
        else if (c >= 0xE1 && c <= 0xEC) n = 2;
        else if (c == 0xED) { n = 2; hi = 0x9F; }
        else if (c >= 0xEE && c <= 0xEF) n = 2;
        else if (c == 0xF0) { n = 3; lo = 0x90; }
        else if (c >= 0xF1 && c <= 0xF3) n = 3;
        else if (c == 0xF4) { n = 3; hi = 0x8F; }
        else return false;
        // The lead byte needs n more bytes. With n = 2 and only two bytes left, end - p is 2, so
        // the sequence is cut and fails.
        if (end - p <= n) return false;
        if (p[1] < lo || p[1] > hi) return false;
        for (int i = 2; i <= n; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        p += n + 1;
    }
    return true;
}

namespace {

std::optional<QString> textOf(const QJsonValue &v) { return chatwire::asText(v); }

// Caps logged data at 200 UTF-16 units and adds an ellipsis.
QString logged(QByteArrayView data)
{
    const QString text = QString::fromUtf8(data);
    return text.size() > 200 ? text.left(200) + QStringLiteral("…") : text;
}

} // namespace

QList<ChatEvent> SseParser::feed(QByteArrayView chunk)
{
    if (!m_started) {
        m_started = true;
        qCInfo(lcSse).noquote() << "[sse] stream started";
    }
    // A failure kept from an earlier chunk is thrown at the next call.
    if (m_error) std::rethrow_exception(m_error);
    QList<ChatEvent> out;
    try {
        split(chunk, out);
    } catch (...) {
        // The events before the failure still count; the failure comes next.
        if (out.isEmpty()) throw;
        m_error = std::current_exception();
    }
    return out;
}

void SseParser::split(QByteArrayView chunk, QList<ChatEvent> &out)
{
    const char *p = chunk.data();
    const char *end = p + chunk.size();
    // A CR that ended the previous chunk may pair with an LF at the start of this one: a\r
    // followed by \nb gives one line a and leaves b pending.
    if (m_pendingCR) {
        m_pendingCR = false;
        if (p < end && *p == '\n') ++p; // the CR of the last chunk and this LF are one ending
    }
    // The next CR and LF ahead, each searched once per pass over the bytes.
    const char *nextLf = nullptr, *nextCr = nullptr;
    // Each memchr result is reused until p moves past it. A null result means there is none left
    // in the chunk, and it is never searched again.
    bool lfKnown = false, crKnown = false;
    while (p < end) {
        if (!lfKnown || (nextLf && nextLf < p)) {
            nextLf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
            lfKnown = true;
        }
        if (!crKnown || (nextCr && nextCr < p)) {
            nextCr = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)));
            crKnown = true;
        }
        const char *eol = nextLf && (!nextCr || nextLf < nextCr) ? nextLf : nextCr;
        if (!eol) break;
        // A line wholly inside this chunk is passed as a view without a copy. A line begun in an
        // earlier chunk is completed in m_partial, so a UTF-8 character cut between chunks is
        // checked whole.
        if (m_partial.isEmpty()) {
            line(QByteArrayView(p, eol - p), out);
        } else {
            m_partial.append(p, eol - p);
            line(m_partial, out);
            m_partial.resize(0); // keeps its room for the next cut line
        }
        p = eol + 1;
        // A CR that is the chunk's last byte cannot yet be told apart from CRLF, so the choice
        // waits for the next chunk.
        if (*eol == '\r') {
            if (p < end) {
                if (*p == '\n') ++p;
            } else {
                m_pendingCR = true;
            }
        }
    }
    if (p < end) m_partial.append(p, end - p);
}

QList<ChatEvent> SseParser::finish()
{
    if (m_error) std::rethrow_exception(m_error);
    QList<ChatEvent> out;
    // A trailing CR has no next chunk to pair with.
    m_pendingCR = false;
    if (!m_partial.isEmpty()) {
        const QByteArray last = std::exchange(m_partial, QByteArray());
        line(last, out);
    }
    // The end of the bytes closes the block the way an empty line does. If line() has just
    // dispatched, no data lines are left and this does nothing.
    dispatch(out);
    qCInfo(lcSse).noquote() << QStringLiteral("[sse] stream ended: %1 lines, %2 events").arg(m_lines).arg(m_events);
    return out;
}

void SseParser::line(QByteArrayView text, QList<ChatEvent> &out)
{
    ++m_lines;
    // The check comes first, so a malformed comment line also fails the stream.
    if (!isValidUtf8(text)) throw SseDecodeError("Malformed UTF-8 in the event stream");
    if (text.isEmpty()) {
        dispatch(out);
        return;
    }
    if (text.front() == ':') return; // a comment or keep-alive
    // Only these exact prefixes count; other fields such as id: or retry: are ignored, and a later
    // event: line replaces an earlier name.
    if (text.startsWith("event:")) {
        m_name = text.sliced(6).trimmed().toByteArray();
        m_hasName = true;
        qCInfo(lcSse).noquote() << "[sse] event:" << QString::fromUtf8(m_name);
        return;
    }
    if (text.startsWith("data:")) {
        QByteArrayView rest = text.sliced(5);
        // One space after the colon is dropped. Data lines are joined with LF, so data: a followed
        // by data:b gives a, LF, b.
        if (rest.startsWith(' ')) rest = rest.sliced(1);
        if (m_dataLines++ > 0) m_data.append('\n');
        m_data.append(rest.data(), rest.size());
        qCInfo(lcSse).noquote() << "[sse] data:" << logged(rest);
    }
}

void SseParser::dispatch(QList<ChatEvent> &out)
{
    // The name is cleared even for a block with no data, and such a block makes no event.
    const bool hasName = std::exchange(m_hasName, false);
    const QByteArray name = std::exchange(m_name, QByteArray());
    if (m_dataLines == 0) return;
    m_dataLines = 0;
    // No event line, an empty name or message all mean a text delta.
    const bool plain = !hasName || name.isEmpty() || name == "message";
    // Most of a reply is {"delta":"…"} with nothing escaped: read it without
    // the JSON parser (what it would give is the same text).
    if (plain) {
        const QByteArrayView d(m_data);
        constexpr QByteArrayView head("{\"delta\":\"");
        // The size test keeps the head and tail from overlapping: {"delta":"} matches both ends in
        // 11 bytes, but the test needs 12.
        if (d.startsWith(head) && d.endsWith("\"}") && d.size() >= head.size() + 2) {
            const QByteArrayView text = d.sliced(head.size(), d.size() - head.size() - 2);
            bool simple = true;
            for (const char c : text) {
                // Bytes 0x80 and above pass, so non-ASCII text stays on the fast path. A quote, a
                // backslash or a control byte needs JSON unescaping.
                if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) {
                    simple = false;
                    break;
                }
            }
            if (simple) {
                out.append(TextDelta{QString::fromUtf8(text)});
                m_data.resize(0);
                ++m_events;
                qCInfo(lcSse).noquote() << "[sse] emit TextDelta";
                return;
            }
        }
    }
    const QByteArray joined = m_data;
    // The data is cleared before parsing, so a throw below leaves nothing behind for the next
    // block.
    m_data.resize(0); // keeps its room for the next block
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(joined, &error);
    // Data that is not a JSON object is dropped without an event.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return;
    const QJsonObject o = doc.object();

    std::optional<ChatEvent> event;
    if (plain) {
        const QJsonValue delta = o.value(QLatin1String("delta"));
        if (delta.isString()) event = TextDelta{delta.toString()};
    } else if (name == "tool_start") {
        const QJsonValue args = o.value(QLatin1String("args"));
        // A missing or null args gives an empty map; any other value that is not an object stops
        // the stream.
        if (!args.isUndefined() && !args.isNull() && !args.isObject())
            throw SseFormatError("A tool start whose \"args\" is not an object");
        event = ToolStart{textOf(o.value(QLatin1String("name"))).value_or(QString()),
                          args.toObject().toVariantMap(), textOf(o.value(QLatin1String("summary_en"))),
                          textOf(o.value(QLatin1String("summary_ar")))};
    } else if (name == "tool_end") {
        // ok is true only for a JSON true; a missing field, a string or 1 all give false.
        event = ToolEnd{textOf(o.value(QLatin1String("name"))).value_or(QString()),
                        o.value(QLatin1String("ok")) == QJsonValue(true), textOf(o.value(QLatin1String("summary_en"))),
                        textOf(o.value(QLatin1String("summary_ar")))};
    } else if (name == "done") {
        event = DoneEvent{ChatUsage::tryFromWire(o.value(QLatin1String("usage")))};
    } else if (name == "error") {
        event = ErrorEvent{textOf(o.value(QLatin1String("message"))).value_or(QString())};
    }
    // An unknown event name gives no event.
    if (!event) return;
    ++m_events;
    qCInfo(lcSse).noquote() << "[sse] emit" << chatEventKind(*event);
    out.append(std::move(*event));
}

QList<ChatEvent> parseSseStream(const QList<QByteArray> &chunks)
{
    SseParser parser;
    QList<ChatEvent> out;
    // An exception from feed() or finish() propagates, and the events gathered in out are lost
    // with it.
    for (const QByteArray &chunk : chunks) out += parser.feed(chunk);
    out += parser.finish();
    return out;
}
