/*
 * Marks the profile onboarded through UserController, then waits for the profile to report it
 * before closing every questionnaire page. busy blocks repeated taps during the whole sequence.
 */
#include "screens/onboarding/SocialProofScreenState.h"

#include "facility/NextSignal.h"
#include "screens/onboarding/OnboardingRules.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QCoroTask>
#include <QPointer>

void SocialProofScreenState::setBusy(bool busy)
{
    // Emits only on a real change, so the view sees no extra notifications.
    if (busy == m_busy) return;
    m_busy = busy;
    emit busyChanged();
}

QCoro::Task<bool> SocialProofScreenState::finishOnboarding()
{
    if (m_busy) co_return false;
    QPointer<SocialProofScreenState> self(this);
    QPointer<UserController> user = m_user;
    setBusy(true);
    bool done = false;
    if (user) {
        auto marking = user->updateOnboardingStatus();
        done = co_await marking;
    }
    // If the page was destroyed while writing, the result is returned without a toast or busy
    // change.
    if (!self) co_return done;
    if (!done) {
        setBusy(false);
        AppToast::error(AppTranslations::tr(QStringLiteral("common.error")),
                        AppTranslations::tr(QStringLiteral("onboarding.finish_failed")));
        co_return false;
    }
    // The gate switches once the profile says so; closing the pages before
    // would show the intro for a moment.
    for (int i = 0; i < 10 && user && !user->isOnboarded(); ++i) {
        NextSignal arrived(user.data(), &UserController::profileChanged, std::chrono::milliseconds(500));
        co_await arrived;
    }
    if (!self) co_return true;
    // onb::routeName("") is "/onb/", so every questionnaire page closes together.
    Navigator::instance()->closeNamedWithPrefix(onb::routeName(QString()));
    setBusy(false);
    co_return true;
}
