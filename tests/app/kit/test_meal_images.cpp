/*
 * Checks how meal photo references are classified and resolved, how stored photos load and are
 * cached, what the MealImage view shows, which app pictures the asset provider serves, and how a
 * view is captured as PNG. Before each test, init builds a fresh environment and a cloud::Storage
 * rooted in its temporary directory, then registers that storage as the shared instance. Cleanup
 * reverses this, so no test sees another's files. Async storage calls are driven to completion
 * with QCoro::waitFor, and QML views are built and searched through KitTestEnv.
 */
#include "KitTestEnv.h"

#include "cloud/Storage.h"
#include "utils/MealImageLocator.h"
#include "utils/ScreenCapture.h"
#include "widgets/AssetImages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <QCoroTask>

Q_DECLARE_METATYPE(MealImageKind)

namespace {
// Encodes a solid-colour image of the given size as PNG bytes in memory, ready to upload or to
// decode as a photo.
QByteArray png(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class MealImagesTest : public QObject {
    Q_OBJECT
    KitTestEnv env;
    std::unique_ptr<cloud::Storage> storage;

    // Blocks until the upload finishes, so the object exists before the test goes on.
    void put(const QString &path, const QByteArray &bytes) { QCoro::waitFor(storage->putData(path, bytes)); }
    QString storageRoot() const { return QDir(storage->rootDir()).absolutePath(); }

private slots:
    void init()
    {
        env.setUp();
        storage = std::make_unique<cloud::Storage>(env.dir->path());
        cloud::Storage::setInstance(storage.get());
    }
    void cleanup()
    {
        env.tearDown();
        // The shared instance is cleared before the storage is destroyed, so it never points at a
        // freed object.
        cloud::Storage::setInstance(nullptr);
        storage.reset();
    }

    // An empty bucket means refFor gives no reference. Plain paths, and schemes other than http(s)
    // and gs, are storage paths in the default bucket. Storage links name their bucket and object,
    // with %2F decoded to /. A storage host with no object is still a storage link but has no
    // reference.
    void locator_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<MealImageKind>("kind");
        QTest::addColumn<QString>("bucket"); // empty: no storage object
        QTest::addColumn<QString>("path");
        const QString app = MealImageLocator::defaultBucket();
        QTest::newRow("storage path") << "meal_images/u1_1767250800000.jpg" << MealImageKind::storagePath << app
                                      << "meal_images/u1_1767250800000.jpg";
        QTest::newRow("gs link") << "gs://other-bucket/meal_images/a b.jpg" << MealImageKind::firebaseUrl
                                 << "other-bucket" << "meal_images/a b.jpg";
        QTest::newRow("download link")
            << "https://firebasestorage.googleapis.com/v0/b/nalvo-local/o/meal_images%2Fu1_1.jpg?alt=media&token=abc"
            << MealImageKind::firebaseUrl << "nalvo-local" << "meal_images/u1_1.jpg";
        QTest::newRow("public link") << "https://storage.googleapis.com/nalvo-local/meal_images/u1_1.jpg"
                                     << MealImageKind::firebaseUrl << "nalvo-local" << "meal_images/u1_1.jpg";
        QTest::newRow("storage host but no object") << "https://firebasestorage.googleapis.com/"
                                                    << MealImageKind::firebaseUrl << "" << "";
        QTest::newRow("outside link") << "https://images.example.com/p/1.jpg" << MealImageKind::externalUrl << ""
                                      << "";
        QTest::newRow("http outside link") << "http://example.com/1.jpg" << MealImageKind::externalUrl << "" << "";
        QTest::newRow("other scheme is a path") << "ftp://example.com/1.jpg" << MealImageKind::storagePath << app
                                                << "ftp://example.com/1.jpg";
        QTest::newRow("empty") << "" << MealImageKind::none << "" << "";
    }
    void locator()
    {
        QFETCH(QString, reference);
        QFETCH(MealImageKind, kind);
        QFETCH(QString, bucket);
        QFETCH(QString, path);
        // Kinds are compared through their string forms.
        QCOMPARE(toString(MealImageLocator::kindOf(reference)), toString(kind));
        const auto ref = MealImageLocator::refFor(reference);
        QCOMPARE(ref.has_value(), !bucket.isEmpty());
        if (ref) {
            QCOMPARE(ref->bucket, bucket);
            QCOMPARE(ref->fullPath, path);
        }
    }

    void locatorEdges()
    {
        // A missing reference (an empty optional) is of kind none.
        QVERIFY(MealImageLocator::kindOf(std::optional<QString>()) == MealImageKind::none);
        QCOMPARE(toString(MealImageKind::firebaseUrl), QString("MealImageKind.firebaseUrl"));
        // The local storage's own download links name their object.
        const QUrl link = QCoro::waitFor([&]() -> QCoro::Task<QUrl> {
            auto upload = storage->putData(QStringLiteral("meal_images/u1_2.jpg"), png(4, 4, Qt::red));
            co_await upload;
            auto url = storage->getDownloadURL(QStringLiteral("meal_images/u1_2.jpg"));
            co_return co_await url;
        }());
        QVERIFY(MealImageLocator::kindOf(link.toString()) == MealImageKind::firebaseUrl);
        QCOMPARE(MealImageLocator::refFor(link.toString())->fullPath, QString("meal_images/u1_2.jpg"));
        // Any other local file is no storage link: as a path it is refused.
        QVERIFY(MealImageLocator::kindOf(QStringLiteral("file:///etc/passwd")) == MealImageKind::storagePath);
        QVERIFY(!cloud::Storage::isValidPath(MealImageLocator::refFor(QStringLiteral("file:///etc/passwd"))->fullPath));
        QVERIFY(!mealImageProvider(QString()).has_value());
    }

    void storageImageIdentity()
    {
        // Identity comes from the bucket and the path together. Equal references compare equal,
        // hash alike and share a URL, while a different bucket changes all three.
        const FirebaseStorageImage a(StorageRef{"b", "meal_images/x.jpg"});
        const FirebaseStorageImage b(StorageRef{"b", "meal_images/x.jpg"});
        const FirebaseStorageImage c(StorageRef{"b2", "meal_images/x.jpg"});
        QCOMPARE(a.toString(), QString("FirebaseStorageImage(\"b/meal_images/x.jpg\")"));
        QCOMPARE(a.cacheKey(), QString("fbstorage:b/meal_images/x.jpg"));
        QVERIFY(a == b);
        QCOMPARE(qHash(a), qHash(b));
        QCOMPARE(a.url(), b.url()); // one decoded picture for both
        QVERIFY(!(a == c));
        QVERIFY(a.url() != c.url());
        // fromImageId reverses url(): the URL's path without its leading slash rebuilds the same
        // reference.
        QCOMPARE(FirebaseStorageImage::fromImageId(a.url().path().mid(1))->ref(), a.ref());
        QCOMPARE(a.maxSize(), qint64(15728640));
    }

    // Downloaded once: later loads come from the file cache, also after the
    // object is gone; the decode width scales the picture.
    void storedPhotoIsFetchedOnce()
    {
        put(QStringLiteral("meal_images/u1_3.png"), png(400, 200, Qt::blue));
        const FirebaseStorageImage source(*MealImageLocator::refFor(QStringLiteral("meal_images/u1_3.png")));
        const QImage full = QCoro::waitFor(source.load());
        QCOMPARE(full.size(), QSize(400, 200));
        // The object is deleted from storage, so the second load can only succeed from the file
        // cache.
        QVERIFY(QFile::remove(storage->rootDir() + "/meal_images/u1_3.png"));
        const QImage thumb = QCoro::waitFor(source.load(100));
        // The decode width of 100 keeps the 2:1 proportion, giving 100×50.
        QCOMPARE(thumb.size(), QSize(100, 50));
    }

    // What a MealImage view shows for each kind of reference.
    void mealImageView_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("state");
        QTest::newRow("stored photo") << "meal_images/good.png" << "ready";
        QTest::newRow("missing file") << "meal_images/missing.jpg" << "error";
        QTest::newRow("refused path") << "../cloud.sqlite" << "error";
        QTest::newRow("absolute path") << "/etc/passwd" << "error";
        QTest::newRow("over the limit") << "meal_images/huge.jpg" << "error";
        QTest::newRow("other bucket") << "gs://someone-else/meal_images/good.png" << "error";
        QTest::newRow("no reference") << "" << "error";
    }
    void mealImageView()
    {
        QFETCH(QString, reference);
        QFETCH(QString, state);
        // Each row stores a valid picture and writes huge.jpg one byte over defaultMaxSize, so the
        // "over the limit" row is refused for its size alone.
        put(QStringLiteral("meal_images/good.png"), png(60, 40, Qt::green));
        QFile huge(storage->rootDir() + "/meal_images/huge.jpg");
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(FirebaseStorageImage::defaultMaxSize + 1));
        huge.close();

