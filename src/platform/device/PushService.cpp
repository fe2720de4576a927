#include "device/PushService.h"

#include "facility/DataDir.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

QJsonObject readRecord()
{
    QFile f(PushService::recordPath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

} // namespace

QString PushService::recordPath() { return DataDir::file(QStringLiteral("push.json")); }

void PushService::login(const QString &externalId)
{
    QJsonObject record = readRecord();
    record.insert(QStringLiteral("externalId"), externalId);
    QSaveFile f(recordPath());
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(QJsonDocument(record).toJson(QJsonDocument::Indented));
    f.commit();
}

QString PushService::externalId() { return readRecord().value(QStringLiteral("externalId")).toString(); }
