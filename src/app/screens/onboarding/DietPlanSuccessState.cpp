#include "screens/onboarding/DietPlanSuccessState.h"

#include "controllers/DietPlanController.h"
#include "facility/Registry.h"
#include "widgets/EditMacroBottomSheet.h"

#include <QPointer>

QCoro::Task<void> DietPlanSuccessState::edit(int target, QString label, QString shownValue, QColor color, QString icon)
{
    QPointer<DietPlanSuccessState> self(this);
    auto sheet = EditMacroBottomSheet::show(color, shownValue, icon, label);
    const std::optional<QString> typed = co_await sheet;
    if (!self || !typed) co_return;
    if (auto *plan = Registry::find<DietPlanController>()) {
        auto storing = plan->setTarget(DietPlanController::Target(target), *typed);
        co_await storing;
    }
}
