// Other processes of the machine against the local backend: half-sent heads,
// unique long paths, stalled uploads without a token, and whole heads of
// uploads that then send 1 KB and stall, opened at a steady rate while the
// app uploads photos. The backend runs in a child process (this program with
// --serve) under a file limit of 1,024, as an app would; this side opens the
// connections and reads the child's memory and open files from /proc.
//
//   bench_backend_neighbours [--limits-ms N] [--part P]   (N: the head and
//   body time limits of the backend, its own defaults when left out; P: run
//   only part P, 1 to 4)

#include "backend/BackendServer.h"
#include "backend/ImageLinkRoute.h"
#include "backend/Routes.h"
#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "cloud/Storage.h"
#include "http/Http.h"
#include "support/Await.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Sets the soft open-file limit to `soft`, capped at the hard limit because a soft value above
// rlim_max is not allowed. RLIM_INFINITY is the largest rlim_t, so passing it yields exactly the
// hard limit.
void setFileLimit(rlim_t soft)
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::min(soft, limit.rlim_max);
    setrlimit(RLIMIT_NOFILE, &limit);
}

// The child's side. It applies the 1,024 limit before opening anything, so every descriptor the
// backend uses counts against it. It opens auth and the database in `dir`, serves until the event
// loop ends, and prints the chosen port as its first stdout line, which the parent reads. On an
// early return of 1 nothing is printed, so the parent's wait for output runs out.
int serve(const QString &dir, int limitsMs)
{
    setFileLimit(1024);
    auto auth = cloud::Auth::open(dir);
    auto db = cloud::Database::open(QDir(dir).filePath(QStringLiteral("cloud.sqlite")), nullptr);
    if (!auth || !db) return 1;
    cloud::Storage storage(dir);
    // The storage lives on this frame and stays registered only while exec below runs, which is as
    // long as the server does.
    cloud::Storage::setInstance(&storage);
    BackendServer server(auth.get(), db.get());
    // A zero limit, which the parent passes when --limits-ms was not given, keeps the server's
    // built-in head and body limits. A positive one sets both to the same value.
    if (limitsMs > 0) {
        BackendLimits limits;
        limits.headTimeoutMs = limitsMs;
        limits.bodyIdleMs = limitsMs;
        server.setLimits(limits);
    }
    installBackendRoutes(server);
    // Port 0 lets the system pick a free port. The flush matters because stdout is a pipe to the
    // parent, which blocks on this line.
    if (!server.listen(0)) return 1;
    std::printf("%d\n", server.port());
    std::fflush(stdout);
    return QCoreApplication::exec();
}

