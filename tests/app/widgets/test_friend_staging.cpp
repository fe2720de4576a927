/*
 * Tests how the friend-food widget feed chooses a friend's newest meal that has a picture,
 * re-encodes that picture and stages it with the friend's name, meal label and time in the shared
 * app-group store. Each test opens the fixture with a profile that lists one friend. Before the
 * stores start, it writes that friend's name and installs a local Storage. Meals are written
 * straight into the cloud, and pictures come from that storage or from a small local HTTP server.
 * The feed starts with bindFriendFeed, and results are read back from the store and from the
 * "Widget reload" console lines that friendReloads counts.
 */
#include "WidgetFixture.h"

#include "cloud/Storage.h"
#include "facility/DataDir.h"
#include "models/MealModel.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QTcpServer>
#include <QTcpSocket>

namespace {
// A solid-colour picture of the given size; `comment` is stored as a text key so the tests can
// check that re-encoding drops it.
QByteArray jpeg(int w, int h, const QString &comment = {})
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    if (!comment.isEmpty()) image.setText("Description", comment);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpeg").write(image);
    return buffer.data();
}

// The same JPEG with an EXIF block saying "turn 90 degrees clockwise to show".
QByteArray rotatedJpeg(int w, int h)
{
    const QByteArray exif = QByteArray("Exif\0\0", 6)
        + QByteArray::fromHex("4d4d002a00000008" "0001" "011200030000000100060000" "00000000");
    QByteArray segment = QByteArray::fromHex("ffe1");
    // The segment's length counts its own two length bytes, hence the + 2, and is written high
    // byte first.
    const int length = int(exif.size()) + 2;
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(exif);
    QByteArray bytes = jpeg(w, h);
    // The segment is spliced in after the file's first two bytes, ahead of the rest of the image
    // data.
    return bytes.left(2) + segment + bytes.mid(2);
}

// Decodes the bytes and returns the picture's size; unreadable bytes give a null image.
QSize sizeOf(const QByteArray &bytes)
{
    QBuffer b;
    b.setData(bytes);
    QImageReader reader(&b);
    return reader.read().size();
}

// Answers GET /<name> with what `answers` holds for it (status, body);
// a name it does not know is never answered.
class PictureServer : public QTcpServer {
public:
    // Keyed by path without the leading slash; hits counts every request, including those that get
    // no answer.
    QHash<QString, QPair<int, QByteArray>> answers;
    QHash<QString, int> hits;
    PictureServer()
    {
        // Port 0 lets the system choose a free port; url() reads it back with serverPort().
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    // The request line's second space-separated word is the path; mid(1) drops the
                    // leading slash. The whole request is assumed to arrive in one read.
                    const QString path = QString::fromLatin1(request.split(' ').value(1)).mid(1);
                    ++hits[path];
                    // An unknown path gets no reply and the socket stays open, which simulates a
                    // download that never comes.
                    if (!answers.contains(path)) return;
                    const auto [status, body] = answers.value(path);
                    // A minimal reply: status, Content-Length, Connection: close, then the body,
                    // after which the connection is closed.
                    s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Length: "
                             + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString url(const QString &name) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(name); }
};
} // namespace

class TestFriendStaging : public QObject, WidgetFixture {
    Q_OBJECT
    std::unique_ptr<cloud::Storage> storage;
    // Must match the key in the profile's friends map and the folder in the storage paths.
    const QString friendId = QStringLiteral("friend1");

