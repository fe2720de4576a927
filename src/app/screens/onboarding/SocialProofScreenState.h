#pragma once

#include "controllers/UserController.h"
#include "screens/onboarding/OnbPageState.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The last page: its button marks the profile onboarded and leaves the
// questionnaire; the gate below then shows the main navigation.
class SocialProofScreenState : public OnbPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user MEMBER m_user REQUIRED)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    using OnbPageState::OnbPageState;

    bool busy() const { return m_busy; }

    // A failed write keeps the page (a red toast; the button tries again):
    // entering the app would replay the questionnaire at the next start.
    Q_INVOKABLE void finish() { finishOnboarding(); }
    QCoro::Task<bool> finishOnboarding();

signals:
    void busyChanged();

private:
    QPointer<UserController> m_user;
    void setBusy(bool busy);
    bool m_busy = false;
};
