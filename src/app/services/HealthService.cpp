#include "services/HealthService.h"
#include "utils/Console.h"

#include <QDebug>

QCoro::Task<void> HealthService::init()
{
    qInfo() << "Configuring Health service...";
    m_configured = true;
    qInfo() << "Health service configured successfully";
    co_return;
}

QCoro::Task<void> HealthService::updateHealthData()
{
    print("Health data update skipped - service not available or not authorized");
    co_return;
}

QCoro::Task<int> HealthService::getStepsForDate(const QDate &) { co_return 0; }
