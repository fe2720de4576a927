/*
 * The pledge tap locks the page, vibrates where possible, waits kPledgeMs and then swaps in the
 * confirmation page through the flow.
 */
#include "screens/onboarding/PledgeScreenState.h"

#include "device/Haptics.h"
#include "screens/onboarding/OnboardingFlow.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTimer>

QCoro::Task<void> PledgeScreenState::pledge()
{
    // A second tap while pledging, or a tap on a hidden page, does nothing.
    if (m_pledging || !isShown()) co_return;
    QPointer<PledgeScreenState> self(this);
    m_pledging = true;
    emit pledgingChanged();
    if (Haptics::instance()->canVibrate()) Haptics::instance()->vibrate();
    QTimer wait;
    wait.setSingleShot(true);
    wait.start(kPledgeMs);
    auto timeout = qCoro(&wait).waitForTimeout();
    co_await timeout;
    // A page destroyed or hidden during the wait does not navigate.
    if (!self || !isShown()) co_return;
    OnboardingFlow::instance()->onbOff(QStringLiteral("PledgeConfirmationScreen"));
}
