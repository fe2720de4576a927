/*
 * Keeps a local event log: each screen view is appended as one compact JSON line to
 * analytics.jsonl in the data folder, and events() reads the whole file back.
 */
#include "device/Analytics.h"

#include "facility/Clock.h"
#include "facility/DataDir.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

QString Analytics::logPath() { return DataDir::file(QStringLiteral("analytics.jsonl")); }

void Analytics::logScreenView(const QString &screenName)
{
    QFile f(logPath());
    // When the file cannot be opened, the event is dropped without any report.
    if (!f.open(QIODevice::Append)) return;
    const QJsonObject event{{QStringLiteral("event"), QStringLiteral("screen_view")},
                            {QStringLiteral("screen_name"), screenName},
                            {QStringLiteral("time"), Clock::nowMs()}};
    f.write(QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n');
}

QList<QVariantMap> Analytics::events()
{
    QList<QVariantMap> out;
    QFile f(logPath());
    if (!f.open(QIODevice::ReadOnly)) return out;
    while (!f.atEnd()) {
        const QJsonDocument line = QJsonDocument::fromJson(f.readLine());
        // Lines that do not parse to a JSON object, such as a half-written last line, are skipped.
        if (line.isObject()) out << line.object().toVariantMap();
    }
    return out;
}
