#pragma once

#include <QString>
#include <QtGlobal>

// Stand-in for crash reporting: every reported error is appended to
// crash.log in the data folder; the app keeps running.
class CrashReporter {
public:
    // A line labelled "fatal", or "error" when not fatal.
    static void recordError(const QString &error, const QString &stack = {}, bool fatal = true);
    // A message of the view engine, labelled by its own level: a warning is a
    // "warning"; only a fatal message is "fatal".
    static void recordViewError(const QString &error, QtMsgType level);
    static QString logPath();

private:
    static void append(const char *label, const QString &error, const QString &stack);
};
