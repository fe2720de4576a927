/*
 * Tests IdleProbe, which names what is still loading in a window: live queries and document
 * listeners before their first answer, HTTP requests, streamed replies while data flows, network
 * images, finite animations, and extra names from a callback. Once started, it emits settled with
 * a ceiling-reached flag and the names still pending. A local HoldingServer keeps each connection
 * unanswered until the test replies, so every kind of work can be seen both in flight and after it
 * ends. Each test gets a fresh cloud and an exposed window, and cleanup waits until PendingWork is
 * idle.
 */
#include "support/LocalCloudFixture.h"

#include "facility/PendingWork.h"
#include "http/Http.h"
#include "utils/IdleProbe.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// A server that holds every request until told to answer.
class HoldingServer : public QObject {
public:
    HoldingServer()
    {
        // Listens on whatever localhost port the system assigns and keeps each accepted socket
        // without replying.
        server.listen(QHostAddress::LocalHost);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) held.append(s);
        });
    }
    QUrl url(const QString &path = QStringLiteral("/x")) const
    {
        // Builds the URL from the port the server was given; every path is held the same way.
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(path));
    }
    void send(const QByteArray &bytes)
    {
        for (QTcpSocket *s : std::as_const(held)) s->write(bytes);
    }
    void answer(const QByteArray &type = "text/plain", const QByteArray &body = "ok")
    {
        // A complete response with Content-Length and Connection: close, so the client can finish
        // the reply.
        send("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size())
             + "\r\nConnection: close\r\n\r\n" + body);
    }
    QTcpServer server;
    QList<QPointer<QTcpSocket>> held;
};

// Awaits one GET and sets *done only once the reply has finished.
QCoro::Task<void> fetch(QUrl url, bool *done)
{
    auto reply = http::get(url);
    co_await reply;
    *done = true;
}

class IdleProbeTest : public QObject {
    Q_OBJECT
    LocalCloudFixture cloud;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QPointer<QQuickItem> root;

    // Builds an item from QML source under the window's content item and keeps it in root for
    // cleanup. On a QML error it logs the errors and returns null, which each caller checks.
    QQuickItem *show(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n" + qml, QUrl());
        root = qobject_cast<QQuickItem *>(component.create());
        if (!root) {
            qWarning() << component.errors();
            return nullptr;
        }
        root->setParentItem(window->contentItem());
        return root;
    }

private slots:
    void init()
    {
        cloud.openCloud();
        window = std::make_unique<QQuickWindow>();
        window->resize(200, 200);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        // The item is deleted before the window, and pending work must drain after the cloud
        // closes so that nothing carries into the next test.
        delete root;
        window.reset();
        cloud.closeCloud();
        QTRY_VERIFY(PendingWork::idle());
    }

