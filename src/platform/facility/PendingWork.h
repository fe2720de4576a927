#pragma once

// Work the process has started and not finished: requests in flight, live
// queries still waiting for their first answer, reads still indexing. The
// screenshot mode waits until none is left before it draws.
//
// A token is held for as long as the work runs and ends it when it goes (or
// on end()). A stream that arrives in pieces (a streamed reply) touches its
// token on every piece and, when begun with a silence, stops counting once
// nothing has come for that long: it is then waiting on the other side.
// Silences are measured on the monotonic clock, not the app's (fixable) one.

#include <QStringList>

#include <cstdint>

class PendingWork {
public:
    class Token {
    public:
        Token() = default;
        Token(Token &&other) noexcept : m_id(other.m_id) { other.m_id = 0; }
        Token &operator=(Token &&other) noexcept;
        Token(const Token &) = delete;
        Token &operator=(const Token &) = delete;
        ~Token() { end(); }

        void end();
        void touch() const;
        bool active() const { return m_id != 0; }

    private:
        friend class PendingWork;
        explicit Token(std::uint64_t id) : m_id(id) {}
        std::uint64_t m_id = 0;
    };

    // `what` names the work in the screenshot mode's warning.
    static Token begin(const char *what, int silenceMs = 0);
    // What still counts, one name per piece of work.
    static QStringList pending();
    static bool idle() { return pending().isEmpty(); }
};
