#include "MealRoads.h"

#include "support/BarcodeImages.h"

#include "device/ImagePicker.h"

#include <QTemporaryDir>
#include <QtTest>

// The barcode road without a camera: the add button, "Scan barcode", a meal
// type, then a picture of the package's code chosen from the gallery.
// A known code leads to the product and, once added, back home with the
// meal; an unknown one to the not-found page, whose Cancel goes back to the
// scanner, ready for the next code.
class BarcodeRoad : public QObject {
    Q_OBJECT
    RoadKit kit;
    QTemporaryDir pictures;

    // The scanner, fed a picture of `code` by its "choose a picture" button.
    bool scan(const QString &code)
    {
        const QString file = pictures.filePath(code + QStringLiteral(".png"));
        if (!cameraFrame(ZXing::BarcodeFormat::EAN13, code).save(file)) return false;
        ImagePicker::setFixturePath(file);
        return kit.tap(QStringLiteral("choosePicture"));
    }

    bool openScanner()
    {
        return roads::openHome(kit)
               && roads::startRoad(kit, QStringLiteral("utils.scanBarcode"), QStringLiteral("meals.breakfast"))
               && kit.waitFor(QStringLiteral("noCameraView"));
    }

private slots:
    void cleanup()
    {
        kit.stop();
        ImagePicker::resetForTests();
    }

    void scannedProductLandsOnHome()
    {
        ROAD_VERIFY(kit, openScanner());
        QVERIFY(scan(QStringLiteral("2100000066070")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("productDetailsScreen")));
        QVERIFY(kit.tap(QStringLiteral("addToMeal")));
        // Details, lookup and scanner all close: back where the road began.
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));

        QQuickItem *row = roads::mealRow(kit, QStringLiteral("Ajwa Dates"));
        ROAD_VERIFY(kit, row);
        QCOMPARE(roads::sectionOf(row), QStringLiteral("breakfast"));
        QVERIFY2(roads::rowShows(row, 120, {1, 31, 0}), qPrintable(roads::textsIn(row).join(" | ")));
    }

    void unknownCodeCancelResumesScanning()
    {
        ROAD_VERIFY(kit, openScanner());
        QVERIFY(scan(QStringLiteral("6291041500213")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("productNotFoundScreen")));
        QVERIFY(kit.tap(QStringLiteral("cancelButton")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("productNotFoundScreen")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("processingLayer")));
        QVERIFY(kit.find(QStringLiteral("barcodeScannerScreen")));

        // Scanning goes on: the next picture is looked up.
        QVERIFY(scan(QStringLiteral("2100000066070")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("productDetailsScreen")));
    }

    void leavingTheInstructionsGoesHome()
    {
        ROAD_VERIFY(kit, openScanner());
        QVERIFY(scan(QStringLiteral("6291041500213")));
        QVERIFY(kit.tap(QStringLiteral("letsAddProduct")));
        ROAD_VERIFY(kit, kit.waitFor(roads::tr(QStringLiteral("camera.needTwoPhotos"))));
        QVERIFY(kit.tap(QStringLiteral("backButton")));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));
        QVERIFY(kit.find(QStringLiteral("addButton")));
    }
};

QTEST_MAIN(BarcodeRoad)
#include "test_road_barcode.moc"
