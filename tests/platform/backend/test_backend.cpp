/*
 * Tests a BackendServer end to end, over the http client and over raw local sockets. initTestCase
 * builds the shared state once. A fixed Clock and an Auth store mint tokens for the valid,
 * expired, deleted, foreign and no-such-account cases. A Database and a main server carry echo,
 * bearer, throwing, upload, stream and endless routes beside the text, photo and chat routes.
 * Tests that need their own limits get a separate server from limitedServer, which shares the same
 * Auth and Database, so the same tokens pass there. The raw helpers (sendRaw, Stalled, head) send
 * partial or malformed HTTP that the http client would never produce.
 */
#include "backend/BackendServer.h"
#include "backend/ChatRoute.h"
#include "backend/PhotoAnalysisRoute.h"
#include "backend/TextAnalysisRoute.h"
#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "facility/Clock.h"
#include "facility/Config.h"
#include "http/Http.h"
#include "facility/SyncWait.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using cloud::Auth;

namespace {

// An invalid body or a non-object body yields an empty object, so value() lookups on it come back
// undefined instead of failing.
QJsonObject jsonOf(const http::Response &r) { return QJsonDocument::fromJson(r.body).object(); }

// Compact output, so the byte count is exactly what is sent; raw requests use its size for
// Content-Length.
QByteArray jsonBody(const QJsonObject &o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

// A token whose payload names someone else but keeps the original signature.
QByteArray forge(const QByteArray &token, const QString &uid)
{
    // Takes the token as claims and signature joined by a dot: parts[0] holds the base64url JSON
    // claims and parts[1] the signature, which is kept byte for byte.
    const QList<QByteArray> parts = token.split('.');
    QJsonObject claims = QJsonDocument::fromJson(QByteArray::fromBase64(parts[0], QByteArray::Base64UrlEncoding)).object();
    claims[QStringLiteral("uid")] = uid;
    // Re-encodes the claims without '=' padding and appends the old signature, so only the
    // signature check can tell the token apart; the forged rows expect 401.
    return jsonBody(claims).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals) + '.' + parts[1];
}

// What came back on one connection that sent `bytes` and waited until the
// server closed it: the first answer's status (0: none) and the count of
// answers.
struct RawAnswer {
    // Parsed from characters 9 to 11 of a reply such as "HTTP/1.1 413 ...", which gives 413.
    int status = 0;
    // Every "HTTP/1.1 " in the bytes received counts, so a second response on the same connection
    // shows up as 2.
    int answers = 0;
};

// Waits up to 10 s for the server to close; the wait's result is ignored, so a server that keeps
// the socket open just yields what arrived in that time. A final readAll picks up bytes that came
// with the close but were not yet handed over by readyRead.
RawAnswer sendRaw(quint16 port, const QByteArray &bytes)
{
    QTcpSocket socket;
    QByteArray in;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { in += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.write(bytes);
    (void)QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 10000);
    in += socket.readAll();
    return {in.startsWith("HTTP/1.1 ") ? in.mid(9, 3).toInt() : 0, int(in.count("HTTP/1.1 "))};
}

// A connection that sent `bytes` and then sends nothing; it keeps what the
// server answered.
struct Stalled {
    // Owned through a pointer; the readyRead handler uses the socket as its context, so the
    // handler goes away when the socket does.
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray in;

    Stalled(quint16 port, const QByteArray &bytes, const QHostAddress &from = QHostAddress::LocalHost)
    {
        QObject::connect(socket.get(), &QTcpSocket::readyRead, socket.get(), [this] { in += socket->readAll(); });
        if (from != QHostAddress::LocalHost)
            socket->bind(from);
        socket->connectToHost(QHostAddress::LocalHost, port);
        socket->write(bytes);
    }
    // True while connecting or connected; it turns false once the server has closed the connection
    // and the socket has noticed.
    bool open() const { return socket->state() != QAbstractSocket::UnconnectedState; }
    // Parses the status the same way as RawAnswer, giving 0 while nothing or something other than
    // a status line has come.
    int status() const { return in.startsWith("HTTP/1.1 ") ? in.mid(9, 3).toInt() : 0; }
};

QByteArray head(const QByteArray &requestLine, const QByteArrayList &headers)
{
    return requestLine + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + headers.join("\r\n") + (headers.isEmpty() ? "" : "\r\n") + "\r\n";
}

// Lets a test decide when the /stream handler may send its second event.
class Gate : public QObject {
    Q_OBJECT
signals:
    // Emitted by streamedReplyArrivesAsWritten once it has read the first event.
    void opened();
};

} // namespace

// Test slots run in declared order against one shared server, so hit counts, scripts and the
// country name carry over from one slot to the next.
class TestBackend : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Holds a second installation whose secret differs, so its tokens fail the signature check
    // even for a user with the same email.
    QTemporaryDir m_otherDir;
    std::unique_ptr<Auth> m_auth;
    std::unique_ptr<Auth> m_otherInstallation;
    // Shared by every server built here; the main server is reset before it in cleanupTestCase.
    std::unique_ptr<cloud::Database> m_db;
    std::unique_ptr<BackendServer> m_server;
    // The two accounts whose uids the caller checks compare against.
    cloud::User m_ana, m_bob;
    QTemporaryDir m_twinDir; // same token secret, other accounts
    // Signs with the main secret but holds other accounts, so its tokens carry a good signature
    // yet name no known account.
    std::unique_ptr<Auth> m_twin;
    // One token per case: valid (ana, bob), foreign secret, past its lifetime, deleted account,
    // and unknown account.
    QByteArray m_anaToken, m_bobToken, m_foreignToken, m_expiredToken, m_deletedToken, m_noAccountToken;
    Gate m_gate;
    // Set by /endless once its loop exits; clientHangingUpEndsTheStream waits for it.
    bool m_streamEnded = false;
    // Counts the events /endless writes; the loop stops at 500 in any case.
    int m_eventsSent = 0;

    // The path is absolute, so it replaces the base URL's path and keeps its host and port.
    QUrl url(const QString &path) const { return m_server->baseUrl().resolved(QUrl(path)); }

    // A server of its own whose limits a test sets; `/echo` and `/upload` take
    // a body-token as on the main one.
    std::unique_ptr<BackendServer> limitedServer(const BackendLimits &limits)
    {
        // Uses the same Auth and Database, so m_anaToken is accepted here as well.
        auto server = std::make_unique<BackendServer>(m_auth.get(), m_db.get());
        server->setLimits(limits);
        // Ignores the call and answers {"ok":true}, so the tests on this server judge only status
        // codes and closing.
        const auto ok = [](BackendCall) -> QCoro::Task<BackendReply> { co_return BackendReply::json({{"ok", true}}); };
        server->addJsonRoute("/echo", ok);
        server->addMultipartRoute("/upload", ok);
        // Port 0 lets the system pick a free port; an empty pointer reports failure, which callers
        // check with QVERIFY.
        if (!server->listen(0))
            return {};
        return server;
    }

