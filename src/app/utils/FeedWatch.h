#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

// What a static feed binds for the life of the process: the observers it
// connects and one debounce timer. A watched change restarts the timer; when
// it runs out, the feed's work runs once.
class FeedWatch {
public:
    bool isBound() const { return m_context != nullptr; }
    void bind(int debounceMs, std::function<void()> work);
    template <class Sender, class Signal> void watch(Sender *sender, Signal signal)
    {
        m_workers.push_back(QObject::connect(sender, signal, m_context.get(), [this] { schedule(); }));
    }
    // The context of further observers (they end with it).
    QObject *context() const { return m_context.get(); }
    void schedule();
    // Runs the waiting work now instead of at the end of the debounce.
    void flush();
    // The work waits for the timer.
    bool isPending() const { return m_timer && m_timer->isActive(); }
    // Disconnects everything and unbinds (tests).
    void reset();

private:
    std::unique_ptr<QObject> m_context;
    QTimer *m_timer = nullptr;
    std::function<void()> m_work;
    std::vector<QMetaObject::Connection> m_workers;
};
