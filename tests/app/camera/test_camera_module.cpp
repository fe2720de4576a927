// The real camera is a module beside the App library: nothing loads it or
// Qt Multimedia until a camera without fixtures is made.

#include "device/CameraDevice.h"
#include "device/CameraHardware.h"

#include <QtTest>

#include <dlfcn.h>

class TestCameraModule : public QObject {
    Q_OBJECT
private slots:
    void loadsWithTheFirstCamera()
    {
        const auto loaded = [](const char *file) {
            void *handle = dlopen(file, RTLD_LAZY | RTLD_NOLOAD);
            if (handle) dlclose(handle);
            return handle != nullptr;
        };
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
};

QTEST_MAIN(TestCameraModule)
#include "test_camera_module.moc"
