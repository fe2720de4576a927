#pragma once

#include "controllers/DietPlanController.h"
#include "screens/onboarding/OnbPageState.h"

#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The reveal's metrics open the keypad; a confirmed value replaces that
// target and is stored (DietPlanController::setTarget).
class DietPlanSuccessState : public OnbPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DietPlanController *plan MEMBER m_plan REQUIRED)
public:
    using OnbPageState::OnbPageState;

    Q_INVOKABLE void editMetric(int target, const QString &label, const QString &shownValue, const QColor &color,
                                const QString &icon)
    {
        edit(target, label, shownValue, color, icon);
    }
    QCoro::Task<void> edit(int target, QString label, QString shownValue, QColor color, QString icon);

private:
    QPointer<DietPlanController> m_plan;
};
