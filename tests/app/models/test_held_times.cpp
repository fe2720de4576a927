// Meal and water times decoded from stored documents: however they are held,
// every reading of them (local date and time, offset, day key, order, the
// texts screens show) and the document written back match the time taken in
// the clock's zone. The system zone is New York, so DST changes are covered.

#include "cloud/Timestamp.h"
#include "cloud/Value.h"
#include "cloud/ValueCodec.h"
#include "facility/Clock.h"
#include "models/HealthRecords.h"
#include "models/MealModel.h"
#include "screens/meals/MealDetailsScreenState.h"
#include "screens/timeline/TimelineScreenState.h"
#include "utils/DayKey.h"

#include <QtTest>

#include <ctime>

namespace {

// A meal document as stored, with every field the model's round trip must reproduce; only the
// timestamp varies, given in milliseconds since the epoch.
QVariantMap mealDoc(qint64 ms)
{
    return {{QStringLiteral("userId"), QStringLiteral("u1")},
            {QStringLiteral("date"), QStringLiteral("2026-03-08")},
            {QStringLiteral("name"), QStringLiteral("Rice")},
            {QStringLiteral("calories"), qint64(300)},
            {QStringLiteral("protein"), 7.5},
            {QStringLiteral("carbs"), qint64(60)},
            {QStringLiteral("fat"), qint64(2)},
            {QStringLiteral("mealType"), QStringLiteral("lunch")},
            {QStringLiteral("source"), QStringLiteral("manual")},
            {QStringLiteral("emoji"), QStringLiteral("🍚")},
            {QStringLiteral("prompt"), QString()},
            {QStringLiteral("quantity"), 1.0},
            {QStringLiteral("health_score"), qint64(6)},
            {QStringLiteral("status"), QStringLiteral("completed")},
            {QStringLiteral("imageUrl"), cloud::nullValue()},
            {QStringLiteral("notes"), QStringLiteral("at the desk")},
            {QStringLiteral("error_message"), cloud::nullValue()},
            {QStringLiteral("reanalyzed"), false},
            {QStringLiteral("portion"), cloud::nullValue()},
            {QStringLiteral("components"), QVariantList()},
            {QStringLiteral("reactions"), QVariantMap()},
            {QStringLiteral("timestamp"), QVariant::fromValue(cloud::Timestamp::fromMillis(ms))}};
}

// The water entry's stored document, built the same way with its own fields.
QVariantMap waterDoc(qint64 ms)
{
    return {{QStringLiteral("userId"), QStringLiteral("u1")},
            {QStringLiteral("date"), QStringLiteral("2026-03-08")},
            {QStringLiteral("amount"), qint64(250)},
            {QStringLiteral("timestamp"), QVariant::fromValue(cloud::Timestamp::fromMillis(ms))}};
}

} // namespace

class TestHeldTimes : public QObject {
    Q_OBJECT
private slots:
    // Resets the clock so a zone set by one row does not carry into the next.
    void cleanup() { Clock::reset(); }
    void readsMatchTheClockZone_data();
    void readsMatchTheClockZone();
};

