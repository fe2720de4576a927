/*
 * Tests the seed loader: parseSeedJson turns JSON text into typed values, and seedIfEmpty writes a
 * folder of JSON files into the database as documents. Before each test, init sets the clock's
 * zone and opens a fresh database in a temporary folder. After each test, cleanup closes the
 * database and resets the clock. The parsing tests are driven by data: each _data slot lists
 * inputs, and its test checks the value's type before the value itself. The seeding tests build
 * seed folders with writeFile, then check what seedIfEmpty returns and which documents exist
 * afterwards.
 */
#include "cloud/Database.h"
#include "cloud/Seed.h"
#include "facility/Clock.h"
#include "facility/SyncWait.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using cloud::Timestamp;
using cloud::ValueType;

namespace {
void writeFile(const QString &path, const QByteArray &text)
{
    // Creates the parent folders so that nested names such as "settings/barcode.json" can be
    // written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}
} // namespace

class TestSeed : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<cloud::Database> m_db;

private slots:
    void init()
    {
        // The zone is set before any parsing, because a timestamp without an offset is read in
        // this zone.
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        QString error;
        // A fresh database: the file and the marker that it held data.
        QFile::remove(m_dir.filePath("cloud.sqlite"));
        // The marker goes too; otherwise the open would find a marker saying the database held
        // data that is now gone.
        QFile::remove(m_dir.filePath("cloud.sqlite.written"));
        m_db = cloud::Database::open(m_dir.filePath("cloud.sqlite"), &error);
        QVERIFY2(m_db, qPrintable(error));
    }

    void cleanup()
    {
        // Closes the database before the next init removes its files.
        m_db.reset();
        Clock::reset();
    }

