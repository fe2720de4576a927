#include "utils/DayKey.h"

QString dayKey(const QDate &date)
{
    // Asked for hundreds of days at a time (streak, strip), so written by hand.
    if (!date.isValid()) return {};
    int y, m, d;
    date.getDate(&y, &m, &d);
    if (y < 0 || y > 9999) return date.toString(QStringLiteral("yyyy-MM-dd"));
    const char16_t text[10] = {char16_t(u'0' + y / 1000), char16_t(u'0' + y / 100 % 10), char16_t(u'0' + y / 10 % 10),
                               char16_t(u'0' + y % 10),   u'-',
                               char16_t(u'0' + m / 10),   char16_t(u'0' + m % 10), u'-',
                               char16_t(u'0' + d / 10),   char16_t(u'0' + d % 10)};
    return QString(reinterpret_cast<const QChar *>(text), 10);
}

QDate dayOfKey(const QString &key) { return QDate::fromString(key, QStringLiteral("yyyy-MM-dd")); }
