/*
 * Keeps a process-wide book of running work, keyed by ids that are never reused. A Token owns one
 * id and erases its entry when ended, destroyed or assigned over; a moved-from Token holds 0 and
 * erases nothing. pending lists the names still counting, sorted.
 */
#include "facility/PendingWork.h"

#include <QElapsedTimer>
#include <QHash>

namespace {

struct Entry {
    const char *what = "";
    int silenceMs = 0;
    qint64 touched = 0;
};

// Only the event loop's thread starts and ends work.
struct Book {
    QElapsedTimer clock;
    std::uint64_t next = 1;
    QHash<std::uint64_t, Entry> entries;
    Book() { clock.start(); }
};

Book &book()
{
    static Book b;
    return b;
}

} // namespace

PendingWork::Token &PendingWork::Token::operator=(Token &&other) noexcept
{
    if (this != &other) {
        end();
        m_id = other.m_id;
        other.m_id = 0;
    }
    return *this;
}

void PendingWork::Token::end()
{
    if (m_id) book().entries.remove(m_id);
    m_id = 0;
}

void PendingWork::Token::touch() const
{
    auto it = book().entries.find(m_id);
    if (it != book().entries.end()) it->touched = book().clock.elapsed();
}

PendingWork::Token PendingWork::begin(const char *what, int silenceMs)
{
    Book &b = book();
    const std::uint64_t id = b.next++;
    b.entries.insert(id, Entry{what, silenceMs, b.clock.elapsed()});
    return Token(id);
}

QStringList PendingWork::pending()
{
    Book &b = book();
    // Silence 0 always counts. Otherwise an entry counts while less than silenceMs has passed
    // since its last touch: with silence 3000 touched at 10000, it counts at 12999 but not at
    // 13000.
    const qint64 now = b.clock.elapsed();
    QStringList names;
    for (const Entry &e : std::as_const(b.entries))
        if (e.silenceMs <= 0 || now - e.touched < e.silenceMs) names.append(QString::fromLatin1(e.what));
    names.sort();
    return names;
}