// Resident memory in MB from the "VmRSS:" line. For example, "VmRSS:   12345 kB" becomes "12345"
// after the prefix, trimming and split, and 12345 / 1024 gives 12.06. Returns -1 when the file
// cannot be opened or has no such line.
double rssMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Counts the entries of /proc/PID/fd, one per descriptor the child holds: sockets, including the
// listening one, plus files and stdio.
int openFiles(qint64 pid)
{
    return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// Runs the event loop in slices of up to 20 ms until `done` holds, so socket signals keep arriving
// while this waits. Returns false once more than `timeoutMs` has passed, possibly overshooting by
// one slice. With a predicate that is always false, it serves as a pause that still delivers
// events.
bool turnUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// One connection of a neighbour; it keeps the status the server answered.
struct Neighbour {
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray in;
    bool closed = false;

    explicit Neighbour(quint16 port)
    {
        // Collects every byte the server sends so that status() can read the answer after the
        // connection is gone.
        QObject::connect(socket.get(), &QTcpSocket::readyRead, socket.get(), [this] { in += socket->readAll(); });
        // Both a disconnect and any socket error, such as a refused connection, count as closed.
        QObject::connect(socket.get(), &QTcpSocket::disconnected, socket.get(), [this] { closed = true; });
        QObject::connect(socket.get(), &QTcpSocket::errorOccurred, socket.get(), [this] { closed = true; });
        // The connect is asynchronous. Writes made before it completes are buffered by the socket
        // and sent once connected.
        socket->connectToHost(QHostAddress::LocalHost, port);
    }
    // Reads the three digits after "HTTP/1.1 ": "HTTP/1.1 503 …" gives 503. Returns 0 when nothing
    // was answered.
    int status() const { return in.startsWith("HTTP/1.1 ") ? in.mid(9, 3).toInt() : 0; }
};

int count(const std::vector<std::unique_ptr<Neighbour>> &all, const std::function<bool(const Neighbour &)> &test)
{
    int n = 0;
    for (const auto &c : all) n += test(*c) ? 1 : 0;
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype limitsAt = args.indexOf(QStringLiteral("--limits-ms"));
    // A position above 0 keeps argv[0] from matching, and the value must follow the flag. When
    // either is missing the result is 0.
    const int limitsMs = limitsAt > 0 && limitsAt + 1 < args.size() ? args.at(limitsAt + 1).toInt() : 0;
    const qsizetype partAt = args.indexOf(QStringLiteral("--part"));
    const int onlyPart = partAt > 0 && partAt + 1 < args.size() ? args.at(partAt + 1).toInt() : 0;
    const auto runs = [onlyPart](int part) { return onlyPart == 0 || onlyPart == part; };
    // The --serve path returns before anything else, so the child never opens connections or
    // starts its own child.
    if (const qsizetype at = args.indexOf(QStringLiteral("--serve")); at > 0 && at + 1 < args.size())
        return serve(args.at(at + 1), limitsMs);

    setFileLimit(RLIM_INFINITY); // this side holds the neighbours' connections
    QTemporaryDir dir;
    QByteArray token;
    QString uid;
    {
        cloud::Auth::setMinimumHashCostForTests(true);
        auto auth = cloud::Auth::open(dir.path());
        if (!auth || !bench::value(auth->createUserWithEmailAndPassword(QStringLiteral("bench@example.com"),
                                                                        QStringLiteral("secret12"))))
            qFatal("no account");
        token = bench::value(auth->getIdToken()).value_or(QString()).toUtf8();
        uid = auth->currentUser() ? auth->currentUser()->uid : QString();
    }
    QProcess backend;
    backend.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child is this same program. --limits-ms is always passed, so a 0 there means the
    // built-in limits.
    backend.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--serve"), dir.path(), QStringLiteral("--limits-ms"), QString::number(limitsMs)});
    if (!backend.waitForReadyRead(10000)) qFatal("the backend did not start");
    const quint16 port = quint16(backend.readLine().trimmed().toUInt());
    const qint64 pid = backend.processId();
    // How long to wait for held connections to be dropped: the given limit plus 15 s, or 45 s when
    // none was given.
    const int waitMs = (limitsMs > 0 ? limitsMs : 30000) + 15000;
    std::printf("backend pid %lld on port %d, time limits %s\n", pid, port,
                limitsMs > 0 ? qPrintable(QString::number(limitsMs) + " ms") : "as built");

    const QUrl cap(QStringLiteral("http://127.0.0.1:%1/cap").arg(port));
    http::Options bearer;
    bearer.headers = {{"Authorization", "Bearer " + token}};
    bearer.timeoutMs = 5000;
    // A timed ordinary request made while the neighbours hold connections. Status 0 means no
    // response arrived within its 5 s timeout.
    const auto askCap = [&] {
        QElapsedTimer t;
        t.start();
        std::optional<http::Response> r = bench::value(http::postJson(cap, "{}", bearer));
        std::printf("  a normal request meanwhile (POST /cap with a token): %d in %lld ms\n", r ? r->status : 0,
                    t.elapsed());
    };

    // 1. Half-sent heads.
    if (runs(1)) {
        // 1,100 connections, more than the child's 1,024 descriptors. Each is opened only after
        // the previous one has connected or closed, up to 5 s each, then gets a head cut off
        // inside a header, so no request ever completes.
        std::vector<std::unique_ptr<Neighbour>> heads;
        for (int i = 0; i < 1100; ++i) {
            heads.push_back(std::make_unique<Neighbour>(port));
            Neighbour *n = heads.back().get();
            turnUntil([n] { return n->closed || n->socket->state() == QAbstractSocket::ConnectedState; }, 5000);
            n->socket->write("POST /cap HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bear");
        }
        QElapsedTimer since;
        since.start();
        // A 300 ms pause so that the server's answers and closes for the surplus connections are
        // read before counting.
        turnUntil([] { return false; }, 300);
        std::printf("1,100 half-sent heads:\n  closed at once to make room: %d (answered 503: %d), held: %d; backend open files: %d\n",
                    count(heads, [](const Neighbour &n) { return n.closed; }),
                    count(heads, [](const Neighbour &n) { return n.status() == 503; }),
                    count(heads, [](const Neighbour &n) { return !n.closed; }), openFiles(pid));
        askCap();
        const bool allClosed = turnUntil([&] { return count(heads, [](const Neighbour &n) { return !n.closed; }) == 0; }, waitMs);
        std::printf("  %s after %.1f s (answered 408: %d); backend open files: %d\n",
                    allClosed ? "the held heads were closed" : "heads still held", since.elapsed() / 1000.0,
                    count(heads, [](const Neighbour &n) { return n.status() == 408; }), openFiles(pid));
    }

    // 2. Unique 8 KB paths, sixteen at a time.
    if (runs(2)) {
        const double before = rssMb(pid);
        const QByteArray pad(8 * 1024, 'p');
        int next = 0, done = 0, notFound = 0;
        // Sixteen lanes, each with one connection at a time. When a lane's connection disconnects,
        // the next request starts on it.
        std::vector<std::unique_ptr<Neighbour>> lanes(16);
        std::function<void(size_t)> start = [&](size_t lane) {
            if (next >= 20000) return;
            // The running number at the front makes each path distinct even though the 8 KB pad is
            // identical, so 20,000 requests give 20,000 different paths.
            const QByteArray request = "GET /" + QByteArray::number(next++) + pad + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
            lanes[lane] = std::make_unique<Neighbour>(port);
            Neighbour *n = lanes[lane].get();
            n->socket->write(request);
            // A second disconnect handler beside the Neighbour's own. The restart is deferred with
            // a zero timer because start() replaces lanes[lane], which would destroy the socket
            // whose signal is still being delivered.
            QObject::connect(n->socket.get(), &QTcpSocket::disconnected, n->socket.get(), [&, n, lane] {
                ++done;
                notFound += n->status() == 404 ? 1 : 0;
                QTimer::singleShot(0, [&, lane] { start(lane); });
            });
        };
        for (size_t lane = 0; lane < lanes.size(); ++lane) start(lane);
        turnUntil([&] { return done >= 20000; }, 300000);
        std::printf("20,000 unique 8 KB paths: answered 404: %d; backend RSS %.1f MB before, %.1f MB after\n", notFound,
                    before, rssMb(pid));
    }

    // 3. Stalled 9 MB uploads without a token: all but the last byte, then nothing.
    if (runs(3)) {
        const double before = rssMb(pid);
        double peak = before;
        QTimer sampler;
        QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, rssMb(pid)); });
        sampler.start(20);
        // 60 uploads with no token. Each declares 9 MB but sends 9 MB minus one byte, so the
        // server never receives a whole body.
        const qint64 bodySize = 9 * 1024 * 1024;
        const QByteArray chunk(64 * 1024, 'j');
        std::vector<std::unique_ptr<Neighbour>> uploads;
        std::vector<qint64> left(60, bodySize - 1);
        for (int i = 0; i < 60; ++i) {
            uploads.push_back(std::make_unique<Neighbour>(port));
            QTcpSocket *s = uploads.back()->socket.get();
            s->write("POST " + QByteArray(imageLinkPath) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                     "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: " +
                     QByteArray::number(bodySize) + "\r\n\r\n--b\r\n");
            // The "--b\r\n" already written belongs to the body, so its 5 bytes come off what is
            // left.
            left[i] -= 5;
            // Queues 64 KB chunks while less than 1 MB is waiting in the socket. It runs again on
            // each bytesWritten and on connect, and stops once the socket is no longer connected.
            const auto pump = [s, &left, i, &chunk] {
                while (left[i] > 0 && s->bytesToWrite() < 1024 * 1024 && s->state() == QAbstractSocket::ConnectedState) {
                    const qint64 n = std::min<qint64>(left[i], chunk.size());
                    s->write(chunk.constData(), n);
                    left[i] -= n;
                }
            };
            QObject::connect(s, &QTcpSocket::bytesWritten, s, pump);
            QObject::connect(s, &QTcpSocket::connected, s, pump);
        }
        QElapsedTimer since;
        since.start();
        // Waits until every upload is either closed or has sent everything queued, with a 120 s
        // cap.
        turnUntil([&] {
            for (int i = 0; i < 60; ++i)
                if (!uploads[i]->closed && (left[i] > 0 || uploads[i]->socket->bytesToWrite() > 0)) return false;
            return true;
        }, 120000);
        turnUntil([] { return false; }, 500);
        std::printf("60 stalled 9 MB uploads without a token (POST %s):\n  closed to make room: %d (the 503 read by %d, "
                    "the others cut while sending), held with all but the last byte sent: %d; backend RSS %.1f MB before, "
                    "peak %.1f MB\n",
                    imageLinkPath, count(uploads, [](const Neighbour &n) { return n.closed; }),
                    count(uploads, [](const Neighbour &n) { return n.status() == 503; }),
                    count(uploads, [](const Neighbour &n) { return !n.closed; }), before, peak);
        askCap();
        const bool allClosed = turnUntil([&] { return count(uploads, [](const Neighbour &n) { return !n.closed; }) == 0; }, waitMs);
        turnUntil([] { return false; }, 300);
        std::printf("  %s after %.1f s (answered 408: %d); backend RSS %.1f MB\n",
                    allClosed ? "the stalled uploads were closed" : "uploads still held", since.elapsed() / 1000.0,
                    count(uploads, [](const Neighbour &n) { return n.status() == 408; }), rssMb(pid));
    }
    // 4. Whole heads of 5 MB uploads, then 1 KB and nothing, opened at a steady
    // rate while the app uploads ten 2 MB photos one after another.
    for (const int perSecond : {20, 180}) {
        // When part 4 is not selected, both rates are skipped.
        if (!runs(4)) break;
        const QByteArray slowBody = "POST " + QByteArray(imageLinkPath) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                    "Content-Type: multipart/form-data; boundary=b\r\nContent-Length: 5000000\r\n\r\n"
                                    + QByteArray(1024, 'j');
        std::vector<std::unique_ptr<Neighbour>> slow;
        QElapsedTimer since;
        since.start();
        QTimer flood;
        flood.setTimerType(Qt::PreciseTimer);
        // The timer fires every 2 ms and tops up the connection count to elapsed × rate. For
        // example, after 1,500 ms at 180 a second there are 270 connections, each with a whole
        // head declaring 5,000,000 bytes, then 1 KB of body and nothing more.
        QObject::connect(&flood, &QTimer::timeout, [&] {
            while (qint64(slow.size()) < since.elapsed() * perSecond / 1000) {
                slow.push_back(std::make_unique<Neighbour>(port));
                slow.back()->socket->write(slowBody);
            }
        });
        flood.start(2);
        turnUntil([] { return false; }, 1000); // the flood in full flow first

        // Exactly 2 MB: two leading bytes, 2 MB minus 4 of padding, and two trailing bytes.
        QByteArray jpeg = "\xFF\xD8" + QByteArray(2 * 1024 * 1024 - 4, 'p') + "\xFF\xD9";
        http::Options options;
        options.timeoutMs = 30000;
        const QUrl imageLink(QStringLiteral("http://127.0.0.1:%1").arg(port) + QLatin1String(imageLinkPath));
        int uploaded = 0;
        qint64 slowestMs = 0;
        QStringList cut;
        for (int i = 0; i < 10; ++i) {
            QElapsedTimer t;
            t.start();
            const QList<http::FormPart> parts{http::FormPart::file("image", QStringLiteral("photo.jpg"), jpeg),
                                              http::FormPart::field("user_id", uid.toUtf8()),
                                              http::FormPart::field("token", token),
                                              http::FormPart::field("original_error", "bench")};
            const std::optional<http::Response> r = bench::value(http::postMultipart(imageLink, parts, options));
            slowestMs = std::max(slowestMs, t.elapsed());
            // Any status other than 200, or no response, is recorded in `cut` as the status or "no
            // answer".
            if (r && r->status == 200)
                ++uploaded;
            else
                cut.append(r ? QString::number(r->status) : QStringLiteral("no answer"));
        }
        flood.stop();
        const double floodSeconds = since.elapsed() / 1000.0;
        std::printf("slow bodies at %d a second (whole heads of 5 MB uploads, then 1 KB), %zu over %.1f s:\n"
                    "  honest 2 MB uploads: %d of 10 (cut: %s), the slowest in %lld ms\n"
                    "  slow bodies closed meanwhile: %d (503: %d, 408: %d), held: %d; backend open files: %d\n",
                    perSecond, slow.size(), floodSeconds, uploaded,
                    cut.isEmpty() ? "none" : qPrintable(cut.join(QLatin1String(", "))), slowestMs,
                    count(slow, [](const Neighbour &n) { return n.closed; }),
                    count(slow, [](const Neighbour &n) { return n.status() == 503; }),
                    count(slow, [](const Neighbour &n) { return n.status() == 408; }),
                    count(slow, [](const Neighbour &n) { return !n.closed; }), openFiles(pid));
        // After the flood stops, waits for the held slow bodies to be dropped. The time printed is
        // measured from the flood's end.
        const bool allClosed = turnUntil([&] { return count(slow, [](const Neighbour &n) { return !n.closed; }) == 0; }, waitMs);
        std::printf("  %s %.1f s after the flood\n", allClosed ? "the held ones were closed" : "slow bodies still held",
                    since.elapsed() / 1000.0 - floodSeconds);
    }
    // A last ordinary request after all parts, then the child is killed, since its event loop has
    // no other way to end.
    askCap();
    backend.kill();
    backend.waitForFinished();
    return 0;
}
