/*
 * Keeps a QTimer and a due instant on the app's Clock in step, so fireIfDue() can run the timeout
 * as soon as the clock reaches that instant.
 */
#include "utils/ClockTimer.h"

#include "facility/Clock.h"

ClockTimer::ClockTimer(std::function<void()> onFire, QObject *parent) : QObject(parent), m_onFire(std::move(onFire))
{
    connect(&m_timer, &QTimer::timeout, this, &ClockTimer::fire);
}

void ClockTimer::start(int ms, bool repeat)
{
    m_intervalMs = ms;
    m_timer.setSingleShot(!repeat);
    m_dueAtMs = Clock::nowMs() + ms;
    m_timer.start(ms);
}

void ClockTimer::stop()
{
    m_timer.stop();
    m_dueAtMs = 0;
}

bool ClockTimer::fireIfDue()
{
    if (!m_timer.isActive() || Clock::nowMs() < m_dueAtMs) return false;
    fire();
    return true;
}

void ClockTimer::fire()
{
    if (m_timer.isSingleShot()) {
        m_timer.stop();
        m_dueAtMs = 0;
    } else {
        // The timer rearms from now, so an early fire through fireIfDue() starts a whole new
        // interval.
        m_dueAtMs = Clock::nowMs() + m_intervalMs;
        m_timer.start(m_intervalMs);
    }
    if (m_onFire) m_onFire();
}
