#pragma once

#include <QString>

// Stand-in for crash reporting: every reported error is appended to
// crash.log in the data folder; the app keeps running.
class CrashReporter {
public:
    static void recordError(const QString &error, const QString &stack = {}, bool fatal = true);
    static void recordViewError(const QString &error) { recordError(error, {}, true); }
    static QString logPath();
};
