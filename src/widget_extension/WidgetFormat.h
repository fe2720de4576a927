#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// Texts and dates shared by the widgets. Every figure uses the digits 0 to 9,
// whatever the widget's language.
namespace WidgetFormat {

// 1320 -> "1,320", in the en_US style whatever the language.
QString formatGroupedInteger(qint64 n);

// Millilitres as litres with one decimal, a trailing ".0" removed: 2500 -> "2.5", 2000 -> "2".
QString litersText(qint64 ml);

// A short relative phrase ("5 min. ago") for a moment in milliseconds since
// the epoch, in Arabic or English; empty for a time below 1.
QString relativeTimeText(qint64 timeMs, bool isArabic, const QDateTime &now);

// The next 00:05 strictly after now in the zone; when the clock skips over
// 00:05 that day, the first moment after the gap; when it occurs twice, the
// first of them. now + 1 hour when the zone cannot tell.
QDateTime nextDailyRefresh(const QDateTime &now, const QTimeZone &zone);

// The local day of now as "yyyy-MM-dd".
QString todayKey(const QDateTime &now);

} // namespace WidgetFormat
