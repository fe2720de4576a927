#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

// Onboarding step analytics: builds the event and sends nothing anywhere.
class AnalyticsService {
public:
    QVariantMap logOnboardingStep(const QString &step, const QVariant &value)
    {
        return {{QStringLiteral("step"), step}, {QStringLiteral("value"), value}};
    }
};
