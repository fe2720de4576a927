#include "controllers/GuideController.h"

#include "utils/Session.h"

namespace {
const QString kPanelCoachedPrefix = QStringLiteral("guide_panel_coached_");
}

QCoro::Task<bool> GuideController::shouldShowWelcome() { co_return false; }

std::optional<bool> GuideController::shouldShowV2Welcome() const { return false; }

QCoro::Task<void> GuideController::showGuideWelcome() { co_return; }

QCoro::Task<void> GuideController::showNalvo2Welcome() { co_return; }

bool GuideController::shouldCoachPanel() const
{
    const QString uid = Session::currentUid();
    return !uid.isEmpty() && m_store && m_store->value(kPanelCoachedPrefix + uid).toBool() != true;
}

void GuideController::markPanelCoached()
{
    const QString uid = Session::currentUid();
    if (!uid.isEmpty() && m_store) m_store->setValue(kPanelCoachedPrefix + uid, true);
}
