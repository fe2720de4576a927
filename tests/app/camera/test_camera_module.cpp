// The real camera and the barcode reader are modules beside the App library:
// nothing loads them, Qt Multimedia or ZXing until a camera without fixtures
// is made or a first picture is decoded.

#include "device/BarcodeDecoder.h"
#include "device/CameraDevice.h"
#include "device/CameraHardware.h"

#include <QtTest>

#include <dlfcn.h>

namespace {
bool loaded(const char *file)
{
    void *handle = dlopen(file, RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}
} // namespace

class TestCameraModule : public QObject {
    Q_OBJECT
private slots:
    void loadsWithTheFirstCamera()
    {
        QVERIFY(!loaded("libQt6Multimedia.so.6"));
        QVERIFY(!loaded(NALVO_CAMERA_MODULE_PATH));
        CameraDevice::setFixtureFolder({});
        CameraDevice camera;
        QVERIFY(!camera.usesFixtures());
        void *module = dlopen(NALVO_CAMERA_MODULE_PATH, RTLD_LAZY | RTLD_NOLOAD);
        QVERIFY(module);
        QVERIFY(dlsym(module, kCameraHardwareFactory));
        dlclose(module);
    }

    void readerLoadsWithTheFirstDecode()
    {
        QVERIFY(!loaded("libZXing.so.2"));
        QVERIFY(!loaded(NALVO_BARCODE_MODULE_PATH));
        QImage blank(64, 64, QImage::Format_Grayscale8);
        blank.fill(255);
        QVERIFY(BarcodeDecoder::decode(blank).isEmpty());
        void *module = dlopen(NALVO_BARCODE_MODULE_PATH, RTLD_LAZY | RTLD_NOLOAD);
        QVERIFY(module);
        QVERIFY(dlsym(module, kBarcodeReader));
        dlclose(module);
    }
};

QTEST_MAIN(TestCameraModule)
#include "test_camera_module.moc"
