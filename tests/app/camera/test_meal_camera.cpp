/*
 * Checks the meal camera's local steps without any cloud. It covers whether a chosen file is kept
 * or rewritten as a JPEG, when a file counts as a usable JPEG, and how the re-encoder shrinks and
 * turns pictures. It also checks the corner guide drawn over the preview and how the two backend
 * calls' replies are read and their request bodies built. Each slot gets a fresh test ground and
 * an English locale from init, and loses the ground in cleanup. The pictures folder lives as long
 * as the test object, and rows overwrite files in it by name.
 */
#include "support/TestGround.h"

#include "device/JpegEncoder.h"
#include "facility/DataDir.h"
#include "screens/camera/CameraScreenState.h"
#include "screens/camera/GuidingOverlayPainter.h"
#include "translations/AppTranslations.h"
#include "services/BackendClient.h"

#include <QCoroTask>
#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QtTest>

namespace {

// A JPEG of noise padded after its end marker to exactly `size` bytes
// (readers stop at the marker).
QByteArray jpegOfSize(qint64 size)
{
    // A larger target needs a larger noise picture so padding stays possible. The fixed seed makes
    // the encoded size repeat from run to run. The qFatal stops the run if the picture already
    // exceeds the target, since padding can only make it bigger.
    const int side = size > 1000000 ? 500 : 100;
    QImage image(side, side, QImage::Format_RGB32);
    QRandomGenerator rng(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) image.setPixel(x, y, rng.generate());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.write(image);
    QByteArray data = buffer.data();
    if (data.size() > size) qFatal("The fixture picture is larger than %lld bytes", size);
    // Zero bytes after the end fill the file to the exact size the bound rows need.
    data.append(QByteArray(size - data.size(), '\0'));
    return data;
}

} // namespace

// The meal camera's parts that need no cloud: JPEG normalisation, the
// re-encoder's size and orientation, the guide's geometry and the readings
// of the two services' replies.
class MealCameraTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> ground;
    // Shared by every slot and removed with the object; rows reuse names, so writes truncate or
    // replace.
    QTemporaryDir pictures;

