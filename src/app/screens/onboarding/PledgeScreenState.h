#pragma once

#include "screens/onboarding/OnbPageState.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

// The pledge circle: one tap acts; 1.2 s later the confirmation takes the
// page's place.
class PledgeScreenState : public OnbPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pledging READ pledging NOTIFY pledgingChanged)
public:
    static constexpr int kPledgeMs = 1200;
    using OnbPageState::OnbPageState;
    bool pledging() const { return m_pledging; }
    Q_INVOKABLE void confirmPledge() { pledge(); }
    QCoro::Task<void> pledge();

signals:
    void pledgingChanged();

private:
    bool m_pledging = false;
};