private slots:
    void initTestCase()
    {
        Auth::setMinimumHashCostForTests(true);
        const QDateTime t0(QDate(2026, 2, 18), QTime(9, 0), Qt::UTC);
        // The clock starts two hours earlier, so the first token is minted then; once the clock
        // moves on, the test expects that token to be refused as expired.
        Clock::setFixed(t0.addSecs(-2 * 3600));
        m_auth = Auth::open(m_dir.path());
        QVERIFY(m_auth);
        syncWait(m_auth->createUserWithEmailAndPassword("ana@example.com", "secret1"));
        m_expiredToken = syncWait(m_auth->getIdToken()).toUtf8(); // minted two hours before t0
        Clock::setFixed(t0);
        // Each create leaves the new user signed in, so the next getIdToken returns that user's
        // token; tokenAndCaller relies on bob's token mapping to bob's uid.
        m_bob = syncWait(m_auth->createUserWithEmailAndPassword("bob@example.com", "secret1"));
        m_bobToken = syncWait(m_auth->getIdToken()).toUtf8();
        // Cara's token is minted while her account exists, and the account is then deleted, so the
        // signature stays good but the account is gone.
        syncWait(m_auth->createUserWithEmailAndPassword("cara@example.com", "secret1"));
        m_deletedToken = syncWait(m_auth->getIdToken()).toUtf8();
        syncWait(m_auth->deleteCurrentUser());
        // Ana signs in again at the fixed time, so her token is fresh rather than the expired one.
        m_ana = syncWait(m_auth->signInWithEmailAndPassword("ana@example.com", "secret1"));
        m_anaToken = syncWait(m_auth->getIdToken()).toUtf8();

        // The other installation gets its own secret; the same email there still yields a token
        // the main server refuses.
        m_otherInstallation = Auth::open(m_otherDir.path());
        QVERIFY(m_otherInstallation);
        syncWait(m_otherInstallation->createUserWithEmailAndPassword("ana@example.com", "secret1"));
        m_foreignToken = syncWait(m_otherInstallation->getIdToken()).toUtf8();

        // A correctly signed token of a user these accounts never had.
        QVERIFY(QFile::copy(QDir(m_dir.path()).filePath("auth.secret"), QDir(m_twinDir.path()).filePath("auth.secret")));
        // The secret is copied before opening, so the twin signs with the main key instead of
        // making its own.
        m_twin = Auth::open(m_twinDir.path());
        QVERIFY(m_twin);
        syncWait(m_twin->createUserWithEmailAndPassword("dana@example.com", "secret1"));
        m_noAccountToken = syncWait(m_twin->getIdToken()).toUtf8();
        // The token passes the signature check against the main secret, so the 401 the test
        // expects for it can only come from the account lookup.
        QVERIFY(Auth::verifyIdToken(m_noAccountToken, Auth::loadOrCreateSecret(m_dir.path())));

        m_db = cloud::Database::open(QDir(m_dir.path()).filePath("cloud.sqlite"), nullptr);
        QVERIFY(m_db);
        m_server = std::make_unique<BackendServer>(m_auth.get(), m_db.get());
        // The analysis routes are added before listen and the remaining routes after it; the
        // server takes routes in either order.
        addTextAnalysisRoute(*m_server);
        addPhotoAnalysisRoute(*m_server);
        QVERIFY(m_server->listen(0));
        QVERIFY(m_server->port() != 0);

        // Answers with the uid and email the server resolved and the body's "x", so the tests see
        // whom the caller was taken for and that the body got through.
        auto echo = [](BackendCall call) -> QCoro::Task<BackendReply> {
            co_return BackendReply::json({{"uid", call.uid}, {"email", call.email}, {"x", call.json.value("x")}});
        };
        m_server->addJsonRoute("/echo", echo);
        // This variant takes its token from the Authorization header and checks the body field
        // "user_id" against it.
        m_server->addJsonRoute("/bearer", echo, {BackendTokenIn::BearerHeader, "user_id"});
        // The exception message names a file path; internalErrorsStayInTheLog checks that this
        // text never reaches the reply.
        m_server->addJsonRoute("/throws", [](BackendCall) -> QCoro::Task<BackendReply> {
            throw std::runtime_error("disk I/O error at /home/x/cloud.sqlite");
            co_return BackendReply{};
        });
        // Reports the first file's name, field, type and size, and whether its bytes match the
        // test payload. That payload holds CRLFs, a boundary-like line and a NUL, so a parser that
        // splits on any of them breaks "intact".
        m_server->addMultipartRoute("/upload", [](BackendCall call) -> QCoro::Task<BackendReply> {
            QJsonObject o{{"status", "success"}, {"uid", call.uid}, {"note", QString::fromUtf8(call.fields.value("note"))}};
            if (!call.files.isEmpty()) {
                o["file"] = call.files[0].fileName;
                o["field"] = call.files[0].field;
                o["type"] = QString::fromLatin1(call.files[0].contentType);
                o["size"] = call.files[0].data.size();
                // The size 26 is given because the literal contains a NUL, at which a plain
                // char-pointer constructor would stop.
                o["intact"] = call.files[0].data == QByteArray("\r\n--not-a-boundary\r\n\0jpeg", 26);
            }
            co_return BackendReply::json(o);
        });
        // Sends one event and then waits on m_gate, so the test can show the first event arrives
        // while the handler is still running.
        m_server->addStreamRoute("/stream", [this](BackendCall call, BackendStream *out) -> QCoro::Task<void> {
            out->sendEvent("message", jsonBody({{"delta", "Hello " + call.uid}}));
            auto signal = qCoro(&m_gate, &Gate::opened); // the client reads the first event meanwhile
            co_await signal;
            out->sendEvent("tool_end", "{\"ok\":true}");
        }, {BackendTokenIn::BearerHeader, "user_id"});
        // Registers /chat and its responder, which chatThreadIds and chatDayFigures use.
        addChatRoutes(*m_server);
        // Writes an event every 5 ms while the stream is open, up to 500 events, about 2.5 s, so
        // the loop ends even if a hang-up is never seen.
        m_server->addStreamRoute("/endless", [this](BackendCall, BackendStream *out) -> QCoro::Task<void> {
            while (out->isOpen() && m_eventsSent < 500) {
                out->sendEvent({}, "{\"delta\":\"x\"}");
                ++m_eventsSent;
                auto pause = QCoro::sleepFor(std::chrono::milliseconds(5));
                co_await pause;
            }
            m_streamEnded = true;
        });
    }

    void cleanupTestCase()
    {
        // The server holds raw pointers to the database and auth, so it goes first; the fixed
        // clock is lifted last.
        m_server.reset();
        m_db.reset();
        Clock::reset();
    }

    void tokenAndCaller_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QString>("userId"); // "" leaves the field out
        QTest::addColumn<int>("status");

        // Every row is added for both token placements, the body field and the bearer header.
        for (const QString path : {"/echo", "/bearer"}) {
            const QByteArray p = path.toUtf8();
            QTest::addRow("%s valid", p.constData()) << path << m_anaToken << m_ana.uid << 200;
            QTest::addRow("%s valid, no user id", p.constData()) << path << m_anaToken << "" << 200;
            QTest::addRow("%s missing", p.constData()) << path << QByteArray() << m_ana.uid << 401;
            QTest::addRow("%s garbage", p.constData()) << path << QByteArray("abc.def") << m_ana.uid << 401;
            // Bob's uid sits in both the altered token and the body, so only the signature can
            // refuse it.
            QTest::addRow("%s forged", p.constData()) << path << forge(m_anaToken, m_bob.uid) << m_bob.uid << 401;
            QTest::addRow("%s expired", p.constData()) << path << m_expiredToken << m_ana.uid << 401;
            QTest::addRow("%s foreign", p.constData()) << path << m_foreignToken << "" << 401;
            QTest::addRow("%s deleted account", p.constData()) << path << m_deletedToken << "" << 401;
            QTest::addRow("%s no such account", p.constData()) << path << m_noAccountToken << "" << 401;
            // A valid token with a body "user_id" naming someone else gets 403 rather than 401:
            // the token passed and the caller check failed.
            QTest::addRow("%s someone else's user id", p.constData()) << path << m_anaToken << m_bob.uid << 403;
            QTest::addRow("%s bob's own", p.constData()) << path << m_bobToken << m_bob.uid << 200;
        }
    }

    void tokenAndCaller()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, token);
        QFETCH(QString, userId);
        QFETCH(int, status);

        QJsonObject body{{"x", 42}};
        // An empty userId leaves "user_id" out entirely instead of sending an empty string.
        if (!userId.isEmpty())
            body["user_id"] = userId;
        http::Options options;
        // /bearer gets the token in the Authorization header and the other paths in the body
        // "token"; an empty token is sent in neither place.
        if (path == "/bearer" && !token.isEmpty())
            options.headers = {{"Authorization", "Bearer " + token}};
        else if (!token.isEmpty())
            body["token"] = QString::fromLatin1(token);

        const http::Response r = syncWait(http::postJson(url(path), jsonBody(body), options));
        QCOMPARE(r.status, status);
        const QJsonObject answer = jsonOf(r);
        // On 200 the uid is the token's user whatever the body claims. On a refusal the body is
        // {"status":"error", "message":...} with a message that is not empty.
        if (status == 200) {
            // The caller is the token's user, whatever the body says.
            const bool bob = token == m_bobToken;
            QCOMPARE(answer.value("uid").toString(), bob ? m_bob.uid : m_ana.uid);
            QCOMPARE(answer.value("x").toInt(), 42);
        } else {
            QCOMPARE(answer.value("status").toString(), QStringLiteral("error"));
            QVERIFY(!answer.value("message").toString().isEmpty());
        }
    }

    void badRequests_data()
    {
        // The rows cover a GET on a JSON route (405), a body that is not JSON or is a JSON array
        // (400, an object is required), JSON sent to a form route (415), and a body over the
        // limit. That last body is 1,048,576 'a's plus 8 bytes of JSON wrapping; it is answered
        // 413 while the client is still writing.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown route") << "POST" << "/nowhere" << QByteArray("{}") << 404;
        QTest::newRow("GET on a service") << "GET" << "/echo" << QByteArray() << 405;
        QTest::newRow("not JSON") << "POST" << "/echo" << QByteArray("token=abc") << 400;
        QTest::newRow("JSON array") << "POST" << "/echo" << QByteArray("[1]") << 400;
        QTest::newRow("form expected") << "POST" << "/upload" << QByteArray("{}") << 415;
        // Answered, not reset, while the client is still sending.
        QTest::newRow("body over the limit") << "POST" << "/echo" << "{\"x\":\"" + QByteArray(1 << 20, 'a') + "\"}" << 413;
    }

    void badRequests()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        // The method picks the client call: a plain get, or a JSON post of the row's raw bytes.
        const http::Response r = method == "GET" ? syncWait(http::get(url(path)))
                                                 : syncWait(http::postJson(url(path), body));
        QCOMPARE(r.status, status);
    }

    // The head decides before any body is read: these answers come while the
    // client has sent no body at all.
    void headChecks_data()
    {
        // "answers" is how many status lines came back on the connection; every row expects
        // exactly 1.
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("answers");
        const QByteArray json = "Content-Type: application/json";
        // A whole, valid request whose Content-Length matches its compact body.
        const QByteArray anaBody = jsonBody({{"token", QString::fromLatin1(m_anaToken)}});
        const QByteArray anaRequest =
            head("POST /echo", {json, "Content-Length: " + QByteArray::number(anaBody.size())}) + anaBody;

        // 419,430,400 bytes is 400 MiB. It is declared and never sent, so the 413 comes from the
        // head alone, before any token is looked for.
        QTest::newRow("400 MB without a token") << head("POST /echo", {json, "Content-Length: 419430400"}) << 413 << 1;
        // The bearer route sees no Authorization header and answers 401 at once, even though 20
        // body bytes are declared and none sent.
        QTest::newRow("header token missing") << head("POST /bearer", {json, "Content-Length: 20"}) << 401 << 1;
        QTest::newRow("header token of a deleted account")
            << head("POST /bearer", {json, "Content-Length: 20", "Authorization: Bearer " + m_deletedToken}) << 401 << 1;
        // The header token is valid and the 70,000-byte declaration alone draws 413.
        QTest::newRow("valid header token, body over the limit")
            << head("POST /bearer", {json, "Content-Length: 70000", "Authorization: Bearer " + m_anaToken}) << 413 << 1;
        // A form declared at 20,000,000 bytes is over the upload limit and draws 413 from the
        // head.
        QTest::newRow("form over the upload limit")
            << head("POST /upload", {"Content-Type: multipart/form-data; boundary=x", "Content-Length: 20000000"})
            << 413 << 1;
        // The JSON routes answer 415 when Content-Type is another type or is missing, even for a
        // valid "{}".
        QTest::newRow("JSON route, text body") << head("POST /echo", {"Content-Type: text/plain", "Content-Length: 2"}) + "{}"
                                               << 415 << 1;
        QTest::newRow("JSON route, no type") << head("POST /echo", {"Content-Length: 2"}) + "{}" << 415 << 1;
        // Two Content-Length headers that disagree make the length ambiguous and draw 400.
        QTest::newRow("two declared lengths")
            << head("POST /echo", {json, "Content-Length: 2", "Content-Length: 900000000"}) + "{}" << 400 << 1;
        // Chunked bodies are not taken; without a declared length the answer is 411.
        QTest::newRow("no declared length") << head("POST /echo", {json, "Transfer-Encoding: chunked"}) << 411 << 1;
        // 20,000 bytes of one header with no end to the head draw 431.
        QTest::newRow("head too large") << "POST /echo HTTP/1.1\r\nX-Pad: " + QByteArray(20000, 'a') << 431 << 1;
        // The route lookup comes before the size check: an unknown path with a 400 MiB declaration
        // gets 404, not 413.
        QTest::newRow("unknown route") << head("POST /nowhere", {json, "Content-Length: 419430400"}) << 404 << 1;
        // Two whole requests in one write get one 200 and no second answer, because the server
        // closes after the first.
        QTest::newRow("one request per connection") << anaRequest + anaRequest << 200 << 1;
        // A request line without an HTTP version draws 400.
        QTest::newRow("no HTTP version") << QByteArray("POST /echo\r\n\r\n") << 400 << 1;
    }

    // The head and the body may come apart; the route gets the whole body.
    void bodyInPieces()
    {
        // Hits are counted when the head passes, before the body is complete, which lets the test
        // tell the two stages apart.
        const QByteArray body = jsonBody({{"token", QString::fromLatin1(m_anaToken)}});
        const int before = m_server->hits("/echo");
        QTcpSocket socket;
        QByteArray in;
        QObject::connect(&socket, &QTcpSocket::readyRead, [&] { in += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, m_server->port());
        socket.write(head("POST /echo", {"Content-Type: application/json", "Content-Length: " + QByteArray::number(body.size())}));
        socket.write(body.left(5));
        // The head is judged with the first piece; an answer to it would be the first and close the connection.
        QTRY_COMPARE(m_server->hits("/echo"), before + 1);
        // No bytes yet: an early answer would have been the only one and would have closed the
        // connection before the rest of the body.
        QVERIFY(in.isEmpty());
        socket.write(body.mid(5));
        QTRY_VERIFY(socket.state() == QAbstractSocket::UnconnectedState);
        // The full reply arrives after the rest of the body is sent and the server closes.
        QVERIFY2(in.startsWith("HTTP/1.1 200 "), in.constData());
    }

    void headChecks()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(int, answers);
        // Every row goes through a fresh connection, so one row's close cannot affect the next.
        const RawAnswer got = sendRaw(m_server->port(), request);
        QCOMPARE(got.status, status);
        QCOMPARE(got.answers, answers);
    }

    // A request that stops coming is closed once its time is up, whether its
    // head or its body stalls, or its head only trickles, or its body comes
    // slower than its least rate (here 1000 bytes a second; 400 come).
    void stalledRequestsAreClosed_data()
    {
        // With "trickle" set, a timer keeps writing whole header lines, so the head grows but its
        // blank line never comes.
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<bool>("trickle"); // one more byte every few ms, never a whole head
        const QByteArray json = "Content-Type: application/json";
        QTest::newRow("head never ends") << QByteArray("POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\n") << false;
        QTest::newRow("head trickles") << QByteArray("POST /echo HTTP/1.1\r\n") << true;
        // 100 bytes are declared and 9 sent, then nothing, so the body-idle limit applies.
        QTest::newRow("body stalls") << head("POST /echo", {json, "Content-Length: 100"}) + "{\"token\":" << false;
        // After one byte the drip adds 8 bytes every 20 ms, 400 bytes a second, under the 1000 a
        // second required, so the rate check closes it.
        QTest::newRow("body crawls") << head("POST /echo", {json, "Content-Length: 60000"}) + "{" << true;
        // The form sends 512 KiB of filler with no token part and then stops, so the token is
        // never seen before the timeout.
        QTest::newRow("upload stalls without its token")
            << head("POST /upload", {"Content-Type: multipart/form-data; boundary=x", "Content-Length: 9000000"}) +
                   "--x\r\n" + QByteArray(512 * 1024, 'j')
            << false;
    }

    void stalledRequestsAreClosed()
    {
        QFETCH(QByteArray, sent);
        QFETCH(bool, trickle);
        BackendLimits limits;
        // All three timeouts are set to 300 ms, well inside the 5 s the test waits.
        limits.headTimeoutMs = 300;
        limits.bodyIdleMs = 300;
        limits.bodyGraceMs = 300;
        limits.minBodyBytesPerSecond = 1000;
        const auto server = limitedServer(limits);
        QVERIFY(server);
        Stalled client(server->port(), sent);
        QTimer drip;
        // The socket is the handler's context, so the drip stops writing once the socket is gone.
        QObject::connect(&drip, &QTimer::timeout, client.socket.get(), [&] { client.socket->write("X-A: b\r\n"); });
        if (trickle)
            drip.start(20);
        QTRY_VERIFY_WITH_TIMEOUT(!client.open(), 5000);
        if (!trickle) // a byte still dripping in may cut the answer short
            QCOMPARE(client.status(), 408);
    }

    // Requests still arriving are capped per peer address and in all; the
    // oldest goes to make room, so the app's own requests still get through.
    void unfinishedRequestsAreCapped()
    {
        // Seven half heads from one address against a per-peer cap of 4 and a total of 6.
        BackendLimits limits;
        limits.unfinishedPerPeer = 4;
        limits.unfinishedTotal = 6;
        const auto server = limitedServer(limits);
        QVERIFY(server);
        const QByteArray halfHead = "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        std::vector<std::unique_ptr<Stalled>> local;
        for (int i = 0; i < 7; ++i) {
            local.push_back(std::make_unique<Stalled>(server->port(), halfHead));
            // Each connection is made before the next starts, so the server sees them oldest
            // first, in index order.
            QTRY_VERIFY(local.back()->socket->state() == QAbstractSocket::ConnectedState);
        }
        // The three oldest went for the four newest.
        for (int i = 0; i < 3; ++i) {
            // Connections 0 to 2 are the oldest; each is answered 503 and closed as a newer one
            // arrives past the per-peer cap.
            QTRY_VERIFY(!local[i]->open());
            QCOMPARE(local[i]->status(), 503);
        }
        for (int i = 3; i < 7; ++i)
            QVERIFY2(local[i]->open(), qPrintable(QString::number(i)));

        // The app's own request, whole as it comes, holds no place.
        const QByteArray body = jsonBody({{"token", QString::fromLatin1(m_anaToken)}});
        // A request sent whole is answered 200 without taking a place, so local[3], the oldest
        // still open, survives it.
        QCOMPARE(syncWait(http::postJson(server->baseUrl().resolved(QUrl("/echo")), body)).status, 200);
        QVERIFY(local[3]->open());

        // Another address has its own share, within the total: its third and
        // fourth requests make room at the oldest of all.
        std::vector<std::unique_ptr<Stalled>> other;
        for (int i = 0; i < 4; ++i) {
            // Four connections from 127.0.0.2. The first two fill the total of 6 alongside
            // local[3..6]; the third and fourth each push out the oldest of all, local[3] and then
            // local[4].
            other.push_back(std::make_unique<Stalled>(server->port(), halfHead, QHostAddress("127.0.0.2")));
            QTRY_VERIFY(other.back()->socket->state() == QAbstractSocket::ConnectedState);
        }
        QTRY_VERIFY(!local[3]->open() && !local[4]->open());
        for (const auto &c : other)
            QVERIFY(c->open());
        // What is left is local[5], local[6] and the four from the other address: 6, exactly the
        // total.
        QVERIFY(local[5]->open() && local[6]->open());
    }

    // A neighbour floods half heads while the app uploads: the heads that
    // never end make room, never the uploads whose bodies are coming, be the
    // flood from the app's own address or another.
    void uploadsOutlastAFloodOfHalfHeads_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("same address") << "127.0.0.1";
        QTest::newRow("another address") << "127.0.0.2";
    }

    void uploadsOutlastAFloodOfHalfHeads()
    {
        QFETCH(QString, from);
        BackendLimits limits;
        // Caps of 12 per peer and 16 in all; ten uploads plus forty half heads make 50
        // connections.
        limits.unfinishedPerPeer = 12;
        limits.unfinishedTotal = 16;
        const auto server = limitedServer(limits);
        QVERIFY(server);
        const QByteArray body = "--x\r\nContent-Disposition: form-data; name=\"token\"\r\n\r\n" + m_anaToken
                                + "\r\n--x\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"a.jpg\"\r\n\r\n"
                                + QByteArray(8000, 'j') + "\r\n--x--\r\n";
        const QByteArray upload =
            head("POST /upload", {"Content-Type: multipart/form-data; boundary=x",
                                  "Content-Length: " + QByteArray::number(body.size())});
        std::vector<std::unique_ptr<Stalled>> uploads;
        for (int i = 0; i < 10; ++i)
            uploads.push_back(std::make_unique<Stalled>(server->port(), upload + body.left(body.size() / 2)));
        // Ten hits show every upload head passed before the flood starts, so the uploads are the
        // oldest connections.
        QTRY_COMPARE(server->hits("/upload"), 10); // every head passed; the bodies are coming

        std::vector<std::unique_ptr<Stalled>> flood;
        const QByteArray halfHead = "POST /echo HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        for (int i = 0; i < 40; ++i)
            flood.push_back(std::make_unique<Stalled>(server->port(), halfHead, QHostAddress(from)));
        // Everything past the caps was closed to make room.
        const int room = from == QLatin1String("127.0.0.1") ? limits.unfinishedPerPeer : limits.unfinishedTotal;
        const auto closed = [&] {
            int n = 0;
            for (const auto *all : {&uploads, &flood})
                for (const auto &c : *all)
                    n += c->open() ? 0 : 1;
            return n;
        };
        QTRY_COMPARE(closed(), 50 - room);

        // Finishing the bodies is what turns each still-open upload into a 200.
        for (const auto &u : uploads)
            u->socket->write(body.mid(body.size() / 2));
        for (int i = 0; i < 10; ++i)
            QTRY_VERIFY2(uploads[i]->status() == 200, qPrintable(QStringLiteral("upload %1: %2").arg(i).arg(uploads[i]->status())));
    }

    // A neighbour opens request after request on the app's own address, each
    // a whole head of a large upload and then 1 KB, at a steady pace, while
    // the app uploads 2 MB photos: the crawling bodies make room, never the
    // uploads, and those left are closed once their grace is over.
    void uploadsOutlastCrawlingBodies()
    {
        BackendLimits limits;
        limits.unfinishedPerPeer = 8;
        limits.unfinishedTotal = 16;
        limits.bodyGraceMs = 300;
        const auto server = limitedServer(limits);
        QVERIFY(server);
        // The body sent is "--x\r\n" plus 1019 bytes, 1024 in all, against a declared 5,000,000.
        const QByteArray crawl =
            head("POST /upload", {"Content-Type: multipart/form-data; boundary=x", "Content-Length: 5000000"})
            + "--x\r\n" + QByteArray(1019, 'j');
        std::vector<std::unique_ptr<Stalled>> crawling;
        QTimer flood;
        // A precise timer keeps the 4 ms pace, two new connections per tick.
        flood.setTimerType(Qt::PreciseTimer);
        QObject::connect(&flood, &QTimer::timeout, [&] {
            for (int i = 0; i < 2; ++i)
                crawling.push_back(std::make_unique<Stalled>(server->port(), crawl));
        });
        flood.start(4);
        // At least 20 crawling connections are already in flight before the first upload starts.
        QTRY_VERIFY(crawling.size() >= 20); // the flood in full flow first

        const QByteArray photo(2 * 1024 * 1024, 'p');
        const QUrl upload = server->baseUrl().resolved(QUrl("/upload"));
        for (int i = 0; i < 10; ++i) {
            int status = 0; // none: cut before an answer
            // A network error leaves status 0, so a cut upload fails through the message below
            // with its index.
            try {
                status = syncWait(http::postMultipart(
                    upload, {http::FormPart::file("photo", "a.jpg", photo), http::FormPart::field("token", m_anaToken)})).status;
            } catch (const http::Error &) {
            }
            QVERIFY2(status == 200, qPrintable(QStringLiteral("upload %1: %2").arg(i).arg(status)));
        }
        flood.stop();
        const auto open = [&] {
            return std::count_if(crawling.begin(), crawling.end(), [](const auto &c) { return c->open(); });
        };
        // Once the flood stops, every crawling connection must close within 3 s: 503 if pushed out
        // for room, 408 if its 300 ms grace ran out.
        QTRY_COMPARE_WITH_TIMEOUT(open(), 0, 3000);
        QVERIFY(std::all_of(crawling.begin(), crawling.end(), [](const auto &c) { return c->status() == 503 || c->status() == 408; }));
    }

    // The bodies still arriving hold at most their budget: the one that has
    // sent least for its age, here the stalled older one, is closed when a
    // newer one would go past it.
    void unfinishedBodiesStayWithinTheirBudget()
    {
        BackendLimits limits;
        // A budget of 102,400 body bytes across unfinished requests; each upload here sends
        // 61,440, so two together come to 122,880 and go over.
        limits.unfinishedBodyBytes = 100 * 1024;
        const auto server = limitedServer(limits);
        QVERIFY(server);
        const QByteArray upload =
            head("POST /upload", {"Content-Type: multipart/form-data; boundary=x", "Content-Length: 9000000"}) +
            QByteArray(60 * 1024, 'j');
        Stalled first(server->port(), upload);
        // The first upload's bytes must have left the client before the second starts, so the
        // server counts them first.
        QTRY_VERIFY(first.socket->bytesToWrite() == 0);
        Stalled second(server->port(), upload);
        QTRY_VERIFY(!first.open());
        // The first, stalled and older, has sent the least for its age, so it is the one closed
        // with 503.
        QCOMPARE(first.status(), 503);
        QVERIFY(second.open());
    }

    // Paths that name no route are answered and forgotten.
    void onlyRoutesAreCounted()
    {
        for (const QByteArray path : {"/nowhere/1", "/nowhere/2"}) {
            // A GET to an unknown path gets 404 and leaves no hit count under that path.
            QCOMPARE(sendRaw(m_server->port(), head("GET " + path, {})).status, 404);
            QCOMPARE(m_server->hits(QString::fromLatin1(path)), 0);
        }
    }

    // A scripted answer is the answer of a caller who passed the checks.
    void scriptsFollowTheCallerChecks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<int>("status");
        // Each route is tried with a valid token, no token, and an expired token; only a caller
        // who passes the checks should get the scripted 299.
        for (const QString path : {"/echo", "/bearer", "/stream"}) {
            const QByteArray p = path.toUtf8();
            QTest::addRow("%s valid", p.constData()) << path << m_anaToken << m_ana.uid << 299;
            QTest::addRow("%s no token", p.constData()) << path << QByteArray() << m_ana.uid << 401;
            QTest::addRow("%s expired", p.constData()) << path << m_expiredToken << "" << 401;
        }
        QTest::newRow("someone else's user id") << "/echo" << m_anaToken << m_bob.uid << 403;
    }

    void scriptsFollowTheCallerChecks()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, token);
        QFETCH(QString, userId);
        QFETCH(int, status);
        // The script's answer is status 299 with a "scripted" body.
        m_server->setScript(path, {0, 299, "{\"scripted\":true}", -1});
        QJsonObject body;
        if (!userId.isEmpty())
            body["user_id"] = userId;
        http::Options options;
        // /echo takes the token in the body; /bearer and /stream take it in the Authorization
        // header.
        if (path == "/echo")
            body["token"] = QString::fromLatin1(token);
        else
            options.headers = {{"Authorization", "Bearer " + token}};
        const http::Response r = syncWait(http::postJson(url(path), jsonBody(body), options));
        // The scripts are cleared before the comparisons, since a failing QCOMPARE returns early
        // and would leave the script on for later tests.
        m_server->clearScripts();
        QCOMPARE(r.status, status);
        // "scripted" is present only when the 299 was sent; refusals carry the checks' own body.
        QCOMPARE(jsonOf(r).value("scripted").toBool(), status == 299);
    }

    // A thread id names a document: one that could name another is refused.
    void chatThreadIds_data()
    {
        QTest::addColumn<QString>("threadId");
        QTest::newRow("two segments") << "a/b";
        // Starting with the caller's own uid does not make a value with a slash acceptable.
        QTest::newRow("own prefix, two segments") << m_ana.uid + "_x/y";
        QTest::newRow("parent") << "..";
        QTest::newRow("self") << ".";
        QTest::newRow("reserved") << "__" + m_ana.uid + "_x__";
        // A NUL inside the id is refused even with the caller's prefix.
        QTest::newRow("own prefix, NUL inside") << m_ana.uid + QStringLiteral("_x") + QChar(0) + QStringLiteral("y");
    }

    void chatThreadIds()
    {
        QFETCH(QString, threadId);
        http::Options options;
        options.headers = {{"Authorization", "Bearer " + m_anaToken}};
        const QJsonObject body{{"threadId", threadId}, {"message", "hello"}, {"assistantId", 1}};
        const http::Response r = syncWait(http::postJson(url("/chat"), jsonBody(body), options));
        QCOMPARE(r.status, 400);
        // Every refused id gets the same message, which names the field and not its value.
        QCOMPARE(jsonOf(r).value("message").toString(), QStringLiteral("\"threadId\" is not a valid thread id"));
    }

    // The coach's day figures add up a meal as home does: a product portion's
    // exact values times the quantity, rounded once at the end.
    void chatDayFigures_data()
    {
        QTest::addColumn<QVariantMap>("meal");
        QTest::addColumn<QString>("protein"); // the reply's protein line
        // The portion's exact values per serving, next to the rounded values stored on the meal.
        const QVariantMap per{{"calories", 101.4}, {"protein", 2.5}, {"carbs", 10.0}, {"fat", 0.4}};
        const QVariantMap product{{"calories", 101}, {"protein", 3}, {"carbs", 10}, {"fat", 0},
                                  {"quantity", 2.5}, {"portion", QVariantMap{{"per", per}}}};
        // 2.5 protein per serving times quantity 2.5 is 6.25, rounded once to 6.
        QTest::newRow("product, rounded once") << product << "- **Protein:** 6 of 150 g";
        QVariantMap edited = product;
        edited["protein"] = 4; // changed by hand since: the stored value counts
        // The stored protein 4 no longer matches the portion, so the stored value counts: 4 × 2.5
        // = 10.
        QTest::newRow("product edited since") << edited << "- **Protein:** 10 of 150 g";
        QVariantMap plain = product;
        plain.remove("portion");
        // With no portion the stored 3 is used: 3 × 2.5 = 7.5, which gives 8.
        QTest::newRow("no portion") << plain << "- **Protein:** 8 of 150 g";
        QVariantMap single = product;
        single.remove("quantity");
        // With no quantity the meal counts as one serving, giving 3.
        QTest::newRow("no quantity: one serving") << single << "- **Protein:** 3 of 150 g";
    }

    void chatDayFigures()
    {
        QFETCH(QVariantMap, meal);
        const QString today = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
        // Owner, today's date on the fixed clock and a completed status, so the coach counts the
        // meal for today.
        meal.insert({{"userId", m_ana.uid}, {"date", today}, {"status", "completed"}});
        syncWait(m_db->collection("meals").doc("figures").set(meal));
        ChatResponder::of(*m_server)->deltaGapMs = 0;
        // A thread per row from the data tag: "product, rounded once" gives uid +
        // "_figures_product_rounded_once", with spaces made underscores and commas and colons
        // dropped.
        const QString thread = m_ana.uid + "_figures_" + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_').remove(',').remove(':');
        http::Options options;
        options.headers = {{"Authorization", "Bearer " + m_anaToken}};
        const QJsonObject body{{"threadId", thread}, {"message", "how am I doing"}, {"assistantId", 1}, {"language", "en"}};
        auto stream = http::StreamedReply::post(url("/chat"), jsonBody(body), options);
        // readAll returns only when the stream has ended, so the reply has been stored by then.
        const QByteArray events = syncWait(stream->readAll());
        // The meal is removed before the asserts, so a failing row does not leave it for the next
        // one.
        syncWait(m_db->collection("meals").doc("figures").remove());
        QVERIFY2(events.contains("event: done"), events.constData());
        // The coach's reply is stored as a "model" message in the thread; exactly one is expected.
        const cloud::QuerySnapshot replies = syncWait(
            m_db->collection("messages").whereEqualTo("threadId", thread).whereEqualTo("role", "model").get());
        QCOMPARE(replies.size(), 1);
        const QString text = replies.docs().first().get("text").toString();
        QFETCH(QString, protein);
        QVERIFY2(text.contains(protein + "\n"), qPrintable(text));
    }

    // What failed inside goes to the log; the caller reads a plain sentence.
    void internalErrorsStayInTheLog()
    {
        // The warning must appear in the log; QTest fails the test if an ignored message never
        // comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("/throws failed: disk I/O error"));
        const http::Response r =
            syncWait(http::postJson(url("/throws"), jsonBody({{"token", QString::fromLatin1(m_anaToken)}})));
        QCOMPARE(r.status, 500);
        // The exception's text must not leak into the reply body.
        QVERIFY(!r.body.contains("disk"));
        QCOMPARE(jsonOf(r).value("message").toString(), QStringLiteral("The service failed"));
    }

    // Requests the analysis routes refuse, beside ones they take. Today is
    // 2026-02-18 (the fixed clock).
    void analysisRequests_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("fields");
        QTest::addColumn<int>("status");
        // Meal ids are refused with 400 when they could name another path or a reserved or empty
        // document; a well-formed id for no meal gets 404.
        const QString photo = QString::fromLatin1(photoAnalysisPath);
        const auto id = [](const QString &docId) { return QJsonObject{{"doc_id", docId}}; };
        QTest::newRow("meal id: parent") << photo << id("..") << 400;
        QTest::newRow("meal id: self") << photo << id(".") << 400;
        QTest::newRow("meal id: two segments") << photo << id("a/b") << 400;
        QTest::newRow("meal id: reserved") << photo << id("__x__") << 400;
        QTest::newRow("meal id: empty") << photo << id("") << 400;
        QTest::newRow("meal id: no such meal") << photo << id("meal1") << 404;

        const QString text = QString::fromLatin1(textAnalysisPath);
        const auto day = [](const QString &date) {
            return QJsonObject{{"food_description", "2 eggs"}, {"meal_type", "breakfast"}, {"date", date}};
        };
        // Dates from today to the day after are taken; two days ahead or later is refused.
        QTest::newRow("date: today") << text << day("2026-02-18") << 200;
        QTest::newRow("date: tomorrow") << text << day("2026-02-19") << 200;
        QTest::newRow("date: two days ahead") << text << day("2026-02-20") << 400;
        QTest::newRow("date: years ahead") << text << day("2031-02-18") << 400;
        // The earliest accepted day and the day before it mark the lower bound.
        QTest::newRow("date: first day taken") << text << day("2000-01-01") << 200;
        QTest::newRow("date: before 2000") << text << day("1999-12-31") << 400;
    }

    void analysisRequests()
    {
        QFETCH(QString, path);
        QFETCH(QJsonObject, fields);
        QFETCH(int, status);
        // Every row gets the same token and language, so only the row's fields decide the answer.
        fields.insert("token", QString::fromLatin1(m_anaToken));
        fields.insert("lang", "en");
        const http::Response r = syncWait(http::postJson(url(path), jsonBody(fields)));
        QCOMPARE(r.status, status);
        // Only the photo route's 400 carries this message about the meal id.
        if (path == photoAnalysisPath && status == 400)
            QCOMPARE(jsonOf(r).value("message").toString(), QStringLiteral("Expected the meal's \"doc_id\""));
    }

    // The app stops while the backend works on a meal: the next start
    // finishes it, as the hosted service would have.
    void acceptedAnalysisFinishesAfterRestart_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("text analysis") << QString::fromLatin1(textAnalysisPath);
        QTest::newRow("photo analysis") << QString::fromLatin1(photoAnalysisPath);
    }

    void acceptedAnalysisFinishesAfterRestart()
    {
        QFETCH(QString, path);
        QJsonObject body{{"token", QString::fromLatin1(m_anaToken)}, {"lang", "en"}};
        if (path == textAnalysisPath) {
            body.insert("food_description", "2 eggs");
            body.insert("meal_type", "breakfast");
            body.insert("date", "2026-02-18");
        } else {
            // The photo route needs an existing meal owned by ana; "failed" with notes lets it be
            // analysed again.
            syncWait(m_db->doc("meals/photo1").set({{"userId", m_ana.uid}, {"status", "failed"}, {"notes", "2 eggs"}}));
            body.insert("doc_id", "photo1");
        }
        QString mealId;
        {
            BackendServer first(m_auth.get(), m_db.get());
            // The first server's delay is an hour, so it accepts the job and is destroyed at the
            // end of this block before finishing.
            addTextAnalysisRoute(first, 3600 * 1000); // stops long before it would finish
            addPhotoAnalysisRoute(first, 3600 * 1000);
            QVERIFY(first.listen(0));
            const http::Response r = syncWait(http::postJson(first.baseUrl().resolved(QUrl(path)), jsonBody(body)));
            QCOMPARE(r.status, 200);
            // The meal id comes back in the answer; the photo row names photo1.
            mealId = jsonOf(r).value("doc_id").toString();
        }
        const auto meal = [&] { return syncWait(m_db->doc("meals/" + mealId).get()).data(); };
        // The accepted job left the meal in "processing" when the first server went away.
        QCOMPARE(meal().value("status").toString(), QStringLiteral("processing"));

        BackendServer second(m_auth.get(), m_db.get());
        // The second server uses the default timing; starting it resumes the job left behind.
        addTextAnalysisRoute(second);
        addPhotoAnalysisRoute(second);
        QVERIFY(second.listen(0));
        QTRY_COMPARE(meal().value("status").toString(), QStringLiteral("completed"));
        QCOMPARE(meal().value("calories").toDouble(), 155.0);
        // The job record is deleted once the meal is completed.
        QVERIFY(!syncWait(m_db->doc(QString::fromLatin1(BackendServer::kJobCollection) + "/" + mealId).get()).exists());
    }

    void multipartForm()
    {
        const QByteArray image("\r\n--not-a-boundary\r\n\0jpeg", 26);
        // The note is non-ASCII text and must come back intact as UTF-8.
        QList<http::FormPart> parts{http::FormPart::file("image", "meal.jpg", image),
                                    http::FormPart::field("user_id", m_ana.uid.toUtf8()),
                                    http::FormPart::field("token", m_anaToken),
                                    http::FormPart::field("note", "زيت زيتون")};
        const http::Response r = syncWait(http::postMultipart(url("/upload"), parts));
        QCOMPARE(r.status, 200);
        const QJsonObject o = jsonOf(r);
        QCOMPARE(o.value("uid").toString(), m_ana.uid);
        QCOMPARE(o.value("file").toString(), QStringLiteral("meal.jpg"));
        QCOMPARE(o.value("field").toString(), QStringLiteral("image"));
        // The client gives the file part no type, and the server reports application/octet-stream.
        QCOMPARE(o.value("type").toString(), QStringLiteral("application/octet-stream"));
        QCOMPARE(o.value("note").toString(), QStringLiteral("زيت زيتون"));
        QCOMPARE(o.value("size").toInt(), image.size());
        QVERIFY(o.value("intact").toBool());

        // Swapping the user_id for bob's uid while keeping ana's token draws 403.
        parts[1] = http::FormPart::field("user_id", m_bob.uid.toUtf8());
        QCOMPARE(syncWait(http::postMultipart(url("/upload"), parts)).status, 403);
        // Index 2 is the token field; without it the answer is 401.
        parts.removeAt(2); // no token
        QCOMPARE(syncWait(http::postMultipart(url("/upload"), parts)).status, 401);
    }

    void streamedReplyArrivesAsWritten()
    {
        http::Options options;
        // The token goes in the header, since /stream is registered for bearer tokens.
        options.headers = {{"Authorization", "Bearer " + m_anaToken}, {"Accept", "text/event-stream"}};
        auto stream = http::StreamedReply::post(url("/stream"), "{}", options);
        syncWait(stream->waitForHeaders());
        QCOMPARE(stream->status(), 200);

        // A line of "<end>" stands for the end of the stream, so the final comparison can show
        // nothing follows.
        auto next = [&] {
            const auto line = syncWait(stream->nextLine());
            return line ? *line : QByteArray("<end>");
        };
        // The first event arrives while the server is still waiting on the gate.
        QCOMPARE(next(), QByteArray("event: message"));
        QCOMPARE(next(), "data: {\"delta\":\"Hello " + m_ana.uid.toUtf8() + "\"}");
        // An empty line ends each server-sent event, after its "event:" and "data:" lines.
        QCOMPARE(next(), QByteArray(""));

        // Only now may the handler send its second event and return.
        emit m_gate.opened();
        QCOMPARE(next(), QByteArray("event: tool_end"));
        QCOMPARE(next(), QByteArray("data: {\"ok\":true}"));
        QCOMPARE(next(), QByteArray(""));
        QCOMPARE(next(), QByteArray("<end>"));
    }

    void streamRefusesBeforeStreaming()
    {
        // No Authorization header: the refusal comes as a normal 401 reply before any event is
        // sent.
        auto stream = http::StreamedReply::post(url("/stream"), "{}", {});
        syncWait(stream->waitForHeaders());
        QCOMPARE(stream->status(), 401);
        QVERIFY(syncWait(stream->readAll()).contains("Missing ID token"));
    }

    void clientHangingUpEndsTheStream()
    {
        m_eventsSent = 0;
        m_streamEnded = false;
        // The token is in the body, since /endless uses the default token placement.
        auto stream = http::StreamedReply::post(url("/endless"), jsonBody({{"token", QString::fromLatin1(m_anaToken)}}), {});
        // One chunk shows the handler is running before the client goes away.
        QVERIFY(syncWait(stream->nextChunk()));
        stream.reset(); // the server keeps writing until it sees the socket go
        QTRY_VERIFY(m_streamEnded);
        // Fewer than 500 events shows the loop ended because of the hang-up, not its cap.
        QVERIFY(m_eventsSent < 500);
    }

    void scriptedFailureAndDelay()
    {
        const QByteArray body = jsonBody({{"token", QString::fromLatin1(m_anaToken)}});
        const int before = m_server->hits("/echo");
        // A one-time script answers 503 once, and the next call gets the normal 200.
        m_server->setScript("/echo", {0, 503, "{\"status\":\"error\"}", 1});
        QCOMPARE(syncWait(http::postJson(url("/echo"), body)).status, 503);
        QCOMPARE(syncWait(http::postJson(url("/echo"), body)).status, 200);

        // The next call is delayed by 2 s while the client gives up after 100 ms.
        m_server->setScript("/echo", {2000, 0, {}, 1});
        http::Options options;
        options.timeoutMs = 100;
        try {
            syncWait(http::postJson(url("/echo"), body, options));
            QFAIL("expected a time-out");
        } catch (const http::Error &e) {
            QCOMPARE(e.kind(), http::Error::Kind::Timeout);
        }
        // Three hits: the scripted 503, the normal 200 and the timed-out call.
        QCOMPARE(m_server->hits("/echo"), before + 3);
        m_server->clearScripts();
    }

    void countryRoute()
    {
        // The default country name is answered with no setup.
        const http::Response r = syncWait(http::get(url("/api/json/"), {{{"Accept", "application/json"}}}));
        QCOMPARE(r.status, 200);
        QCOMPARE(jsonOf(r).value("countryName").toString(), QStringLiteral("Saudi Arabia"));
        // The change holds for later requests on the shared server.
        m_server->setCountryName("Oman");
        QCOMPARE(jsonOf(syncWait(http::get(url("/api/json/")))).value("countryName").toString(), QStringLiteral("Oman"));
    }

    void noAnswerThrows()
    {
        QUrl gone;
        {
            // Built with only a null auth argument, it listens, gives its URL and is destroyed, so
            // the port then refuses connections.
            BackendServer closed(nullptr);
            QVERIFY(closed.listen(0));
            gone = closed.baseUrl().resolved(QUrl("/api/json/"));
        }
        try {
            syncWait(http::get(gone));
            QFAIL("expected a network error");
        } catch (const http::Error &e) {
            QCOMPARE(e.kind(), http::Error::Kind::Network);
        }
    }

    void lineSplitting_data()
    {
        QTest::addColumn<QByteArrayList>("chunks");
        QTest::addColumn<QByteArrayList>("lines");
        // LF, CR and CRLF each end a line, and a CRLF split across chunks counts as one ending.
        QTest::newRow("LF") << QByteArrayList{"a\nb\n"} << QByteArrayList{"a", "b"};
        QTest::newRow("CRLF cut in two") << QByteArrayList{"a\r", "\nb\r\n"} << QByteArrayList{"a", "b"};
        QTest::newRow("lone CR") << QByteArrayList{"a\rb\r"} << QByteArrayList{"a", "b"};
        // A second CR after a CR is not a CRLF and ends an empty line.
        QTest::newRow("CR then CR") << QByteArrayList{"a\r", "\r"} << QByteArrayList{"a", ""};
        QTest::newRow("empty lines kept") << QByteArrayList{"a\n\n", "b"} << QByteArrayList{"a", "", "b"};
        // Text without an ending waits for more chunks before it becomes a line.
        QTest::newRow("line cut mid-way") << QByteArrayList{"da", "ta: x\n"} << QByteArrayList{"data: x"};
    }

    void lineSplitting()
    {
        QFETCH(QByteArrayList, chunks);
        QFETCH(QByteArrayList, lines);
        http::LineSplitter splitter;
        QByteArrayList got;
        for (const QByteArray &c : chunks)
            got += splitter.feed(c);
        // finish returns the unterminated tail, if any, as the last line.
        if (auto last = splitter.finish())
            got.append(*last);
        QCOMPARE(got, lines);
    }

    void configPrecedence()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("config.json");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"backend_url\": \"https://file.example\", \"ip_country\": \"Kuwait\"}");
        f.close();
        QVERIFY(Config::loadFile(file));
        // The local backend URL is the fallback for endpoints named neither in the environment nor
        // in the file.
        Config::setLocalBackendUrl(QUrl("http://127.0.0.1:5555"));
        qputenv("NALVO_BACKEND_URL", "https://env.example");

        // The environment variable wins over the file for backend_url.
        QCOMPARE(Config::endpoint("backend_url"), QUrl("https://env.example"));
        QCOMPARE(Config::value("ip_country", "Saudi Arabia"), QStringLiteral("Kuwait"));
        // ip_location_url is set nowhere else, so it takes the local backend URL.
        QCOMPARE(Config::endpoint("ip_location_url"), QUrl("http://127.0.0.1:5555"));
        // A key set nowhere falls back to the default passed in.
        QCOMPARE(Config::value("push_app_id", "local"), QStringLiteral("local"));

        qunsetenv("NALVO_BACKEND_URL");
        // With the variable removed, the file's value wins over the local URL.
        QCOMPARE(Config::endpoint("backend_url"), QUrl("https://file.example"));
        Config::reset();
    }
};

// Runs without a GUI but with an event loop, which the sockets, timers and coroutines need.
QTEST_GUILESS_MAIN(TestBackend)
#include "test_backend.moc"
