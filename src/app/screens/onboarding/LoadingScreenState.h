#pragma once

#include "controllers/DietPlanController.h"
#include "screens/onboarding/OnbPageState.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The waiting page: the targets are computed while at least three seconds
// pass; then the reveal takes its place, or the error stays with Retry.
class LoadingScreenState : public OnbPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DietPlanController *plan MEMBER m_plan REQUIRED)
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)
public:
    static constexpr int kWaitMs = 3000;

    using OnbPageState::OnbPageState;

    bool failed() const { return m_failed; }

    // After the page's first frame; Retry runs it again.
    Q_INVOKABLE void start();

signals:
    void failedChanged();

private:
    QPointer<DietPlanController> m_plan;
    QCoro::Task<void> run();
    bool m_failed = false;
    bool m_running = false;
};
