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

QDate dayOfKey(const QString &key)
{
    // Read for every meal of a period on each chart rebuild: the usual
    // "dddd-dd-dd" is read by hand, anything else by Qt's (slow) parser.
    const auto digit = [&key](int i) { return key.at(i) >= u'0' && key.at(i) <= u'9' ? key.at(i).unicode() - u'0' : -1; };
    if (key.size() == 10 && key.at(4) == u'-' && key.at(7) == u'-') {
        int parts[3] = {0, 0, 0};
        bool plain = true;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            const int v = digit(i);
            plain = plain && v >= 0;
            int &part = parts[i < 4 ? 0 : i < 7 ? 1 : 2];
            part = part * 10 + v;
        }
        if (plain && parts[0] > 0) return QDate(parts[0], parts[1], parts[2]);
    }
    return QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
}