    // A null emoji leaves the field unset, while "" stores an empty emoji; an empty imageUrl
    // leaves the picture unset. The timestamp is `minutesAgo` before the fixed clock.
    void putFriendMeal(const QString &id, const QString &imageUrl, int minutesAgo, const QString &emoji = {})
    {
        MealModel m;
        m.userId = friendId;
        m.date = todayKey();
        m.name = QStringLiteral("Salad");
        m.mealType = QStringLiteral("lunch");
        m.source = QStringLiteral("camera");
        if (!emoji.isNull()) m.emoji = emoji;
        if (!imageUrl.isEmpty()) m.imageUrl = imageUrl;
        m.timestamp = Clock::now().addSecs(-60 * minutesAgo);
        put("meals/" + id, m.toFirestore());
    }
    void putPicture(const QString &path, const QByteArray &bytes) { QCoro::waitFor(storage->putData(path, bytes)); }
    // Counts the console reload lines whose kind is the friend-food widget's.
    int friendReloads() const { return int(reloads().count(WidgetReload::kFriendFood)); }
    QString image() const { return store().text("friendFoodImage").value_or("<none>"); }

private slots:
    void init()
    {
        // The callback runs on the new cloud before the stores start, so the friend's profile and
        // the storage are in place when the feed first reads them.
        open({{"friends", QVariantMap{{friendId, true}}}}, [this] {
            writeProfile(friendId, {{"name", "Huda"}});
            storage = std::make_unique<cloud::Storage>(DataDir::path());
            cloud::Storage::setInstance(storage.get());
        });
        // Waits until the subscription to the one listed friend is live before any test writes
        // meals.
        QTRY_COMPARE(meals->friendSubscriptionCount(), 1);
        // The day's figures are not published here: the day's feed is not bound.
        consoleLines().clear();
    }
    void cleanup()
    {
        close();
        // The instance is unset before the storage is destroyed, so it never points to freed
        // storage.
        cloud::Storage::setInstance(nullptr);
        storage.reset();
    }

    void reencodedSides_data()
    {
        QTest::addColumn<QSize>("in");
        QTest::addColumn<QSize>("out");
        // The shorter side is capped at 600 and the picture is never enlarged: for 4000x3000 the
        // short side is 3000, the scale is 600/3000 = 0.2, giving 800x600. 1000x500 keeps its size
        // because 500 is under the cap.
        QTest::newRow("landscape") << QSize(4000, 3000) << QSize(800, 600);
        QTest::newRow("portrait") << QSize(3000, 4000) << QSize(600, 800);
        QTest::newRow("small: never up") << QSize(300, 200) << QSize(300, 200);
        QTest::newRow("one short side") << QSize(1000, 500) << QSize(1000, 500);
    }
    void reencodedSides()
    {
        QFETCH(QSize, in);
        QFETCH(QSize, out);
        const QByteArray result = FriendFoodWidget::reencode(jpeg(in.width(), in.height(), "secret place"));
        QCOMPARE(sizeOf(result), out);
        QBuffer b;
        b.setData(result);
        QImageReader reader(&b);
        // The output is always JPEG, and the input's text keys do not survive.
        QCOMPARE(reader.format(), "jpeg");
        QVERIFY(reader.textKeys().isEmpty());
    }
    void reencodingAppliesTheOrientation()
    {
        // 40x20 marked for rotation comes back 20x40, so the rotation is applied to the pixels;
        // bytes that are no picture give an empty result.
        QCOMPARE(sizeOf(FriendFoodWidget::reencode(rotatedJpeg(40, 20))), QSize(20, 40));
        QVERIFY(FriendFoodWidget::reencode("not a picture").isEmpty());
    }

    void stagesTheNewestMealWithAPicture()
    {
        putPicture("meal_images/friend1/old.jpg", jpeg(1200, 900));
        // The older meal has a picture and the newer one has none, so the older one is staged.
        putFriendMeal("old", "meal_images/friend1/old.jpg", 30, "🥗");
        putFriendMeal("new", QString(), 5);
        bindFriendFeed();
        QTRY_COMPARE(friendReloads(), 1);
        // The picture is stored as base64 on one line: 1200x900 is re-encoded to 800x600.
        QCOMPARE(sizeOf(QByteArray::fromBase64(image().toLatin1())), QSize(800, 600));
        QVERIFY(!image().contains('\n'));
        QCOMPARE(store().text("friendName"), "Huda");
        // The label is the emoji, a space, then the meal name.
        QCOMPARE(store().text("friendMeal"), "🥗 Salad");
        // The staged time is the meal's own timestamp, 1800 s (30 minutes) before now.
        QCOMPARE(store().integer("friendTimeMs"), Clock::now().addSecs(-1800).toMSecsSinceEpoch());

        // Without an emoji the label is the name alone; a newer meal is staged.
        putPicture("meal_images/friend1/b.jpg", jpeg(100, 100));
        putFriendMeal("b", "meal_images/friend1/b.jpg", 1, "");
        QTRY_COMPARE(friendReloads(), 2);
        QCOMPARE(store().text("friendMeal"), "Salad");

        // Its deletion, with no other picture left, clears once and keeps the time.
        const qint64 time = *store().integer("friendTimeMs");
        QCoro::waitFor(db->doc("meals/b").remove());
        // With both pictured meals gone, the store is cleared in a single reload (3, not 4), and
        // the last time stays.
        QCoro::waitFor(db->doc("meals/old").remove());
        QTRY_COMPARE(friendReloads(), 3);
        QCOMPARE(image(), "");
        QCOMPARE(store().text("friendName"), "");
        QCOMPARE(store().text("friendMeal"), "");
        QCOMPARE(store().integer("friendTimeMs"), time);
        // A meal without a picture is still seen as a change, but staging nothing new triggers no
        // reload.
        putFriendMeal("c", QString(), 0);
        QVERIFY(!FriendFoodWidget::isIdle()); // the change is seen
        QTRY_VERIFY(FriendFoodWidget::isIdle());
        QCOMPARE(friendReloads(), 3);
    }

