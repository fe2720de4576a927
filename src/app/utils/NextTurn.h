#pragma once

#include <QObject>

#include <functional>

// Work asked for any number of times in one turn of the event loop runs once,
// on the next turn; it is dropped if its owner goes first. The owner may run
// it at once instead: `flush` runs what is pending, `drop` forgets it.
class NextTurn
{
public:
    NextTurn(QObject *owner, std::function<void()> work) : m_owner(owner), m_work(std::move(work)) {}
    NextTurn(const NextTurn &) = delete;
    NextTurn &operator=(const NextTurn &) = delete;

    void ask()
    {
        if (m_pending) return;
        m_pending = true;
        QMetaObject::invokeMethod(m_owner, [this] { flush(); }, Qt::QueuedConnection);
    }
    void flush()
    {
        if (!m_pending) return;
        m_pending = false;
        m_work();
    }
    void drop() { m_pending = false; }

private:
    QObject *m_owner;
    std::function<void()> m_work;
    bool m_pending = false;
};
