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

void writeField(const QString &key, const QString &value)
{
    QJsonObject record = readRecord();
    record.insert(key, value);
    QSaveFile f(PushService::recordPath());
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(QJsonDocument(record).toJson(QJsonDocument::Indented));
    f.commit();
}

} // namespace

QString PushService::recordPath() { return DataDir::file(QStringLiteral("push.json")); }

void PushService::initialize(const QString &appId) { writeField(QStringLiteral("appId"), appId); }

void PushService::login(const QString &externalId) { writeField(QStringLiteral("externalId"), externalId); }

QString PushService::appId() { return readRecord().value(QStringLiteral("appId")).toString(); }
QString PushService::externalId() { return readRecord().value(QStringLiteral("externalId")).toString(); }
