// Writes a food log scenario: generate_log DAYS OUT.json [LAST-DAY]
// (the last day defaults to today, so the app started later without a
// scenario shows the log's last day as today).
#include "LogGenerator.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DAYS OUT.json [YYYY-MM-DD]\n", argv[0]);
        return 2;
    }
    const QDate last = argc > 3 ? QDate::fromString(QString::fromLatin1(argv[3]), Qt::ISODate) : QDate::currentDate();
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!last.isValid() || !out.open(QIODevice::WriteOnly)) return 1;
    out.write(QJsonDocument(benchlog::scenario(std::atoi(argv[1]), last)).toJson(QJsonDocument::Compact));
    return 0;
}
