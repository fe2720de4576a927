// The health service's construction and the profile that owns the steps
// archive. Access, steps, refresh and backfill live in services/health/.

#include "services/HealthService.h"

#include "facility/DataDir.h"
#include "health/FileHealthSource.h"

#include <QPointer>

HealthService::HealthService(QObject *parent)
    : HealthService(std::make_shared<FileHealthSource>(DataDir::file(QStringLiteral("health.json"))), parent)
{
}

HealthService::HealthService(std::shared_ptr<health::HealthSource> source, QObject *parent)
    : QObject(parent), m_source(std::move(source))
{
    QPointer<HealthService> self(this);
    m_source->onChange([self] {
        if (self) self->_onStoreChanged();
    });
}

HealthService::~HealthService() = default;

// The archive belongs to the profile the user controller holds, if any.
QString HealthService::userId() const { return m_userId; }

void HealthService::setUserId(const QString &uid) { m_userId = uid; }
