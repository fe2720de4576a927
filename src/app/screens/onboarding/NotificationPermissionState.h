#pragma once

#include "screens/onboarding/OnbPageState.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

// Asks for the push permission (with the way to the settings once refused)
// and moves on to the completion page whatever the answer.
class NotificationPermissionState : public OnbPageState {
    Q_OBJECT
    QML_ELEMENT
public:
    using OnbPageState::OnbPageState;
    Q_INVOKABLE void requestPermission() { requestAndNavigate(); }
    QCoro::Task<void> requestAndNavigate();
};
