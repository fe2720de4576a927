/*
 * Lets a LoopTimer run either on a real QTimer or on one shared manual clock. With the manual
 * clock off, start and stop go straight to the QTimer, whose timeout calls fire. With it on, start
 * records a due time against g_now and enrols the timer in g_timers. advanceManualClock then keeps
 * firing the active timer with the earliest due time up to the target, so timers fire in due
 * order.
 */
#include "facility/LoopTimer.h"

#include <QList>
#include <QPointer>

namespace {
bool g_manual = false;
qint64 g_now = 0;
QList<QPointer<LoopTimer>> g_timers;
} // namespace

LoopTimer::LoopTimer(QObject *parent) : QObject(parent)
{
    connect(&m_timer, &QTimer::timeout, this, &LoopTimer::fire);
}

LoopTimer::~LoopTimer() { g_timers.removeAll(QPointer<LoopTimer>(this)); }

void LoopTimer::start(int ms)
{
    m_interval = ms;
    start();
}

void LoopTimer::start()
{
    if (g_manual) {
        m_manualActive = true;
        m_due = g_now + m_interval;
        if (!g_timers.contains(QPointer<LoopTimer>(this))) g_timers.append(this);
        return;
    }
    m_timer.setSingleShot(m_singleShot);
    m_timer.start(m_interval);
}

void LoopTimer::stop()
{
    m_manualActive = false;
    m_timer.stop();
}

bool LoopTimer::isActive() const { return g_manual ? m_manualActive : m_timer.isActive(); }

void LoopTimer::fire()
{
    if (g_manual) {
        // A single shot goes inactive; a repeating one moves its due time on by at least 1 ms, so
        // an interval of 0 cannot fire forever at one instant.
        if (m_singleShot) m_manualActive = false;
        else m_due += qMax(1, m_interval);
    }
    emit timeout();
}

void LoopTimer::useManualClock(bool on)
{
    g_manual = on;
    g_now = 0;
    g_timers.clear();
}

bool LoopTimer::manualClock() { return g_manual; }

void LoopTimer::advanceManualClock(qint64 ms)
{
    const qint64 target = g_now + ms;
    for (;;) {
        LoopTimer *next = nullptr;
        for (const QPointer<LoopTimer> &t : std::as_const(g_timers))
            if (t && t->m_manualActive && t->m_due <= target && (!next || t->m_due < next->m_due)) next = t;
        if (!next) break;
        g_now = next->m_due;
        next->fire();
    }
    g_now = target;
}
