/*
 * Paces the tool status label: setLabel records the wanted label, and _advance either shows it,
 * waits out the current label's minVisibleMs on the timer, or stops when nothing differs. _apply
 * is the only place shown changes.
 */
#include "screens/coach/ToolStatusShimmerState.h"

#include "facility/Clock.h"

ToolStatusShimmerState::ToolStatusShimmerState(QObject *parent)
    : QObject(parent), m_timer([this] { _apply(m_label); }, this) // the wait is over: the current label shows
{
}

void ToolStatusShimmerState::setMinVisibleMs(int ms)
{
    if (ms == m_minVisibleMs) return;
    m_minVisibleMs = ms;
    emit labelChanged();
}

void ToolStatusShimmerState::setLabel(const QString &label)
{
    // The first call always applies, even for an empty label.
    if (m_started && label == m_label) return;
    m_label = label;
    emit labelChanged();
    if (!m_started) {
        m_started = true; // the first label shows at once
        _apply(label);
        return;
    }
    _advance();
}

void ToolStatusShimmerState::_advance()
{
    if (m_label == m_shown) {
        m_timer.stop();
        return;
    }
    // For example, with a 700 ms minimum, A shows at 0 and B arrives at 200, so a 500 ms wait
    // starts. C arrives at 400 and the wait restarts at 300. At 700, C shows and B never does.
    const qint64 age = Clock::nowMs() - m_shownAtMs;
    if (!m_shown.isEmpty() && age < m_minVisibleMs) {
        m_timer.stop();
        m_timer.start(int(m_minVisibleMs - age));
        return;
    }
    _apply(m_label);
}

void ToolStatusShimmerState::_apply(const QString &label)
{
    m_timer.stop();
    m_shown = label;
    m_shownAtMs = label.isEmpty() ? 0 : Clock::nowMs();
    emit shownChanged();
}
