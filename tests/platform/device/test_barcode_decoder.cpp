/*
 * Qt Test cases check that BarcodeDecoder reports EAN, UPC and Code 128 symbols and ignores QR,
 * Code 39 and Data Matrix, and that it returns nothing for a blank or null image. They also check
 * that a frame submitted while a decode is running is refused. Finally, they check that
 * CameraDevice plays a folder of pictures when a fixture folder is set. The fixture folder is set
 * through a static call before a camera is built, and the last test clears it again.
 */
#include "device/BarcodeDecoder.h"
#include "device/CameraDevice.h"
#include "support/BarcodeImages.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using ZXing::BarcodeFormat;

// Registering BarcodeFormat lets it serve as a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(BarcodeFormat)

class TestBarcodeDecoder : public QObject {
    Q_OBJECT
private slots:
    // Each product format is read exactly, on a clean picture and inside a
    // camera frame; other symbologies are never reported.
    void readsProductFormatsOnly_data()
    {
        QTest::addColumn<BarcodeFormat>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // empty: nothing is read
        QTest::newRow("EAN-13") << BarcodeFormat::EAN13 << "2000000062006" << "2000000062006";
        QTest::newRow("EAN-8") << BarcodeFormat::EAN8 << "20045128" << "20045128";
        QTest::newRow("UPC-A") << BarcodeFormat::UPCA << "204817300555" << "204817300555";
        QTest::newRow("UPC-E") << BarcodeFormat::UPCE << "01234565" << "01234565";
        QTest::newRow("Code 128 with letters") << BarcodeFormat::Code128 << "ABC-123" << "ABC-123";
        QTest::newRow("Code 128 digits and hyphens") << BarcodeFormat::Code128 << "12-34-56" << "12-34-56";
        // An empty expected string makes the test demand an empty result list instead of a
        // comparison.
        QTest::newRow("QR code") << BarcodeFormat::QRCode << "2000000062006" << "";
        QTest::newRow("Code 39") << BarcodeFormat::Code39 << "ABC123" << "";
        QTest::newRow("Data Matrix") << BarcodeFormat::DataMatrix << "2000000062006" << "";
    }
    void readsProductFormatsOnly()
    {
        QFETCH(BarcodeFormat, format);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // QR and Data Matrix are drawn with both size arguments at 400; linear codes get 400 and
        // 200.
        const bool square = format == BarcodeFormat::QRCode || format == BarcodeFormat::DataMatrix;
        // Each row is checked twice: on a plain drawing and inside a camera frame.
        for (const QImage &image : {drawBarcode(format, text, 400, square ? 400 : 200), cameraFrame(format, text)}) {
            const QList<DecodedBarcode> found = BarcodeDecoder::decode(image);
            if (expected.isEmpty()) {
                QVERIFY(found.isEmpty());
                continue;
            }
            // Exactly one result is required, so a symbol reported twice also fails.
            QCOMPARE(found.size(), 1);
            QCOMPARE(found[0].text, expected);
        }
    }

    void blankImagesGiveNothing()
    {
        QImage white(640, 480, QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(BarcodeDecoder::decode(white).isEmpty());
        // A null QImage must also yield an empty list.
        QVERIFY(BarcodeDecoder::decode(QImage()).isEmpty());
    }

    // A frame that arrives while one is decoded is dropped, not queued.
    void dropsFramesWhileBusy()
    {
        BarcodeDecoder decoder;
        QSignalSpy detected(&decoder, &BarcodeDecoder::detected);
        const QImage frame = cameraFrame(BarcodeFormat::EAN13, "2000000062006");
        // The decode runs in the background, so the decoder stays busy right after submit returns
        // true.
        QVERIFY(decoder.submit(frame));
        QVERIFY(decoder.isBusy());
        // While busy, submit returns false and the EAN-8 frame is discarded.
        QVERIFY(!decoder.submit(cameraFrame(BarcodeFormat::EAN8, "20045128")));
        // QTRY_COMPARE spins the event loop until the background decode delivers its signal.
        QTRY_COMPARE(detected.size(), 1);
        QCOMPARE(detected[0][0].toStringList(), QStringList{"2000000062006"});
        QVERIFY(!decoder.isBusy());
        QVERIFY(decoder.submit(frame));
        QTRY_COMPARE(detected.size(), 2);
        // The next detection is the next frame's: the dropped one never comes back.
        QCOMPARE(detected[1][0].toStringList(), QStringList{"2000000062006"});
    }

    // The fixture source plays the folder's pictures in name order, from the
    // first frame at start; without a folder nothing plays in place of a camera.
    void fixtureFolderPlaysItsPictures()
    {
        QTemporaryDir dir;
        QVERIFY(cameraFrame(BarcodeFormat::EAN13, "2000000062006").save(dir.filePath("a.png")));
        QVERIFY(drawBarcode(BarcodeFormat::EAN8, "20045128").save(dir.filePath("b.png")));
        CameraDevice::setFixtureFolder(dir.path());
        {
            CameraDevice camera;
            QVERIFY(camera.isAvailable() && camera.usesFixtures());
            QSignalSpy frames(&camera, &CameraDevice::frameReady);
            camera.start();
            // The first picture arrives during start itself, before any event loop runs.
            QCOMPARE(frames.size(), 1);
            QCOMPARE(camera.frame().size(), QSize(1280, 720));
            // A third frame shows that playback wraps around: frame 2 is b.png and frame 3 is
            // a.png again.
            QTRY_VERIFY(frames.size() >= 3);
            QCOMPARE(frames[1][0].value<QImage>().width(), drawBarcode(BarcodeFormat::EAN8, "20045128").width());
            QCOMPARE(frames[2][0].value<QImage>().size(), QSize(1280, 720));
            camera.stop();
            QVERIFY(!camera.isActive());
        }
        // Clearing the folder turns fixtures off for every camera built afterwards.
        CameraDevice::setFixtureFolder({});
        CameraDevice camera;
        QVERIFY(!camera.usesFixtures());
    }
};

// QTEST_MAIN supplies main. The .moc include is needed because the Q_OBJECT class lives in this
// .cpp file.
QTEST_MAIN(TestBarcodeDecoder)
#include "test_barcode_decoder.moc"
