/*
 * Checks how LocationService refreshes the stored country against a local BackendServer, covering
 * when a stored fetch time counts as stale, how each kind of answer is handled, and what happens
 * with no network. `init` fixes the clock, points the data directory at a fresh temporary folder,
 * empties LightStore, starts the server on a free port and tells Config to use it; `cleanup`
 * undoes this. Each test seeds the store, builds a service, waits for `refreshIfStale` to finish,
 * then checks the server's hit count, the service's country and the stored stamp.
 */
#include "services/LocationService.h"

#include "backend/BackendServer.h"
#include "facility/Clock.h"
#include "facility/Config.h"
#include "facility/DataDir.h"
#include "facility/SyncWait.h"
#include "store/KeyValueStore.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Store keys the service reads and writes: the country name and the time of the last fetch, in
// milliseconds since the epoch.
const QString kCountry = QStringLiteral("ip_loc_country");
const QString kFetchedAt = QStringLiteral("ip_loc_fetched_at_ms");
// The backend path whose hits are counted and whose answer can be scripted.
const QString kRoute = QStringLiteral("/api/json/");
// One hour in milliseconds; the staleness rows are measured against it.
const qint64 kHour = 3600000;
} // namespace

class TestLocation : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BackendServer> m_server;
    // The fixed clock's reading, taken once in init and used as "now" by every row.
    qint64 m_now = 0;

    KeyValueStore *store() { return LightStore::instance(); }

