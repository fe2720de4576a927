#include "services/HealthService.h"

#include <QDebug>

QCoro::Task<void> HealthService::init()
{
    qInfo() << "Configuring Health service...";
    m_configured = true;
    qInfo() << "Health service configured successfully";
    co_return;
}
