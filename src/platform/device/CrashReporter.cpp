/*
 * Each reported error becomes one timestamped, labelled line in crash.log in the data folder,
 * followed by the stack when one is given. Both public calls only choose the label and hand over
 * to append().
 */
#include "device/CrashReporter.h"

#include "facility/Clock.h"
#include "facility/DataDir.h"

#include <QFile>
#include <QTextStream>

QString CrashReporter::logPath() { return DataDir::file(QStringLiteral("crash.log")); }

void CrashReporter::recordError(const QString &error, const QString &stack, bool fatal)
{
    append(fatal ? "fatal" : "error", error, stack);
}

void CrashReporter::recordViewError(const QString &error, QtMsgType level)
{
    // Used when the level is none of the five handled below.
    const char *label = "warning";
    switch (level) {
    case QtDebugMsg: label = "debug"; break;
    case QtInfoMsg: label = "info"; break;
    case QtWarningMsg: label = "warning"; break;
    case QtCriticalMsg: label = "error"; break;
    case QtFatalMsg: label = "fatal"; break;
    }
    append(label, error, {});
}

void CrashReporter::append(const char *label, const QString &error, const QString &stack)
{
    QFile f(logPath());
    // When the log cannot be opened, the entry is dropped without any report.
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream out(&f);
    // A line reads as time with milliseconds, a space, the label, a colon, then the message.
    out << Clock::now().toString(Qt::ISODateWithMs) << ' ' << label << ": " << error << '\n';
    if (!stack.isEmpty()) out << stack << '\n';
}