private slots:
    void init()
    {
        // Turns on info output for the nalvo.sync category, so info lines expected with
        // ignoreMessage are actually emitted; an expected message that never comes fails the test.
        QLoggingCategory::setFilterRules(QStringLiteral("nalvo.sync.info=true"));
        // With the clock fixed, m_now and any stamp the service writes are the same known value,
        // which staleness compares exactly.
        Clock::setFixed(QDateTime(QDate(2026, 2, 18), QTime(12, 0), Qt::UTC));
        m_now = Clock::nowMs();
        // Each test gets its own folder; the previous one is deleted when the pointer is replaced.
        m_dir = std::make_unique<QTemporaryDir>();
        DataDir::set(m_dir->path());
        // Reset after the data directory moves, so the store starts empty in the new folder.
        LightStore::resetForTests();
        m_server = std::make_unique<BackendServer>(nullptr);
        // Port 0 lets the system pick a free port; baseUrl then carries it into Config.
        QVERIFY(m_server->listen(0));
        Config::setLocalBackendUrl(m_server->baseUrl());
    }

    void cleanup()
    {
        m_server.reset();
        LightStore::resetForTests();
        Config::reset();
        Clock::reset();
    }

    // A fetch counts as fresh only when it is under an hour old. The boundary is inclusive: 59:59
    // ago skips the request, but exactly kHour asks. Any stamp in the future asks, even by 1 ms. A
    // stamp read back as a real still counts as a time; one stored as text does not.
    void staleness_data()
    {
        QTest::addColumn<QString>("storedAs"); // "", "integer", "real" or "text"
        QTest::addColumn<qint64>("age");       // now minus the stored time
        QTest::addColumn<bool>("asks");
        QTest::newRow("never fetched") << "" << qint64(0) << true;
        QTest::newRow("59:59 ago") << "integer" << kHour - 1000 << false;
        QTest::newRow("just now") << "integer" << qint64(0) << false;
        QTest::newRow("exactly one hour ago") << "integer" << kHour << true;
        QTest::newRow("a day ago") << "integer" << 24 * kHour << true;
        QTest::newRow("1 ms in the future") << "integer" << qint64(-1) << true;
        QTest::newRow("clock set back a day") << "integer" << -24 * kHour << true;
        QTest::newRow("read back as a real") << "real" << qint64(60000) << false;
        QTest::newRow("stored as text") << "text" << qint64(60000) << true;
    }

    void staleness()
    {
        QFETCH(QString, storedAs);
        QFETCH(qint64, age);
        QFETCH(bool, asks);
        store()->setValue(kCountry, "Oman");
        // For example, an age of -1 gives a stamp 1 ms after the clock's "now".
        const qint64 at = m_now - age;
        const QVariant stored = storedAs == "integer" ? QVariant(at)
                                : storedAs == "real"  ? QVariant(double(at))
                                : storedAs == "text"  ? QVariant(QString::number(at))
                                                      : QVariant();
        // The never-fetched row yields an invalid QVariant, so the key stays absent.
        if (stored.isValid())
            store()->setValue(kFetchedAt, stored);

        LocationService service;
        // Only a request logs the update line; the unscripted server answers with Saudi Arabia.
        if (asks)
            QTest::ignoreMessage(QtInfoMsg, "[location] updated → country=Saudi Arabia");
        syncWait(service.refreshIfStale());

        QCOMPARE(m_server->hits(kRoute), asks ? 1 : 0);
        QCOMPARE(service.country(), asks ? QStringLiteral("Saudi Arabia") : QStringLiteral("Oman"));
        // A request restamps the fetch time with m_now. Without one, the stored QVariant must come
        // back as it was, including a real staying a real.
        if (asks)
            QCOMPARE(store()->value(kFetchedAt).toLongLong(), m_now);
        else
            QCOMPARE(store()->value(kFetchedAt), stored);
    }

    // `after` null means no country is held. A body parsed as an object is stamped even when
    // countryName is unusable (a dash, blank or a number); in that case the earlier country is
    // kept. A failing status, an array or a non-JSON body leaves no stamp.
    void answers_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("after"); // null: none
        QTest::addColumn<bool>("stamped");
        QTest::addColumn<QString>("line");

        QTest::newRow("trimmed") << "Oman" << 200 << QByteArray(R"({"countryName":"  Egypt ","ip":"1.2.3.4"})")
                                 << "Egypt" << true << "[location] updated → country=Egypt";
        QTest::newRow("dash") << "Oman" << 200 << QByteArray(R"({"countryName":"-"})") << "Oman" << true
                              << "[location] updated → country=Oman";
        QTest::newRow("blank") << "Oman" << 200 << QByteArray(R"({"countryName":"  "})") << "Oman" << true
                               << "[location] updated → country=Oman";
        QTest::newRow("not text") << "Oman" << 200 << QByteArray(R"({"countryName":5})") << "Oman" << true
                                  << "[location] updated → country=Oman";
        QTest::newRow("dash, nothing before") << QString() << 200 << QByteArray(R"({"countryName":"-"})")
                                              << QString() << true << "[location] updated → country=null";
        QTest::newRow("429") << "Oman" << 429 << QByteArray("{}") << "Oman" << false << "[location] non-200: 429";
        QTest::newRow("500") << "Oman" << 500 << QByteArray("{}") << "Oman" << false << "[location] non-200: 500";
        QTest::newRow("array") << "Oman" << 200 << QByteArray("[1]") << "Oman" << false
                               << "[location] unexpected body: [1]";
        QTest::newRow("not JSON") << "Oman" << 200 << QByteArray("<html>") << "Oman" << false
                                  << "^\\[location\\] refresh failed: ";
    }

    void answers()
    {
        QFETCH(QString, before);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, after);
        QFETCH(bool, stamped);
        QFETCH(QString, line);

        if (!before.isNull())
            store()->setValue(kCountry, before);
        // Scripts this route's answer with the row's status and body.
        m_server->setScript(kRoute, {0, status, body, -1});
        // Stamped rows log at info level; every failure logs a warning.
        const QtMsgType type = stamped ? QtInfoMsg : QtWarningMsg; // only an answer read is news
        // A leading '^' marks the expected line as a regular expression; any other line must match
        // exactly.
        if (line.startsWith('^'))
            QTest::ignoreMessage(type, QRegularExpression(line));
        else
            QTest::ignoreMessage(type, line.toUtf8().constData());

        LocationService service;
        syncWait(service.refreshIfStale());
        QCOMPARE(service.country(), after);
        QCOMPARE(store()->contains(kFetchedAt), stamped);

        // Without a time stamp the next call asks again; with one it does not.
        if (!stamped)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[location\\] "));
        // Unstamped rows fail the same way again and count two hits; stamped rows are fresh and
        // count one.
        syncWait(service.refreshIfStale());
        QCOMPARE(m_server->hits(kRoute), stamped ? 1 : 2);
    }

    void noNetworkKeepsEverything()
    {
        store()->setValue(kCountry, "Oman");
        // Config still points at the destroyed server's address, so the request fails.
        m_server.reset(); // nothing listens at the backend's address any more
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[location\\] refresh failed: .+"));
        LocationService service;
        syncWait(service.refreshIfStale());
        QCOMPARE(service.country(), QStringLiteral("Oman"));
        // A failed request changes neither the country nor the stamp.
        QVERIFY(!store()->contains(kFetchedAt));
    }
};

// Runs on a QCoreApplication; no GUI is needed.
QTEST_GUILESS_MAIN(TestLocation)
#include "test_location.moc"
