#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <coroutine>
#include <memory>
#include <utility>

// Awaits the next emission of a signal, once, or at most `limit`:
//   NextSignal finished(sender, &Sender::finished);
//   co_await finished;
// QCoro's qCoro(sender, &Sender::signal) is woken through every queued
// emission with a pointer into the waiting frame: a signal emitted twice
// before the first call reached the loop resumes a frame that has moved on,
// or reads one already freed. Here a queued call holds only a shared handle:
// the first takes it and wakes the waiter; a later one, or one that arrives
// after the waiter went, finds nobody. The same holds for the time limit.
template <class Sender, class Signal>
class NextSignal {
public:
    NextSignal(Sender *sender, Signal signal, std::chrono::milliseconds limit = std::chrono::milliseconds(-1))
        : m_sender(sender), m_signal(signal), m_limit(limit)
    {
    }
    NextSignal(const NextSignal &) = delete;
    NextSignal &operator=(const NextSignal &) = delete;
    ~NextSignal()
    {
        QObject::disconnect(m_connection);
        *m_waiter = {};
    }

    // The awaiter only points here, so the copies a co_await makes of it own nothing.
    auto operator co_await() & noexcept
    {
        struct Awaiter {
            NextSignal *next;
            // A sender already gone is not waited for.
            bool await_ready() const noexcept { return next->m_sender.isNull(); }
            void await_suspend(std::coroutine_handle<> waiter) { next->wait(waiter); }
            void await_resume() const noexcept
            {
                QObject::disconnect(next->m_connection);
                if (next->m_timer) next->m_timer->stop();
            }
        };
        return Awaiter{this};
    }

private:
    void wait(std::coroutine_handle<> waiter)
    {
        *m_waiter = waiter;
        m_connection = QObject::connect(
            m_sender.data(), m_signal, m_sender.data(),
            [shared = m_waiter](auto &&...) {
                if (const std::coroutine_handle<> h = std::exchange(*shared, {})) h.resume();
            },
            Qt::QueuedConnection);
        if (m_limit.count() >= 0) {
            m_timer = std::make_unique<QTimer>();
            m_timer->setSingleShot(true);
            QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [shared = m_waiter] {
                if (const std::coroutine_handle<> h = std::exchange(*shared, {})) h.resume();
            });
            m_timer->start(m_limit);
        }
    }

    QPointer<Sender> m_sender;
    Signal m_signal;
    std::chrono::milliseconds m_limit;
    std::unique_ptr<QTimer> m_timer;
    std::shared_ptr<std::coroutine_handle<>> m_waiter = std::make_shared<std::coroutine_handle<>>();
    QMetaObject::Connection m_connection;
};
