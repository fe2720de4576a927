/*
 * Drives the display-name check from end to end. Each test opens an auth store in a fresh
 * temporary data directory, starts a local BackendServer with the /check-name route on a free
 * port, points Config at it and creates a user. NameCheckService::check then runs synchronously
 * against that server. A message handler keeps only the lines that start with "[name-check]", so
 * tests can assert on the service's log. script() makes the server give canned replies for a set
 * number of requests, and hits() counts the requests that arrived.
 */
#include "backend/BackendServer.h"
#include "backend/NameCheckRoute.h"
#include "cloud/Auth.h"
#include "facility/Config.h"
#include "facility/DataDir.h"
#include "services/NameCheckService.h"

#include <QCoroTask>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Lines captured by collect; check() clears it first, so assertions see only the latest check's
// output.
QStringList g_log;
QtMessageHandler g_previous = nullptr;
// Installed as the Qt message handler: name-check lines are kept, and any other message goes on to
// the handler that was active before, if there was one.
void collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("[name-check]"))) g_log << message;
    else if (g_previous) g_previous(type, context, message);
}
} // namespace

// The display-name check against the local backend's /check-name.
class NameCheckTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<cloud::Auth> m_auth;
    // Built with m_auth.get(), so cleanup resets it before the auth store it points to.
    std::unique_ptr<BackendServer> m_server;

    // The result's text form, "NameCheckResult.acceptable" ...
    QString check(const QString &name)
    {
        g_log.clear();
        // QCoro::waitFor runs an event loop until the coroutine finishes, so the HTTP exchange
        // with the in-process server can complete inside a synchronous test slot.
        return toString(QCoro::waitFor(NameCheckService().check(name)));
    }
    int hits() const { return m_server->hits(QStringLiteral("/check-name")); }
    // The next `times` requests to /check-name get this status and body; the scriptedAnswers rows
    // show that later requests fall through to the real route.
    void script(int status, const QByteArray &body, int times)
    {
        BackendScript s;
        s.replyStatus = status;
        s.replyBody = body;
        s.times = times;
        m_server->setScript(QStringLiteral("/check-name"), s);
    }

