#pragma once

// The coach's reply stream (server-sent events) parsed as its bytes arrive.
//
// Bytes are strict UTF-8: a character cut between two chunks is joined, a
// malformed sequence fails the stream (SseDecodeError). Lines end at LF, CRLF
// or a lone CR, also when the ending is cut between chunks. Blocks end at an
// empty line and at the end of the bytes; each block makes at most one event.

#include "services/ChatEvent.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <exception>
#include <stdexcept>

class SseDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// A block the stream cannot go on after (a tool start whose "args" is
// neither an object nor null).
class SseFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SseParser {
public:
    // The events completed by this chunk, in order. Throws SseDecodeError or
    // SseFormatError (after handing out the events before the failure).
    QList<ChatEvent> feed(QByteArrayView chunk);
    // The bytes have ended: the last line and block count.
    QList<ChatEvent> finish();

    qint64 lineCount() const { return m_lines; }
    qint64 eventCount() const { return m_events; }

private:
    void split(QByteArrayView chunk, QList<ChatEvent> &out);
    void line(QByteArrayView text, QList<ChatEvent> &out);
    void dispatch(QList<ChatEvent> &out);

    QByteArray m_partial;
    bool m_pendingCR = false;
    bool m_started = false;
    bool m_hasName = false;
    QByteArray m_name;
    QByteArray m_data; // the block's data lines joined by LF
    int m_dataLines = 0;
    qint64 m_lines = 0;
    qint64 m_events = 0;
    std::exception_ptr m_error;
};

// The events of a whole body given as chunks (tests and the benchmark).
QList<ChatEvent> parseSseStream(const QList<QByteArray> &chunks);

// Whether `bytes` is well-formed UTF-8.
bool isValidUtf8(QByteArrayView bytes);