void TestHeldTimes::readsMatchTheClockZone_data()
{
    QTest::addColumn<QString>("utc");     // the stored instant
    QTest::addColumn<QByteArray>("zone"); // the clock's zone; empty: the system's
    QTest::addColumn<bool>("compact");    // held without a zone of its own

    // Each row gives a name, the UTC instant, a clock zone and the compact flag. An empty zone
    // keeps the system zone, New York, and those rows expect the time held as local time. For
    // example, 05:00Z in January is local midnight at UTC-5. On 2026-03-08, 06:59:59.999Z is
    // 01:59:59.999 EST and 07:00Z is 03:00 EDT. On 2026-11-01, both 05:30Z and 06:30Z read 01:30,
    // first EDT, then EST.
    const struct {
        const char *name, *utc, *zone;
        bool compact;
    } rows[] = {
        {"before local midnight", "2026-01-15T04:59:59.999Z", "", true},
        {"local midnight", "2026-01-15T05:00:00.000Z", "", true},
        {"UTC midnight, local evening", "2026-01-15T00:00:00.000Z", "", true},
        {"last instant before spring forward", "2026-03-08T06:59:59.999Z", "", true},
        {"spring forward", "2026-03-08T07:00:00.000Z", "", true},
        {"first of the repeated hour", "2026-11-01T05:30:00.000Z", "", true},
        {"second of the repeated hour", "2026-11-01T06:30:00.000Z", "", true},
        {"after fall back", "2026-11-01T07:00:00.000Z", "", true},
        {"leap day", "2028-02-29T23:59:59.000Z", "", true},
        {"far past", "1901-06-01T12:00:00.000Z", "", true},
        {"far future", "2120-07-04T03:00:00.000Z", "", true},
        {"clock in Kolkata", "2026-01-15T18:29:59.000Z", "Asia/Kolkata", false},
        {"clock in Kolkata after midnight", "2026-01-15T18:30:00.000Z", "Asia/Kolkata", false},
        {"clock at +14", "2026-03-08T10:00:00.000Z", "UTC+14:00", false},
        // Same offsets as the system's today, but another zone's rules.
        {"clock in Toronto", "2026-11-01T06:30:00.000Z", "America/Toronto", false},
        {"clock in UTC", "2026-11-01T06:30:00.000Z", "UTC", false},
    };
    for (const auto &r : rows)
        QTest::newRow(r.name) << QString::fromLatin1(r.utc) << QByteArray(r.zone) << r.compact;
}

void TestHeldTimes::readsMatchTheClockZone()
{
    QFETCH(QString, utc);
    QFETCH(QByteArray, zone);
    QFETCH(bool, compact);
    // Only rows naming a zone replace the clock's zone.
    if (!zone.isEmpty()) Clock::setZone(QTimeZone(zone));
    const qint64 ms = QDateTime::fromString(utc, Qt::ISODateWithMs).toMSecsSinceEpoch();
    // The reference reading in the clock's zone; for example, Kolkata at +05:30 turns 18:30Z on
    // 2026-01-15 into midnight on 2026-01-16.
    const QDateTime expected = QDateTime::fromMSecsSinceEpoch(ms, Clock::zone());
    // A zone id that QTimeZone does not know would make this invalid and void every comparison
    // below.
    QVERIFY(expected.isValid());

    const QVariantMap meal = mealDoc(ms), water = waterDoc(ms);
    const MealModel m = MealModel::fromFirestore(QStringLiteral("m1"), meal);
    const WaterModel w = WaterModel::fromFirestore(QStringLiteral("w1"), water);
    const QLocale english(QLocale::English);
    for (const QDateTime &held : {m.timestamp, w.timestamp}) {
        // Compact rows must be held as system local time; every other row must carry its own zone
        // or offset.
        QCOMPARE(held.timeSpec() == Qt::LocalTime, compact);
        QCOMPARE(held.toMSecsSinceEpoch(), ms);
        QCOMPARE(held.date(), expected.date());
        QCOMPARE(held.time(), expected.time());
        QCOMPARE(held.offsetFromUtc(), expected.offsetFromUtc());
        // QDateTime equality compares instants only, so the date, time and offset checks above are
        // what catch a right instant read at the wrong local time.
        QCOMPARE(held, expected);
        QCOMPARE(dayKey(held.date()), dayKey(expected.date()));
        QCOMPARE(held.toTimeZone(Clock::zone()).toString(Qt::ISODateWithMs), expected.toString(Qt::ISODateWithMs));
        QCOMPARE(MealDetailsScreenState::_formatTimestamp(held, english),
                 MealDetailsScreenState::_formatTimestamp(expected, english));
        QCOMPARE(TimelineScreenState::timeText(held), TimelineScreenState::timeText(expected));
        // Order against the neighbouring instants in the clock's zone.
        QVERIFY(held > expected.addMSecs(-1) && held < expected.addMSecs(1));
        QVERIFY(!(held < expected) && !(expected < held));
    }
    // Written back, the documents are the very bytes stored.
    QCOMPARE(cloud::detail::encodeDocument(m.toFirestore()), cloud::detail::encodeDocument(meal));
    QCOMPARE(cloud::detail::encodeDocument(w.toFirestore()), cloud::detail::encodeDocument(water));
}

int main(int argc, char **argv)
{
    // Before anything asks for the system's zone.
    qputenv("TZ", "America/New_York");
    tzset();
    QCoreApplication app(argc, argv);
    TestHeldTimes test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_held_times.moc"