    void valuesKeepTheirType_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("integer") << QByteArray("320") << QVariant(qint64(320));
        // A zero fraction still gives a Real: the text form decides the type, not the value.
        QTest::newRow("real with zero fraction") << QByteArray("320.0") << QVariant(320.0);
        QTest::newRow("exponent") << QByteArray("1e3") << QVariant(1000.0);
        QTest::newRow("negative integer") << QByteArray("-5") << QVariant(qint64(-5));
        // 2^53 + 1 cannot be held by a double, so this row passes only if integers are read as
        // 64-bit.
        QTest::newRow("large integer") << QByteArray("9007199254740993") << QVariant(qint64(9007199254740993LL));
        QTest::newRow("escapes") << QByteArray(R"("a\u00e9\ud83d\ude00\n")") << QVariant(QString::fromUtf8("aé😀\n"));
        QTest::newRow("null") << QByteArray("null") << cloud::nullValue();
        // Riyadh is UTC+3, so local midnight on 18 February is 21:00 UTC on the 17th.
        QTest::newRow("local midnight") << QByteArray(R"({"__timestamp": "2026-02-18T00:00:00"})")
                                        << QVariant::fromValue(Timestamp::fromDateTime(
                                               QDateTime(QDate(2026, 2, 17), QTime(21, 0), Qt::UTC)));
        QTest::newRow("UTC") << QByteArray(R"({"__timestamp": "2026-02-18T00:00:00Z"})")
                             << QVariant::fromValue(Timestamp::fromDateTime(
                                    QDateTime(QDate(2026, 2, 18), QTime(0, 0), Qt::UTC)));
        // An explicit offset overrides the zone: 00:00+01:00 is 23:00 UTC on the day before.
        QTest::newRow("offset") << QByteArray(R"({"__timestamp": "2026-02-18T00:00:00+01:00"})")
                                << QVariant::fromValue(Timestamp::fromDateTime(
                                       QDateTime(QDate(2026, 2, 17), QTime(23, 0), Qt::UTC)));
    }

    void valuesKeepTheirType()
    {
        QFETCH(QByteArray, json);
        QFETCH(QVariant, value);
        QString error;
        const QVariant got = cloud::parseSeedJson(json, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Types are compared first because comparing the variants alone might treat 320 and 320.0
        // as equal.
        QCOMPARE(cloud::valueType(got), cloud::valueType(value));
        if (cloud::valueType(value) == ValueType::Time)
            QCOMPARE(got.value<Timestamp>(), value.value<Timestamp>());
        else if (cloud::valueType(value) != ValueType::Null)
            QCOMPARE(got, value);
    }

    void nestedValues()
    {
        // The empty object under "d" must still parse as a Map.
        const QVariantMap m = cloud::parseSeedJson(R"({"a": [true, 2, 2.5, {"b": "c"}], "d": {}})").toMap();
        const QVariantList a = m.value("a").toList();
        QCOMPARE(a.size(), 4);
        QCOMPARE(cloud::valueType(a[0]), ValueType::Boolean);
        QCOMPARE(cloud::valueType(a[1]), ValueType::Integer);
        QCOMPARE(cloud::valueType(a[2]), ValueType::Real);
        QCOMPARE(a[3].toMap().value("b").toString(), QStringLiteral("c"));
        QCOMPARE(cloud::valueType(m.value("d")), ValueType::Map);
    }

    void badTextIsRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("unclosed") << QByteArray("{\"a\": 1");
        QTest::newRow("trailing comma") << QByteArray("[1,]");
        QTest::newRow("leading zero") << QByteArray("01");
        QTest::newRow("two values") << QByteArray("1 2");
        QTest::newRow("bad word") << QByteArray("nul");
        // This is 2^63, one more than the largest qint64, so it is refused rather than read as a
        // real.
        QTest::newRow("integer too large") << QByteArray("9223372036854775808");
        QTest::newRow("raw tab in text") << QByteArray("\"a\tb\"");
        QTest::newRow("time stamp not text") << QByteArray(R"({"__timestamp": 5})");
        QTest::newRow("time stamp not a date") << QByteArray(R"({"__timestamp": "soon"})");
        // A timestamp object may hold only its one key.
        QTest::newRow("time stamp with company") << QByteArray(R"({"__timestamp": "2026-02-18T00:00:00", "x": 1})");
        // A thousand open brackets tests the parser's nesting limit.
        QTest::newRow("deep") << QByteArray(1000, '[');
    }

    void badTextIsRefused()
    {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!cloud::parseSeedJson(json, &error).isValid());
        // Every refusal starts its message with the line where parsing failed.
        QVERIFY(error.startsWith("line "));
    }

    void seedsTheRemoteFlagsOnce()
    {
        QVERIFY(syncWait(cloud::seedIfEmpty(m_db.get(), NALVO_SEED_DIR)) >= 1);
        const cloud::DocumentSnapshot flags = syncWait(m_db->doc("settings/barcode").get());
        QVERIFY(flags.exists());
        for (const char *name : {"showWatch", "isBeta", "showSearch"})
            QCOMPARE(cloud::valueType(flags.get(name)), ValueType::Boolean);
        QCOMPARE(cloud::valueType(flags.get("ramadanStartDate")), ValueType::Time);
        // Local midnight where the app runs.
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(flags.get("ramadanStartDate").value<Timestamp>().toMillis(),
                                                              Clock::zone());
        QCOMPARE(start.time(), QTime(0, 0));
        QCOMPARE(start.date(), QDate(2026, 2, 18));

        // The second run writes nothing, because the collections now hold documents.
        QCOMPARE(syncWait(cloud::seedIfEmpty(m_db.get(), NALVO_SEED_DIR)), 0);
    }

    void collectionWithDocumentsIsLeftAlone()
    {
        QTemporaryDir seed;
        writeFile(seed.filePath("settings/barcode.json"), R"({"isBeta": true})");
        writeFile(seed.filePath("recipes/r1.json"), R"({"calories": 320.0})");
        // The settings collection already holds a document, so all of settings is skipped, barcode
        // included; the count of 1 is recipes/r1.
        syncWait(m_db->doc("settings/other").set({{"x", qint64(1)}}));

        QCOMPARE(syncWait(cloud::seedIfEmpty(m_db.get(), seed.path())), 1);
        QVERIFY(!syncWait(m_db->doc("settings/barcode").get()).exists());
        QCOMPARE(cloud::valueType(syncWait(m_db->doc("recipes/r1").get()).get("calories")), ValueType::Real);
    }

    void badFileWritesNothingOfItsCollection()
    {
        QTemporaryDir seed;
        writeFile(seed.filePath("recipes/a.json"), R"({"name": "a"})");
        // The file is cut off mid-value, so parsing must fail and name b.json.
        writeFile(seed.filePath("recipes/b.json"), R"({"name": )");
        try {
            syncWait(cloud::seedIfEmpty(m_db.get(), seed.path()));
            QFAIL("expected the bad file to be refused");
        } catch (const cloud::Error &e) {
            QCOMPARE(e.code(), QStringLiteral("invalid-argument"));
            QVERIFY(e.message().contains("b.json"));
        }
        // a.json parsed cleanly but is still not written, because a collection is written whole or
        // not at all.
        QVERIFY(!syncWait(m_db->doc("recipes/a").get()).exists());
    }
};

QTEST_GUILESS_MAIN(TestSeed)
#include "test_seed.moc"
