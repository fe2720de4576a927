#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

// Stand-in for analytics: each event is appended as one JSON line to
// analytics.jsonl in the data folder, and goes nowhere else.
class Analytics {
public:
    // {"event": "screen_view", "screen_name": name, "time": ms since the epoch}
    static void logScreenView(const QString &screenName);
    static QString logPath();
    // Every event logged so far, oldest first.
    static QList<QVariantMap> events();
};
