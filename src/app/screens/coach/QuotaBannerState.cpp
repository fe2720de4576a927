/*
 * Picks the usage banner from the chat controller's usage and, while capped, counts down to the
 * reset. When the countdown reaches zero, the controller is told after the current event.
 */
#include "screens/coach/QuotaBannerState.h"


QuotaBannerState::Kind QuotaBannerState::kindFor(const std::optional<ChatUsage> &usage)
{
    if (!usage || usage->isExpired()) return None;
    if (usage->capReached) return Capped;
    // Capped wins over percent. 80 and above shows Low, and 79 shows nothing.
    return usage->percent >= 80 ? Low : None;
}

QString QuotaBannerState::format(qint64 ms)
{
    // Negative input clamps to 0. For example, 3,725,000 ms is 3725 s, which formats as 01:02:05.
    const qint64 secs = std::max<qint64>(0, ms / 1000);
    const auto two = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return two(secs / 3600) + QLatin1Char(':') + two(secs / 60 % 60) + QLatin1Char(':') + two(secs % 60);
}

QuotaBannerState::QuotaBannerState(QObject *parent) : QObject(parent), m_countdown([this] { tick(); }, this) {}

QuotaBannerState::QuotaBannerState(ChatController *chat, QObject *parent) : QuotaBannerState(parent)
{
    m_chat = chat;
    wire();
}

void QuotaBannerState::wire()
{
    if (m_chat) connect(m_chat, &ChatController::usageChanged, this, &QuotaBannerState::onUsage);
    onUsage();
}

int QuotaBannerState::kind() const { return m_chat ? kindFor(m_chat->usage()) : None; }
int QuotaBannerState::percent() const { return m_chat && m_chat->usage() ? m_chat->usage()->percent : 0; }

void QuotaBannerState::onUsage()
{
    // Capped implies m_chat and usage exist. The countdown starts only if idle, so a repeated
    // signal does not restart it.
    if (kind() == Capped) {
        m_remainingMs = m_chat->usage()->timeUntilResetMs();
        if (!m_countdown.isActive()) m_countdown.start(1000, true);
        emit remainingChanged();
    } else {
        m_countdown.stop();
    }
    emit changed();
}

void QuotaBannerState::tick()
{
    if (!m_chat || !m_chat->usage()) {
        m_countdown.stop();
        return;
    }
    const qint64 left = m_chat->usage()->timeUntilResetMs();
    if (left == 0) {
        m_countdown.stop();
        // After the current frame: the banner goes and the composer unlocks.
        QPointer<ChatController> chat = m_chat;
        // Queued with this as context: the call is dropped if this object dies, and chat is
        // checked for null.
        QMetaObject::invokeMethod(this, [chat] { if (chat) chat->onUsageReset(); }, Qt::QueuedConnection);
        return;
    }
    m_remainingMs = left;
    emit remainingChanged();
}
