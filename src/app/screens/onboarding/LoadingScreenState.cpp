/*
 * Runs the waiting page: the diet targets are computed while a kWaitMs timer runs, then the page
 * is replaced by the reveal, or a toast shows and failed is set for Retry. A QPointer guard stops
 * the work once the state is gone, and the shown and top-route checks keep a closed or covered
 * page from navigating.
 */
#include "screens/onboarding/LoadingScreenState.h"

#include "facility/LogCategories.h"
#include "facility/PendingWork.h"
#include "screens/onboarding/OnboardingFlow.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTimer>

void LoadingScreenState::start()
{
    // A Retry tap during a run is ignored.
    if (m_running) return;
    run();
}

QCoro::Task<void> LoadingScreenState::run()
{
    QPointer<LoadingScreenState> self(this);
    m_running = true;
    if (m_failed) {
        m_failed = false;
        emit failedChanged();
    }
    DietPlanController *plan = m_plan;
    // The page moves on after the wait: a capture waits for it too.
    const PendingWork::Token pending = PendingWork::begin("plan wait");
    QTimer wait;
    wait.setSingleShot(true);
    // Started before the computation so both overlap; a computation longer than the wait adds no
    // further delay.
    wait.start(kWaitMs);
    if (plan) {
        // The reveal waits for the writes too: it must not show targets the
        // profile may not hold.
        auto computing = plan->calculateAndUpdateNutrition();
        co_await computing;
    }
    if (!self) co_return;
    if (wait.isActive()) {
        auto timeout = qCoro(&wait).waitForTimeout();
        co_await timeout;
    }
    if (!self) co_return;
    // Cleared before the shown check, so a later start works even if the page closed meanwhile.
    m_running = false;
    if (!isShown()) co_return;
    // A missing controller is treated as an error.
    const QString error = plan ? plan->error() : QStringLiteral("Exception: Diet plan unavailable");
    if (!error.isEmpty()) {
        qCWarning(lcUi).noquote() << QStringLiteral("error: ") + error;
        AppToast::error(AppTranslations::tr(QStringLiteral("common.error")),
                        AppTranslations::tr(QStringLiteral("onboarding.error_preparing")));
        m_failed = true;
        emit failedChanged();
        co_return;
    }
    // Replaces only when this page is on top.
    if (Navigator::instance()->topRouteId() == routeId())
        OnboardingFlow::instance()->onbOff(QStringLiteral("DietPlanSuccessScreen"));
}