        const QByteArray qml = "MealImage { objectName: \"image\"; width: 120; height: 80; imageWidth: 120; imageUrl: \""
                               + reference.toUtf8() + "\" }";
        QQuickItem *root = env.show(qml);
        QVERIFY(root);
        QQuickItem *image = env.find(root, "image");
        // Loading is asynchronous, so the state is polled until it matches.
        QTRY_COMPARE(image->property("loadState").toString(), state);
        // The fallback (the plate emoji by default) shows exactly when there is no picture.
        QCOMPARE(env.find(image, "errorView")->property("active").toBool(), state == "error");
        // The placeholder is inactive once loading has settled, whether it succeeded or failed.
        QVERIFY(!env.find(image, "placeholderView")->property("active").toBool());
    }

    void mealImageKeepsThePreviousPicture()
    {
        put(QStringLiteral("meal_images/a.png"), png(60, 40, Qt::green));
        QQuickItem *root = env.show("MealImage { objectName: 'image'; width: 120; height: 80; imageUrl: 'meal_images/a.png' }");
        QVERIFY(root);
        QQuickItem *image = env.find(root, "image");
        QTRY_COMPARE(image->property("loadState").toString(), QString("ready"));
        // b.png is missing. Right after the switch, lastReady still holds the provider URL of the
        // picture that last loaded.
        image->setProperty("imageUrl", "meal_images/b.png"); // not there (yet)
        QCOMPARE(image->property("lastReady").toUrl(),
                 mealImageProvider(QStringLiteral("meal_images/a.png"))->url);
    }

    // A view is captured at three pixels per point and encoded as PNG.
    // App pictures through image://asset/: only what lies under pics/.
    void assetImages_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("served");
        QTest::newRow("coach picture") << "pics/assistants_emojis/1.webp" << true;
        QTest::newRow("no such picture") << "pics/assistants_emojis/0.webp" << false;
        QTest::newRow("outside pics") << "fonts/readex-pro-400.ttf" << false;
        QTest::newRow("climbing out") << "pics/../fonts/readex-pro-400.ttf" << false;
    }
    void assetImages()
    {
        QFETCH(QString, path);
        QFETCH(bool, served);
        QCOMPARE(AssetImages::url(path), served ? "image://asset/" + path : QString());
        AssetImages provider;
        QSize size;
        // The requested 26×26 size is the size handed back for every served picture.
        const QImage image = provider.requestImage(path, &size, QSize(26, 26));
        QCOMPARE(!image.isNull(), served);
        if (served) QCOMPARE(image.size(), QSize(26, 26));
    }

    void captureIsPngAtThreeTimes()
    {
        // A 100×40 card with a blue child over its right half, so the left half shows red.
        QQuickItem *root = env.show("Rectangle {\n"
                                    "  objectName: 'card'; x: 10; y: 10; width: 100; height: 40; color: 'red'\n"
                                    "  Rectangle { x: 50; width: 50; height: 40; color: 'blue' }\n"
                                    "}");
        QVERIFY(root);
        QQuickItem *card = env.find(root, "card");
        const auto bytes = QCoro::waitFor(captureBoundaryPng(card));
        QVERIFY(bytes.has_value());
        // A PNG starts with the byte 0x89 followed by "PNG".
        QVERIFY(bytes->startsWith("\x89PNG"));
        const QImage image = QImage::fromData(*bytes, "PNG");
        // At three pixels per point the 100×40 card becomes 300×120. Pixel 60 is point 20, in the
        // red half, and pixel 240 is point 80, in the blue child.
        QCOMPARE(image.size(), QSize(300, 120));
        QCOMPARE(image.pixelColor(60, 60), QColor(Qt::red));
        QCOMPARE(image.pixelColor(240, 60), QColor(Qt::blue));

        // An item that belongs to no window cannot be captured, so no bytes come back.
        QQuickItem detached;
        QVERIFY(!QCoro::waitFor(captureBoundaryPng(&detached)).has_value());
    }
};

QTEST_MAIN(MealImagesTest)
#include "test_meal_images.moc"
