/*
 * Opens the keypad for one reveal metric and stores a confirmed value as that target.
 */
#include "screens/onboarding/DietPlanSuccessState.h"

#include "widgets/EditMacroBottomSheet.h"

#include <QPointer>

QCoro::Task<void> DietPlanSuccessState::edit(int target, QString label, QString shownValue, QColor color, QString icon)
{
    QPointer<DietPlanSuccessState> self(this);
    auto sheet = EditMacroBottomSheet::show(color, shownValue, icon, label);
    const std::optional<QString> typed = co_await sheet;
    // A dismissed sheet or a destroyed state stores nothing.
    if (!self || !typed) co_return;
    if (DietPlanController *plan = m_plan) {
        auto storing = plan->setTarget(DietPlanController::Target(target), *typed);
        co_await storing;
    }
}
