// Figures, litres, relative times and the daily reload date of the widgets.

#include "WidgetFormat.h"

#include <QLocale>
#include <QTest>

#include <clocale>
#include <cstdio>

using namespace WidgetFormat;

// Checks the formatting helpers the widgets draw with: grouped integers, litres with one decimal,
// short relative times, the next daily reload instant and the day key. initTestCase sets an Arabic
// default QLocale for the whole run, so every expectation written with Western digits and a comma
// or dot also shows that the helpers ignore that default. Litres are checked against printf as the
// reference, and against fixed texts for the rounding cases. The reload cases pin the behaviour at
// and around 00:05 local time, including a zone where 00:05 is skipped and one where it occurs
// twice.
class TestWidgetFormat : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // This is set once before every test, so a helper that followed QLocale's default would
        // print other digits or separators and fail the comparisons below.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        // printf, the reference below, follows the C library's locale.
        std::setlocale(LC_NUMERIC, "C");
    }

    void groupedInteger_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("grouped") << qint64(1320) << "1,320";
        QTest::newRow("short") << qint64(780) << "780";
        // Seven digits need two group separators; with the Arabic default set above, commas and
        // Western digits are only right if formatGroupedInteger uses a fixed locale.
        QTest::newRow("millions under an Arabic default locale") << qint64(1234567) << "1,234,567";
        QTest::newRow("zero") << qint64(0) << "0";
    }
    void groupedInteger()
    {
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(formatGroupedInteger(n), text);
    }

    // One decimal exactly as printf("%.1f") gives it: the binary value,
    // its ties rounded to even; a trailing ".0" dropped.
    void liters_data()
    {
        QTest::addColumn<qint64>("ml");
        QTest::newRow("0") << qint64(0);
        QTest::newRow("1500") << qint64(1500);
        QTest::newRow("2000") << qint64(2000);
        QTest::newRow("2600") << qint64(2600);
        QTest::newRow("3000") << qint64(3000);
        // 1.25 is exact in binary, so printf's tie goes to the even digit and gives "1.2".
        QTest::newRow("1250, an exact tie") << qint64(1250);
        // 1.35 is stored slightly above itself, so it rounds up to "1.4"; 1050 likewise gives
        // "1.1", and 2950 gives "3.0", trimmed to "3".
        QTest::newRow("1350") << qint64(1350);
        QTest::newRow("1050") << qint64(1050);
        QTest::newRow("2950") << qint64(2950);
        QTest::newRow("250") << qint64(250);
        // 0.75 is an exact tie and rounds to the even digit, giving "0.8".
        QTest::newRow("750") << qint64(750);
        // 9.95 is stored slightly below itself, so the result is "9.9", not "10".
        QTest::newRow("9950") << qint64(9950);
        // A negative tie keeps its sign and gives "-1.2".
        QTest::newRow("-1250") << qint64(-1250);
        // These values sit just either side of the 1250 tie and give "1.2" and "1.3".
        QTest::newRow("1249") << qint64(1249);
        QTest::newRow("1251") << qint64(1251);
    }
    void liters()
    {
        QFETCH(qint64, ml);
        char buffer[64];
        // The expected text is ml / 1000 as a double through "%.1f"; for example, 2600 gives
        // "2.6".
        std::snprintf(buffer, sizeof buffer, "%.1f", double(ml) / 1000.0);
        QString printed = QString::fromLatin1(buffer);
        // Whole litres lose ".0": 2000 prints "2.0" and is expected as "2".
        if (printed.endsWith(QLatin1String(".0"))) printed.chop(2);
        QCOMPARE(litersText(ml), printed);
    }

    void litersKnownTexts_data()
    {
        QTest::addColumn<qint64>("ml");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << "0";
        // These rows pin the texts themselves, apart from any C library: the tie 1250 gives "1.2"
        // and 1350 gives "1.4".
        QTest::newRow("1250") << qint64(1250) << "1.2";
        QTest::newRow("1350") << qint64(1350) << "1.4";
        QTest::newRow("1050") << qint64(1050) << "1.1";
        QTest::newRow("2950") << qint64(2950) << "3";
        QTest::newRow("250") << qint64(250) << "0.2";
        QTest::newRow("1500") << qint64(1500) << "1.5";
        QTest::newRow("2000") << qint64(2000) << "2";
        QTest::newRow("2600") << qint64(2600) << "2.6";
        QTest::newRow("3000") << qint64(3000) << "3";
    }
    void litersKnownTexts()
    {
        QFETCH(qint64, ml);
        QFETCH(QString, text);
        QCOMPARE(litersText(ml), text);
    }

    void relativeTime_data()
    {
        QTest::addColumn<qint64>("offsetMs");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("expected"); // exact English; for Arabic a figure it must hold
        // English text must match exactly; here the target is 300000 ms before now.
        QTest::newRow("minutes ago") << qint64(-5 * 60000) << false << "5 min. ago";
        // Two hours and one second ahead reads as "in 2 hr.".
        QTest::newRow("hours ahead") << qint64(2 * 3600000 + 1000) << false << "in 2 hr.";
        // The LL suffix makes the day products 64-bit: nine 31-day months below is 279 × 86400000
        // = 24105600000 ms, which is beyond a 32-bit int.
        QTest::newRow("days ago") << qint64(-3 * 86400000LL) << false << "3 days ago";
        // For Arabic only the figure is pinned; the loop in relativeTime also rejects any
        // Arabic-Indic digit.
        QTest::newRow("Arabic keeps the digits 0 to 9") << qint64(-5 * 60000) << true << "5";
        // Past, not "in 9 months" (خلال), which the short Arabic wording gives from 3 to 10.
        QTest::newRow("Arabic months ago") << qint64(-9 * 31 * 86400000LL) << true << "قبل 9";
    }
    void relativeTime()
    {
        QFETCH(qint64, offsetMs);
        QFETCH(bool, arabic);
        QFETCH(QString, expected);
        // A fixed now keeps the result independent of the real clock; the target is now plus the
        // row's offset.
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000);
        const QString text = relativeTimeText(now.toMSecsSinceEpoch() + offsetMs, arabic, now);
        if (!arabic) {
            QCOMPARE(text, expected);
            return;
        }
        // A containment check, since only the figure (and, for the months row, the past wording)
        // is fixed.
        QVERIFY2(text.contains(expected), qPrintable(text));
        // U+0660 to U+0669 are the Arabic-Indic digits; any one of them anywhere in the text fails
        // the row, and the text is printed.
        for (QChar c : text) QVERIFY2(c.unicode() < 0x0660 || c.unicode() > 0x0669, qPrintable(text));
    }

    void relativeTimeNeedsATime()
    {
        const QDateTime now = QDateTime::currentDateTime();
        // A timestamp of 0 or below means no time, and the result is an empty string in both
        // languages.
        QCOMPARE(relativeTimeText(0, false, now), QString());
        QCOMPARE(relativeTimeText(-5, true, now), QString());
    }

    void dailyRefresh_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");      // local time in the zone
        QTest::addColumn<QDateTime>("expected"); // an instant
        const QTimeZone berlin("Europe/Berlin"), beirut("Asia/Beirut"), havana("America/Havana");
        // The reload is at 00:05 local time and strictly after now, so 23:59 gives 00:05 of the
        // next day.
        QTest::newRow("23:59 -> 00:05 of the next day")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2026, 12, 14), QTime(23, 59), berlin)
            << QDateTime(QDate(2026, 12, 15), QTime(0, 5), berlin);
        QTest::newRow("00:04 -> 00:05 of the same day")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2026, 12, 15), QTime(0, 4), berlin)
            << QDateTime(QDate(2026, 12, 15), QTime(0, 5), berlin);
        // At exactly 00:05 the reload is not now but one day later.
        QTest::newRow("exactly 00:05:00 -> the next day")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2026, 12, 15), QTime(0, 5), berlin)
            << QDateTime(QDate(2026, 12, 16), QTime(0, 5), berlin);
        // Beirut springs from 00:00 to 01:00 on 29 March 2026: the first moment after the gap.
        QTest::newRow("the clock skips 00:05")
            << QByteArray("Asia/Beirut") << QDateTime(QDate(2026, 3, 28), QTime(23, 59), beirut)
            << QDateTime(QDate(2026, 3, 28), QTime(22, 0), QTimeZone::utc());
        // Havana falls back from 01:00 to 00:00 on 1 November 2026: the first 00:05 (UTC-4).
        QTest::newRow("00:05 twice -> the first")
            << QByteArray("America/Havana") << QDateTime(QDate(2026, 10, 31), QTime(23, 59), havana)
            << QDateTime(QDate(2026, 11, 1), QTime(4, 5), QTimeZone::utc());
    }
    void dailyRefresh()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        // expected is an instant: for Beirut, 22:00 UTC is the moment the clock jumps over its
        // missing hour, so the skipped 00:05 becomes the first valid moment after the gap.
        QFETCH(QDateTime, expected);
        const QTimeZone tz(zone);
        QVERIFY(tz.isValid());
        // The comparison uses epoch milliseconds, so only the instant counts and not the zone each
        // QDateTime carries; Havana expects 04:05 UTC, which is the 00:05 at UTC-4 before the
        // clock falls back.
        QCOMPARE(nextDailyRefresh(now, tz).toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    }

    void dailyRefreshWithoutAZone()
    {
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'800'000'000'000);
        // An invalid QTimeZone gives no local midnight to aim at, so the fallback is now plus 3600
        // s.
        QCOMPARE(nextDailyRefresh(now, QTimeZone()), now.addSecs(3600));
    }

    void todayKeyUsesWesternDigits()
    {
        const QTimeZone riyadh("Asia/Riyadh");
        // The last millisecond of a Riyadh day still keys to that day, written as year-month-day
        // with Western digits under the Arabic default locale.
        QCOMPARE(todayKey(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59, 999), riyadh)), QStringLiteral("2026-12-14"));
    }
};

QTEST_GUILESS_MAIN(TestWidgetFormat)
#include "test_widget_format.moc"
