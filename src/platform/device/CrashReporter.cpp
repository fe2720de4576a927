#include "device/CrashReporter.h"

#include "facility/Clock.h"
#include "facility/DataDir.h"

#include <QFile>
#include <QTextStream>

QString CrashReporter::logPath() { return DataDir::file(QStringLiteral("crash.log")); }

void CrashReporter::recordError(const QString &error, const QString &stack, bool fatal)
{
    QFile f(logPath());
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream out(&f);
    out << Clock::now().toString(Qt::ISODateWithMs) << (fatal ? " fatal: " : " error: ") << error << '\n';
    if (!stack.isEmpty()) out << stack << '\n';
}