private slots:
    void initTestCase()
    {
        cloud::Auth::setMinimumHashCostForTests(true);
        QLoggingCategory::setFilterRules(QStringLiteral("nalvo.auth.info=true"));
        // The previous handler is kept both for forwarding other messages and so cleanupTestCase
        // can put it back.
        g_previous = qInstallMessageHandler(collect);
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previous); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        DataDir::set(m_dir->path());
        QString error;
        m_auth = cloud::Auth::open(DataDir::path(), &error);
        QVERIFY2(m_auth, qPrintable(error));
        cloud::Auth::setInstance(m_auth.get());
        m_server = std::make_unique<BackendServer>(m_auth.get());
        addNameCheckRoute(*m_server);
        // Port 0 lets the system pick a free port; baseUrl then gives the one actually bound,
        // which Config receives next.
        QVERIFY(m_server->listen(0, &error));
        Config::reset();
        Config::setLocalBackendUrl(m_server->baseUrl());
        // Clears any endpoint the service cached from an earlier test, so it reads this test's
        // server URL.
        NameCheckService::resetEndpointForTests();
        QCoro::waitFor(m_auth->createUserWithEmailAndPassword("sara@example.com", "secret12"));
    }
    void cleanup()
    {
        // The server goes first because it holds the auth pointer; the global instance is cleared
        // before the store it names is freed.
        m_server.reset();
        cloud::Auth::setInstance(nullptr);
        m_auth.reset();
        Config::reset();
        NameCheckService::resetEndpointForTests();
    }

    // The rows show how isAcceptableName refuses. It matches a whole word in any case, also when
    // an underscore or a space sets it apart. A longer word that merely contains it still passes.
    void theStandInJudges_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("acceptable");
        QTest::newRow("a name") << "Sara" << true;
        QTest::newRow("Arabic") << "سارة" << true;
        QTest::newRow("refused word") << "Admin" << false;
        QTest::newRow("refused word among others") << "the_admin 1" << false;
        QTest::newRow("a longer word that holds one") << "administrators" << true;
    }
    void theStandInJudges()
    {
        QFETCH(QString, name);
        QTEST(isAcceptableName(name), "acceptable");
    }

    void sendsTheTrimmedName()
    {
        // Leading and trailing spaces and tabs are trimmed before sending; both the payload and
        // the logged length are those of the trimmed name, 4 for "Sara".
        QCOMPARE(check("  Sara \t"), "NameCheckResult.acceptable");
        QVERIFY(g_log.contains("[name-check]   payload: {\"name\":\"Sara\"}"));
        QVERIFY(g_log.contains("[name-check]   trimmed name  : \"Sara\" (len=4)"));
        QCOMPARE(check(" admin "), "NameCheckResult.rejected");
        QVERIFY(g_log.contains("[name-check] ⛔ acceptable=false → REJECTED"));
        // The token is never printed, only its length.
        const QString token = QCoro::waitFor(m_auth->getIdToken());
        for (const QString &line : g_log) QVERIFY(!line.contains(token));
        // g_log holds only the second check's lines, so exactly one token line there means one
        // token fetch for that check, logged by length only.
        QVERIFY(g_log.filter("token acquired (len=" + QString::number(token.size()) + ")").size() == 1);
    }

    void lengthGuard_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("result");
        // The bound is the trimmed length in UTF-16 units. 60 passes with one request, and
        // surrounding spaces don't count. A name over 60 units or empty after trimming errors out
        // with no request sent.
        QTest::newRow("60 units") << QString(60, 'a') << 1 << "NameCheckResult.acceptable";
        QTest::newRow("60 units inside spaces") << "  " + QString(60, 'a') + "  " << 1 << "NameCheckResult.acceptable";
        QTest::newRow("61 units") << QString(61, 'a') << 0 << "NameCheckResult.errored";
        // 59 letters plus one surrogate-pair emoji make 61 units, one over the bound.
        QTest::newRow("an emoji counts 2") << QString(59, 'a') + QString::fromUtf8("😀") << 0 << "NameCheckResult.errored";
        QTest::newRow("only spaces") << "   " << 0 << "NameCheckResult.errored";
        QTest::newRow("empty") << "" << 0 << "NameCheckResult.errored";
    }
    void lengthGuard()
    {
        QFETCH(QString, name);
        QFETCH(int, requests);
        QTEST(check(name), "result");
        QCOMPARE(hits(), requests);
    }

    void scriptedAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("requests");
        // With times 1, the first request gets 401 and the retry reaches the real route: two hits
        // and the route's own verdict. With times 2, both requests get 401 and the service stops
        // after the second.
        QTest::newRow("401, then the server refuses") << 401 << QByteArray() << 1 << "admin" << "NameCheckResult.rejected" << 2;
        QTest::newRow("401, then allowed") << 401 << QByteArray() << 1 << "Sara" << "NameCheckResult.acceptable" << 2;
        QTest::newRow("401 twice: no third try") << 401 << QByteArray() << 2 << "Sara" << "NameCheckResult.errored" << 2;
        // Only a JSON boolean false refuses: a string "false", a missing member or a non-object
        // body all read as acceptable. An empty or non-JSON body gives errored, and so does a 500
        // status even with a false body.
        QTest::newRow("false as text is no refusal") << 200 << QByteArray(R"({"acceptable":"false"})") << 1 << "Sara"
                                                     << "NameCheckResult.acceptable" << 1;
        QTest::newRow("no acceptable member") << 200 << QByteArray("{}") << 1 << "Sara" << "NameCheckResult.acceptable" << 1;
        QTest::newRow("not an object") << 200 << QByteArray("true") << 1 << "Sara" << "NameCheckResult.acceptable" << 1;
        QTest::newRow("empty body") << 200 << QByteArray() << 1 << "Sara" << "NameCheckResult.errored" << 1;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << 1 << "Sara" << "NameCheckResult.errored" << 1;
        QTest::newRow("server error") << 500 << QByteArray(R"({"acceptable":false})") << 1 << "Sara"
                                      << "NameCheckResult.errored" << 1;
    }
    void scriptedAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, times);
        QFETCH(QString, name);
        script(status, body, times);
        QTEST(check(name), "result");
        QTEST(hits(), "requests");
    }

    void retryForcesAFreshToken()
    {
        // A single 401 leads to exactly two token fetches: the first without a forced refresh, the
        // retry with one.
        script(401, {}, 1);
        QCOMPARE(check("Sara"), "NameCheckResult.acceptable");
        QVERIFY(g_log.contains("[name-check] ⚠ 401 — token stale; refreshing and retrying"));
        QCOMPARE(g_log.filter("forceRefresh=true").size(), 1);
        QCOMPARE(g_log.filter("forceRefresh=false").size(), 1);
    }

    void failsOpen()
    {
        // Signed out, the service gives up before any request and logs that it fails open, so the
        // errored result lets the name through.
        QCoro::waitFor(m_auth->signOut());
        QCOMPARE(check("Sara"), "NameCheckResult.errored");
        QCOMPARE(hits(), 0);
        QVERIFY(g_log.contains("[name-check]   ✗ no current user — not signed in"));
        QVERIFY(g_log.contains("[name-check] → failing open (name allowed)"));

        QCoro::waitFor(m_auth->signInWithEmailAndPassword("sara@example.com", "secret12"));
        const QUrl gone = m_server->baseUrl();
        // The server is destroyed but its URL stays in Config, so the next check connects to a
        // port with no listener.
        m_server.reset(); // nobody answers any more
        Config::setLocalBackendUrl(gone);
        NameCheckService::resetEndpointForTests();
        QCOMPARE(check("Sara"), "NameCheckResult.errored");
        // Only the prefix of the last captured line is checked: the service's closing banner.
        QVERIFY(g_log.last().startsWith("[name-check] ═"));
        m_server = std::make_unique<BackendServer>(nullptr);
    }
};

QTEST_GUILESS_MAIN(NameCheckTest)
#include "test_name_check.moc"
