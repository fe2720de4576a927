/*
 * Binds a single-shot debounce timer under a context object that also receives every watched
 * connection; schedule() restarts the timer, and its timeout or flush() runs the work.
 */
#include "utils/FeedWatch.h"

void FeedWatch::bind(int debounceMs, std::function<void()> work)
{
    // Rebinding replaces the context, which deletes the old timer with it.
    m_context = std::make_unique<QObject>();
    m_timer = new QTimer(m_context.get());
    m_timer->setSingleShot(true);
    m_timer->setInterval(debounceMs);
    m_work = std::move(work);
    QObject::connect(m_timer, &QTimer::timeout, m_context.get(), [this] { m_work(); });
}

void FeedWatch::schedule()
{
    if (m_timer) m_timer->start(); // a running timer starts over
}

void FeedWatch::flush()
{
    if (!isPending()) return;
    m_timer->stop();
    m_work();
}

void FeedWatch::reset()
{
    for (const auto &c : m_workers) QObject::disconnect(c);
    m_workers.clear();
    m_timer = nullptr;
    m_context.reset();
    m_work = nullptr;
}
