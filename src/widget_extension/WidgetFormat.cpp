#include "WidgetFormat.h"

#include <QLocale>

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace WidgetFormat {

QString formatGroupedInteger(qint64 n)
{
    const QString text = QLocale(QLocale::English, QLocale::UnitedStates).toString(n);
    return text.isEmpty() ? QString::number(n) : text;
}

QString litersText(qint64 ml)
{
    // As printf's "%.1f" in the C locale: the binary value rounded half to
    // even, so 1250 ml reads "1.2". QString::number rounds such ties up.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, double(ml) / 1000.0,
                                            std::chars_format::fixed, 1);
    QString text = error == std::errc() ? QString::fromLatin1(buffer, end - buffer) : QStringLiteral("0");
    if (text.endsWith(QLatin1String(".0"))) text.chop(2);
    return text;
}

QString relativeTimeText(qint64 timeMs, bool isArabic, const QDateTime &now)
{
    if (timeMs < 1) return {};
    // The largest unit that fits, counted toward zero, as the platform's
    // formatter picks it; Arabic keeps the digits 0 to 9.
    const double seconds = (double(timeMs) - double(now.toMSecsSinceEpoch())) / 1000.0;
    const double size = std::fabs(seconds);
    struct Unit { double seconds; URelativeDateTimeUnit unit; };
    static constexpr Unit units[] = {
        {365.0 * 86400, UDAT_REL_UNIT_YEAR}, {30.0 * 86400, UDAT_REL_UNIT_MONTH}, {7.0 * 86400, UDAT_REL_UNIT_WEEK},
        {86400, UDAT_REL_UNIT_DAY},          {3600, UDAT_REL_UNIT_HOUR},         {60, UDAT_REL_UNIT_MINUTE},
        {1, UDAT_REL_UNIT_SECOND},
    };
    Unit chosen = units[std::size(units) - 1];
    for (const Unit &u : units) {
        if (size >= u.seconds) { chosen = u; break; }
    }
    const double count = std::trunc(seconds / chosen.seconds);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale(isArabic ? "ar@numbers=latn" : "en");
    // Arabic in its long wording: the short one reads 3 to 10 months ago as
    // "in 3 months" (خلال), and is no shorter for the other units.
    const UDateRelativeDateTimeFormatterStyle style = isArabic ? UDAT_STYLE_LONG : UDAT_STYLE_SHORT;
    icu::RelativeDateTimeFormatter formatter(locale, nullptr, style, UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status)) return {};
    icu::UnicodeString out;
    // -0 would read "0 sec. ago"; a moment this close reads as future-less zero.
    formatter.formatNumeric(count == 0 ? 0.0 : count, chosen.unit, out, status);
    if (U_FAILURE(status)) return {};
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

QDateTime nextDailyRefresh(const QDateTime &now, const QTimeZone &zone)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const QDateTime fallback = now.addSecs(3600);
    if (!zone.isValid()) return fallback;
    constexpr qint64 day = 86400000;
    const QDate first = now.toTimeZone(zone).date();
    for (int i = 0; i < 3; ++i) {
        // The wall time 00:05 of the day, in milliseconds as if it were UTC;
        // an instant t shows it where t + offset(t) equals it.
        const qint64 wall = QDateTime(first.addDays(i), QTime(0, 5), QTimeZone::utc()).toMSecsSinceEpoch();
        const qint64 from = wall - 2 * day, to = wall + 2 * day;
        struct Span { qint64 start; qint64 end; qint64 offsetMs; };
        std::vector<Span> spans;
        qint64 start = from;
        qint64 offset = qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(from, QTimeZone::utc()))) * 1000;
        if (zone.hasTransitions()) {
            const auto transitions = zone.transitions(QDateTime::fromMSecsSinceEpoch(from, QTimeZone::utc()),
                                                      QDateTime::fromMSecsSinceEpoch(to, QTimeZone::utc()));
            for (const QTimeZone::OffsetData &t : transitions) {
                const qint64 at = t.atUtc.toMSecsSinceEpoch();
                if (at <= start) { offset = qint64(t.offsetFromUtc) * 1000; continue; }
                spans.push_back({start, at, offset});
                start = at;
                offset = qint64(t.offsetFromUtc) * 1000;
            }
        }
        spans.push_back({start, to, offset});

        std::vector<qint64> found;
        for (const Span &s : spans) {
            const qint64 t = wall - s.offsetMs;
            if (t >= s.start && t < s.end) found.push_back(t);
        }
        if (found.empty()) {
            // Skipped: the transition whose jump passes over 00:05.
            for (size_t k = 1; k < spans.size(); ++k) {
                const qint64 at = spans[k].start;
                if (at + spans[k - 1].offsetMs <= wall && wall < at + spans[k].offsetMs) found.push_back(at);
            }
        }
        // A repeated 00:05 counts once, at its first occurrence.
        if (!found.empty()) {
            const qint64 t = *std::min_element(found.begin(), found.end());
            if (t > nowMs) return QDateTime::fromMSecsSinceEpoch(t, zone);
        }
    }
    return fallback;
}

QString todayKey(const QDateTime &now)
{
    return QLocale::c().toString(now.date(), QStringLiteral("yyyy-MM-dd"));
}

} // namespace WidgetFormat
