/*
 * Keeps the push record, a JSON object in push.json holding appId, externalId and permission. Each
 * change reads the whole record, sets one key and rewrites the file through QSaveFile, so keys set
 * by other calls survive. requestPermission asks the installed prompt only while no answer is
 * recorded, and stores that answer.
 */
#include "device/PushService.h"

#include "facility/DataDir.h"

#include "facility/Clock.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

QJsonObject readRecord()
{
    QFile f(PushService::recordPath());
    // A missing or unreadable file, like text that is not a JSON object, reads as an empty record.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

void writeRecord(const QJsonObject &record)
{
    QSaveFile f(PushService::recordPath());
    // When the file cannot be opened the change is dropped. Otherwise commit replaces the old file
    // only once the new one is complete.
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write(QJsonDocument(record).toJson(QJsonDocument::Indented));
    f.commit();
}

void writeField(const QString &key, const QString &value)
{
    QJsonObject record = readRecord();
    record.insert(key, value);
    writeRecord(record);
}

PushService::Prompt &prompt()
{
    // Made on first use, and empty until setPrompt installs one.
    static PushService::Prompt p;
    return p;
}

const QString kPermission = QStringLiteral("permission");

} // namespace

QString PushService::recordPath() { return DataDir::file(QStringLiteral("push.json")); }

void PushService::initialize(const QString &appId) { writeField(QStringLiteral("appId"), appId); }

void PushService::login(const QString &externalId) { writeField(QStringLiteral("externalId"), externalId); }

void PushService::logout()
{
    QJsonObject record = readRecord();
    // With no external id there is nothing to remove, and the file is left as it is.
    if (record.isEmpty() || !record.contains(QStringLiteral("externalId"))) return;
    record.remove(QStringLiteral("externalId"));
    writeRecord(record);
}

QString PushService::appId() { return readRecord().value(QStringLiteral("appId")).toString(); }
QString PushService::externalId() { return readRecord().value(QStringLiteral("externalId")).toString(); }

PushService::Permission PushService::permission()
{
    const QString value = readRecord().value(kPermission).toString();
    if (value == QLatin1String("granted")) return Permission::Granted;
    if (value == QLatin1String("denied")) return Permission::Denied;
    // Any other value, including a missing key, is NotDetermined, so the prompt will be asked.
    return Permission::NotDetermined;
}

void PushService::setPrompt(Prompt p) { prompt() = std::move(p); }

QCoro::Task<bool> PushService::requestPermission(bool fallbackToSettings)
{
    switch (permission()) {
    case Permission::Granted:
        co_return true;
    case Permission::NotDetermined: {
        // Without a prompt the answer is false and nothing is recorded, so a prompt installed
        // later can still ask.
        if (!prompt()) co_return false;
        const Prompt ask = prompt(); // a copy: the prompt may be replaced while it waits
        auto asking = ask();
        const bool allowed = co_await asking;
        // Recorded before returning, so later calls take the Granted or Denied path without
        // prompting.
        writeField(kPermission, allowed ? QStringLiteral("granted") : QStringLiteral("denied"));
        co_return allowed;
    }
    case Permission::Denied:
        // Denied goes on to the settings step below.
        break;
    }
    if (fallbackToSettings) {
        const QString dir = DataDir::file(QStringLiteral("outbox"));
        // The file is named by the UTC time to the millisecond, so repeated requests leave
        // separate files in outbox.
        const QString name = QStringLiteral("%1-open-settings.txt")
                                 .arg(Clock::now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")));
        QSaveFile f(QDir(dir).filePath(name));
        // mkpath makes outbox on first use. If it or the file cannot be opened, nothing is written
        // and the answer is still false.
        if (QDir().mkpath(dir) && f.open(QIODevice::WriteOnly)) {
            f.write("open settings: notifications\n");
            f.commit();
        }
    }
    co_return false;
}