private slots:
    void init()
    {
        // A fresh data area for each slot, so temp files written by convertToJpg never reach the
        // next slot.
        ground = freshTestGround();
        AppTranslations::setCurrentLocale(QLocale("en_US"));
    }
    void cleanup()
    {
        clearTestGround();
        ground.reset();
    }

    void convertToJpg_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size"); // 0: a plain PNG
        QTest::addColumn<bool>("kept");
        // Rows pin the rule: a JPEG is kept only when its size is strictly between 51,200 and
        // 2,097,152 bytes. The extension check ignores case, and a PNG is always rewritten.
        QTest::newRow("jpg at the lower bound") << "a.jpg" << qint64(51200) << false;
        QTest::newRow("jpg just above it") << "b.jpg" << qint64(51201) << true;
        QTest::newRow("jpg just below the upper bound") << "c.jpg" << qint64(2097151) << true;
        QTest::newRow("jpg at the upper bound") << "d.jpg" << qint64(2097152) << false;
        QTest::newRow("upper-case JPEG") << "e.JPEG" << qint64(60000) << true;
        QTest::newRow("png in range") << "f.png" << qint64(0) << false;
    }
    void convertToJpg()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(bool, kept);
        const QString path = pictures.filePath(name);
        if (size) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(jpegOfSize(size));
        } else {
            QImage image(300, 200, QImage::Format_RGB32);
            image.fill(Qt::darkGreen);
            QVERIFY(image.save(path, "png"));
        }
        // waitFor runs the coroutine to its end on this thread.
        const std::optional<QString> out = QCoro::waitFor(CameraScreenState::convertToJpg(path));
        QVERIFY(out);
        if (kept) {
            QCOMPARE(*out, path);
            return;
        }
        // A rewritten picture is a new img_-prefixed file in the app's temp folder, and it must
        // itself pass isUsableJpeg.
        QVERIFY(QFileInfo(*out).fileName().startsWith("img_"));
        QVERIFY(out->startsWith(DataDir::tempPath() + '/'));
        QVERIFY(CameraScreenState::isUsableJpeg(*out));
        // The user's own file is left as it was.
        QCOMPARE(QFileInfo(path).size(), size ? size : QFileInfo(path).size());
    }

    void missingFileGivesNothing()
    {
        // A path that does not exist yields no result rather than a file.
        QVERIFY(!QCoro::waitFor(CameraScreenState::convertToJpg(pictures.filePath("none.jpg"))));
    }

    void usableJpeg_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("usable");
        // 100 bytes is the smallest accepted size, and the file must also start with the same two
        // bytes, so a PNG header or an empty file fails.
        QTest::newRow("99 bytes") << (QByteArray("\xFF\xD8", 2) + QByteArray(97, 'x')) << false;
        QTest::newRow("100 bytes") << (QByteArray("\xFF\xD8", 2) + QByteArray(98, 'x')) << true;
        QTest::newRow("no start marker") << (QByteArray("\x89PNG") + QByteArray(200, 'x')) << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void usableJpeg()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, usable);
        const QString path = pictures.filePath("out.jpg");
        QFile f(path);
        // Truncate matters because every row writes the same file; without it a shorter row would
        // keep the tail of a longer one.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        QCOMPARE(CameraScreenState::isUsableJpeg(path), usable);
    }

    void reencodedSize_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("expected");
        // The short side comes down to 1,080 keeping the ratio: 3,000 → 1,080 and 4,000 × 1,080 /
        // 3,000 = 1,440. A picture already under the limit is not enlarged.
        QTest::newRow("12 MP reduced to a short side of 1080") << QSize(4000, 3000) << QSize(1440, 1080);
        QTest::newRow("small kept") << QSize(800, 600) << QSize(800, 600);
    }
    void reencodedSize()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, expected);
        QImage image(source, QImage::Format_RGB32);
        image.fill(Qt::gray);
        const QString in = pictures.filePath("big.png");
        QVERIFY(image.save(in));
        const QString out = pictures.filePath("big.jpg");
        QVERIFY(JpegEncoder::compressNow(in, out, JpegOptions{85, 1080, 1080}));
        QCOMPARE(QImageReader(out).size(), expected);
    }

    // A picture whose EXIF says "turned a quarter" comes out upright. The
    // EXIF block is written by hand: Qt's writer turns the pixels instead.
    void exifOrientationApplied()
    {
        QImage image(200, 100, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer plain;
        plain.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&plain, "jpeg"));
        // APP1 "Exif", big-endian TIFF, one entry: orientation (0x0112) = 6.
        const QByteArray exif = QByteArray::fromHex("FFE10022"
                                                    "457869660000"
                                                    "4D4D002A00000008"
                                                    "0001"
                                                    "011200030000000100060000"
                                                    "00000000");
        QByteArray data = plain.data();
        // The block goes right after the first two bytes, ahead of the segments Qt wrote.
        data.insert(2, exif);
        const QString in = pictures.filePath("turned.jpg");
        QFile file(in);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
        file.close();
        // First shows that Qt reads the hand-made tag as a quarter turn, so the final size check
        // can pass only if the encoder applied the turn.
        QCOMPARE(QImageReader(in).transformation(), QImageIOHandler::TransformationRotate90);
        const QString out = pictures.filePath("upright.jpg");
        QVERIFY(JpegEncoder::compressNow(in, out, JpegOptions{85, 1080, 1080}));
        QImageReader reader(out);
        // Auto-transform is off so the reader reports the stored pixels: 200 × 100 turned into 100
        // × 200.
        reader.setAutoTransform(false);
        QCOMPARE(reader.size(), QSize(100, 200));
    }

    void guideForAPhoneScreen()
    {
        // 390 x 844: frame 312 wide from x 39, 374.4 high from y 184.8.
        const QPainterPath path = GuidingOverlayPainter::guidePath(QSizeF(390, 844));
        // The frame's box is 312 wide, centred across 390, and 374.4 high, starting at 184.8.
        QCOMPARE(path.boundingRect(), QRectF(39, 184.8, 312, 374.4));
        QList<QPointF> starts, ends;
        // Each moveTo opens one corner's path; the element before it ends the previous corner, and
        // the last element ends the final one.
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                starts << QPointF(e);
                if (i > 0) ends << QPointF(path.elementAt(i - 1));
            }
        }
        ends << QPointF(path.elementAt(path.elementCount() - 1));
        const auto near = [](QList<QPointF> got, QList<QPointF> want) {
            if (got.size() != want.size()) return false;
            for (int i = 0; i < got.size(); ++i)
                if (QLineF(got[i], want[i]).length() > 1e-9) return false;
            return true;
        };
        // Top left, bottom left, top right, bottom right; arms of 62.4.
        QVERIFY(near(starts, {{101.4, 184.8}, {39, 496.8}, {288.6, 184.8}, {351, 496.8}}));
        // Each corner runs from its horizontal arm's end round to its vertical arm's end. For
        // example, top left goes from (101.4, 184.8) to (39, 247.2), where 101.4 = 39 + 62.4 and
        // 247.2 = 184.8 + 62.4.
        QVERIFY(near(ends, {{39, 247.2}, {101.4, 559.2}, {351, 247.2}, {288.6, 559.2}}));
        // The corner rounds from 15 before it to 15 after it.
        QCOMPARE(QPointF(path.elementAt(1)), QPointF(54, 184.8));
    }

    void fallbackReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("failure"); // "*": any parse error text
        // Rows pin how a status is read. 405 and 401 give fixed texts whatever the message, while
        // 400 and other errors use the body's message or a default. A 200 counts only with status
        // success and a url; otherwise it uses the message or an upload-failure text. An
        // unparseable body gives some non-empty error, so that row only checks that there is text.
        QTest::newRow("405") << 405 << QByteArray(R"({"message":"m"})") << "" << "Invalid request method";
        QTest::newRow("400 with message") << 400 << QByteArray(R"({"message":"Too big"})") << "" << "Too big";
        QTest::newRow("400 without") << 400 << QByteArray("{}") << "" << "Invalid data sent";
        QTest::newRow("401") << 401 << QByteArray(R"({"message":"m"})") << "" << "Authentication failed";
        QTest::newRow("other with message") << 500 << QByteArray(R"({"message":"Boom"})") << "" << "Boom";
        QTest::newRow("other without") << 503 << QByteArray("{}") << "" << "An unexpected error occurred";
        QTest::newRow("200 success") << 200 << QByteArray(R"({"status":"success","url":"u"})") << "u" << "";
        QTest::newRow("200 without url") << 200 << QByteArray(R"({"status":"success"})") << ""
                                         << "Failed to upload image";
        QTest::newRow("200 without status") << 200 << QByteArray(R"({"url":"u","message":"No"})") << "" << "No";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "" << "*";
    }
    void fallbackReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, url);
        QFETCH(QString, failure);
        // On failure the url is empty, and on success the failure text is.
        const BackendClient::ImageLinkOutcome outcome = BackendClient::imageLinkOutcome(status, body);
        QCOMPARE(outcome.url, url);
        if (failure == "*") QVERIFY(!outcome.failure.isEmpty());
        else QCOMPARE(outcome.failure, failure);
    }

    void analysisRequestKeysInOrder()
    {
        // The three-part last argument supplies user_id, token and lang, as the expected body
        // shows.
        const QByteArray body = BackendClient::photoAnalysisBody("meal_images/u_1.jpg", "", "lunch", "2026-03-01", {"u", "t", "en"});
        // Compared as raw bytes, so the key order and the compact form are fixed along with the
        // values.
        QCOMPARE(body, QByteArray(R"({"storage_path":"meal_images/u_1.jpg","notes":"","user_id":"u","token":"t",)"
                                  R"("meal_type":"lunch","date":"2026-03-01","lang":"en"})"));
    }
};

QTEST_MAIN(MealCameraTest)
#include "test_meal_camera.moc"
