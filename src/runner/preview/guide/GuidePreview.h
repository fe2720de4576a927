#pragma once

#include "controllers/GuideController.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Screenshot mode: opens the welcome sheets and the tour at a chosen step.
class GuidePreview : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE void showWelcome(GuideController *guide) const;
    Q_INVOKABLE void showNalvo2(GuideController *guide) const;
    // Starts the tour and moves on to `step` (0-based).
    Q_INVOKABLE void startTourAt(int step) const;
};