    // Each kind of loading is named while it runs and gone once it is done.
    void namesWhatLoadsUntilItIsDone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("live query before its first answer") << "query" << "live query";
        QTest::newRow("document listener before its first answer") << "document" << "live query";
        QTest::newRow("request in flight") << "request" << "http request";
        QTest::newRow("picture from the network") << "image" << "image";
        QTest::newRow("animation with an end") << "animation" << "animation";
        QTest::newRow("what the app adds") << "extra" << "meals history";
    }
    void namesWhatLoadsUntilItIsDone()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        HoldingServer server;
        bool historyIn = false;
        // The callback names meals history until historyIn is set. For every kind except extra it
        // is set at once, so only that row ever sees the name.
        IdleProbe probe(window.get(), [&] { return historyIn ? QStringList() : QStringList{QStringLiteral("meals history")}; });
        if (kind != QLatin1String("extra")) historyIn = true;

        std::optional<cloud::ListenerRegistration> listener;
        std::optional<QCoro::Task<void>> request;
        bool answered = false;
        if (kind == QLatin1String("query"))
            listener = cloud.db->collection(QStringLiteral("meals")).addSnapshotListener([&](const auto &, const auto &) { answered = true; });
        else if (kind == QLatin1String("document"))
            listener = cloud.db->doc(QStringLiteral("users/a")).addSnapshotListener([&](const auto &, const auto &) { answered = true; });
        else if (kind == QLatin1String("request"))
            request = fetch(server.url(), &answered);
        else if (kind == QLatin1String("image"))
            QVERIFY(show("Image { source: \"" + server.url(QStringLiteral("/p.png")).toString().toUtf8() + "\" }"));
        else if (kind == QLatin1String("animation"))
            QVERIFY(show("Rectangle { width: 10; height: 10; NumberAnimation on x { from: 0; to: 100; duration: 300 } }"));

        // Checked with no waiting, because each kind is registered as soon as it starts.
        QCOMPARE(probe.pending().count(name), 1);
        if (kind == QLatin1String("request") || kind == QLatin1String("image")) {
            // Request and image wait until the server holds the connection, then receive one
            // plain-text answer.
            QTRY_COMPARE(server.held.size(), 1);
            server.answer();
        }
        if (kind == QLatin1String("extra")) historyIn = true;
        // If the wait fails, the message shows whatever is still pending.
        QTRY_VERIFY2(probe.pending().isEmpty(), qPrintable(probe.pending().join(u',')));
        // Listeners and requests must also have delivered their answer, not just left the list.
        if (listener || request) QVERIFY(answered);
        if (listener) listener->remove();
    }

    void listenerRemovedBeforeItsAnswerEndsItsWait()
    {
        IdleProbe probe(window.get());
        auto listener = cloud.db->collection(QStringLiteral("meals")).addSnapshotListener([](const auto &, const auto &) {});
        QCOMPARE(probe.pending(), QStringList{QStringLiteral("live query")});
        // The wait ends as soon as the listener is removed, with no event loop turn in between.
        listener.remove();
        QCOMPARE(probe.pending(), QStringList());
    }

    // A streamed reply counts while pieces arrive, not while the server holds it.
    void silentStreamStopsCounting()
    {
        HoldingServer server;
        IdleProbe probe(window.get());
        auto reply = http::StreamedReply::post(server.url(), "{}");
        QTRY_COMPARE(server.held.size(), 1);
        server.send("HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\n\r\ndata: 1\n\n");
        // After the headers and a first event, the reply counts as a streamed reply.
        QCOMPARE(probe.pending(), QStringList{QStringLiteral("streamed reply")});
        // With nothing further sent, it stops counting within three seconds even though the
        // connection stays open.
        QTRY_COMPARE_WITH_TIMEOUT(probe.pending(), QStringList(), 3000);
        server.send("data: 2\n\n");
        // A new piece makes it count again.
        QTRY_COMPARE(probe.pending(), QStringList{QStringLiteral("streamed reply")});
        reply.reset();
        // Destroying the reply removes it at once.
        QCOMPARE(probe.pending(), QStringList());
    }

    // Settles on the view's last state: moves without an Animation of their
    // own have ended, endless ones are paused, and the ceiling is not hit.
    void settlesOnceEverythingHasStopped()
    {
        QQuickItem *item = show(R"(
            Item {
                Rectangle { objectName: "moved"; width: 10; height: 10; Behavior on x { NumberAnimation { duration: 400 } } }
                Rectangle { width: 10; height: 10; RotationAnimation on rotation { objectName: "spin"; from: 0; to: 360; duration: 500; loops: Animation.Infinite } }
                Rectangle { width: 10; height: 10; RotationAnimator on rotation { objectName: "spinner"; from: 0; to: 360; duration: 500; loops: Animation.Infinite } }
            })");
        QVERIFY(item);
        auto *moved = item->findChild<QQuickItem *>(QStringLiteral("moved"));
        // Setting x starts the Behavior's 400 ms animation before the probe begins.
        moved->setX(150);
        IdleProbe probe(window.get());
        QSignalSpy settled(&probe, &IdleProbe::settled);
        // The 10000 ms ceiling is far beyond the 400 ms move, so settling has to come from
        // everything stopping.
        probe.start(10000, 20, 4);
        QVERIFY(settled.wait(8000));
        // false means the probe settled without reaching the ceiling.
        QCOMPARE(settled.at(0).at(0).toBool(), false);
        QCOMPARE(moved->x(), 150.0);
        // The endless RotationAnimation is left paused and the endless Animator no longer running.
        QVERIFY(item->findChild<QObject *>(QStringLiteral("spin"))->property("paused").toBool());
        QVERIFY(!item->findChild<QObject *>(QStringLiteral("spinner"))->property("running").toBool());
    }

    void ceilingEndsTheWaitWithWhatIsStillPending()
    {
        HoldingServer server;
        IdleProbe probe(window.get());
        bool answered = false;
        auto request = fetch(server.url(), &answered);
        QSignalSpy settled(&probe, &IdleProbe::settled);
        // A 300 ms ceiling while a request is held: settled reports true and names the request as
        // still pending.
        probe.start(300, 20, 4);
        QVERIFY(settled.wait(5000));
        QCOMPARE(settled.at(0).at(0).toBool(), true);
        QCOMPARE(settled.at(0).at(1).toStringList(), QStringList{QStringLiteral("http request")});
        // Answered afterwards so the coroutine finishes and cleanup finds nothing pending.
        server.answer();
        QTRY_VERIFY(answered);
    }
};

QTEST_MAIN(IdleProbeTest)
#include "test_idle_probe.moc"
