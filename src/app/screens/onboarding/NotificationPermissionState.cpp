/*
 * Asks for the push permission, then replaces this page with the completion page whatever the
 * answer, including after a thrown request error, which is only logged.
 */
#include "screens/onboarding/NotificationPermissionState.h"

#include "device/PushService.h"
#include "facility/LogCategories.h"
#include "screens/onboarding/OnboardingFlow.h"

#include <QPointer>

QCoro::Task<void> NotificationPermissionState::requestAndNavigate()
{
    QPointer<NotificationPermissionState> self(this);
    try {
        auto request = PushService::requestPermission(true);
        co_await request; // the answer itself is not kept here
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QStringLiteral("Error requesting notification permission: ") + QString::fromUtf8(e.what());
    }
    // Navigation is skipped when the state is gone, its route closed, or another page covers it.
    if (!self || !isShown()) co_return;
    if (Navigator::instance()->topRouteId() == routeId())
        OnboardingFlow::instance()->onbOff(QStringLiteral("CompletionScreen"));
}
