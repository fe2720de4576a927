/*
 * Drives guide screens for screenshots: the welcome sheets open through the given GuideController
 * and are skipped when it is null, and the tour is started, then advanced on every GuideTourState
 * found in the Quick windows.
 */
#include "GuidePreview.h"

#include "controllers/GuideController.h"
#include "screens/guide/GuideTour.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

void GuidePreview::showWelcome(GuideController *guide) const
{
    if (guide) guide->showGuideWelcome();
}

void GuidePreview::showNalvo2(GuideController *guide) const
{
    if (guide) guide->showNalvo2Welcome();
}

void GuidePreview::startTourAt(int step) const
{
    startGuideTour();
    // The layer is built on the next turn of the loop.
    QTimer::singleShot(0, qApp, [step] {
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            auto *quick = qobject_cast<QQuickWindow *>(w);
            if (!quick) continue;
            // Each tour found gets `step` calls of next(), so a step of 0 or less leaves it at its
            // start.
            for (GuideTourState *tour : quick->contentItem()->findChildren<GuideTourState *>())
                for (int i = 0; i < step; ++i) tour->next();
        }
    });
}