    void burstsStageOnce()
    {
        PictureServer server;
        server.answers.insert("a.jpg", {200, jpeg(50, 50)});
        bindFriendFeed();
        // Two writes back to back after binding lead to one reload and one download.
        putFriendMeal("a", server.url("a.jpg"), 3);
        putFriendMeal("z", QString(), 9);
        QTRY_COMPARE(friendReloads(), 1);
        QTRY_VERIFY(FriendFoodWidget::isIdle());
        QCOMPARE(friendReloads(), 1);
        QCOMPARE(server.hits.value("a.jpg"), 1);
    }

    void aMissingPictureIsTriedAgainOnTheNextChange()
    {
        PictureServer server;
        // A 404 stages nothing and triggers no reload.
        server.answers.insert("a.jpg", {404, "gone"});
        putFriendMeal("a", server.url("a.jpg"), 3);
        bindFriendFeed();
        QTRY_COMPARE(server.hits.value("a.jpg"), 1);
        QTRY_VERIFY(FriendFoodWidget::isIdle()); // the answer is handled
        QCOMPARE(friendReloads(), 0);
        QCOMPARE(image(), "<none>");
        server.answers.insert("a.jpg", {200, jpeg(60, 40)});
        // Any later friend-meal change retries the picture; 60x40 is under the cap, so it keeps
        // its size.
        putFriendMeal("z", QString(), 9);
        QTRY_COMPARE(friendReloads(), 1);
        QCOMPARE(sizeOf(QByteArray::fromBase64(image().toLatin1())), QSize(60, 40));
    }

    void downloadsAreBounded_data()
    {
        QTest::addColumn<bool>("web");
        QTest::addColumn<QString>("answer"); // "large" or "silent"
        QTest::newRow("storage object over the limit") << false << "large";
        QTest::newRow("web picture over the limit") << true << "large";
        QTest::newRow("web picture that never comes") << true << "silent";
    }
    void downloadsAreBounded()
    {
        QFETCH(bool, web);
        QFETCH(QString, answer);
        // One byte over the download limit.
        const QByteArray large(FriendFoodWidget::kMaxDownloadBytes + 1, 'x');
        PictureServer server;
        if (answer == "large") server.answers.insert("a.jpg", {200, large});
        if (!web) putPicture("meal_images/friend1/a.jpg", large);
        // A short timeout so the row whose download never comes ends quickly.
        FriendFoodWidget::setLoadTimeoutMs(300);
        putFriendMeal("a", web ? server.url("a.jpg") : "meal_images/friend1/a.jpg", 3);
        bindFriendFeed();
        // Each case fails with exactly one load error and stages nothing.
        QTRY_COMPARE(linesStartingWith("FriendFoodWidget.loadBytes error: ").size(), 1);
        QCOMPARE(image(), "<none>");
        QCOMPARE(friendReloads(), 0);
    }

    void aPictureLeftBehindIsCleared()
    {
        // An earlier run (or another account) staged a picture; nothing to show now.
        QVERIFY(store().set({{"friendFoodImage", "AAAA"}, {"friendName", "Other"}, {"friendMeal", "Soup"}}));
        // With no friend meal to show, the leftover fields are cleared to "" in one reload.
        bindFriendFeed();
        QTRY_COMPARE(friendReloads(), 1);
        QCOMPARE(image(), "");
        QCOMPARE(store().text("friendName"), "");
    }
};

// Runs the tests under a full application, which the image work relies on.
QTEST_MAIN(TestFriendStaging)
#include "test_friend_staging.moc"
