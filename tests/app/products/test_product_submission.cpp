/*
 * Tests the missing-product flow through its state objects and the backend's routes rather than
 * through views. Each test runs between init, which opens the fixture with the photo flow and
 * switches LoopTimer to a manual clock so timers move only through advanceManualClock, and
 * cleanup, which undoes this in reverse. Tests that wait on the backend, storage or files turn the
 * manual clock off first. States and cameras made with new hang under owner and are deleted in
 * cleanup. The helpers store photos where the flow uploads them and post JSON to the in-process
 * backend, optionally with the session's id token.
 */
#include "ProductsFixture.h"

#include "cloud/Storage.h"
#include "device/CameraDevice.h"
#include "facility/DataDir.h"
#include "facility/LoopTimer.h"
#include "http/Http.h"
#include "screens/camera/AdjustableCameraPreviewState.h"
#include "screens/camera/ProductAddingState.h"
#include "coordinators/ProductFlow.h"
#include "screens/camera/ProductPhotoCameraState.h"
#include "screens/camera/ProductReviewState.h"
#include "screens/camera/ProductSubmissionState.h"
#include "screens/search/ProductDetailsState.h"
#include "screens/search/ProductReportSheetState.h"
#include "services/BackendClient.h"
#include "utils/Session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

// The missing-product flow piece by piece: the adjustable preview, the photo
// cameras, the flow's stack, the submission's progress and endings, the
// review's figures, the adding request, and the backend's two routes.
class ProductSubmission : public QObject {
    Q_OBJECT
    ProductsFixture f;
    // Borrowed from the fixture in init; the fixture owns it.
    cloud::Storage *storage = nullptr;
    // Parent of every camera and state made with new here; cleanup deletes its children.
    QObject owner;

    // A fixture camera, running.
    CameraDevice *runningCamera()
    {
        auto *camera = new CameraDevice(&owner);
        // Started at once, so tests begin with a running camera.
        camera->start();
        return camera;
    }
    // A photo stored where the flow uploads it; its download link.
    QString storedPhoto(const QString &code, const QString &kind)
    {
        // The code is escaped by pathSegment, so code "111" with kind "front" gives
        // products/111/front/x.jpg.
        const QString path = "products/" + cloud::Storage::pathSegment(code) + "/" + kind + "/x.jpg";
        QCoro::waitFor(storage->putData(path, "\xFF\xD8 photo \xFF\xD9"));
        return QCoro::waitFor(storage->getDownloadURL(path)).toString();
    }
    QJsonObject post(const char *path, const QByteArray &body, bool bearer = false)
    {
        http::Options options;
        // With bearer, the current session's id token goes in the Authorization header. The
        // product-adding calls in this class post without it.
        if (bearer) options.headers.append({"Authorization", "Bearer " + QCoro::waitFor(Session::idToken()).toUtf8()});
        const http::Response r = QCoro::waitFor(http::postJson(f.backend->baseUrl().resolved(QUrl(path)), body, options));
        // A reply that is not a JSON object gives an empty object, so value() lookups then read as
        // empty.
        return QJsonDocument::fromJson(r.body).object();
    }
    QByteArray addingBody(const QString &code, const QVariantMap &data, const QVariantMap &links = {})
    {
        // Uses the fixture's uid, the current token and "en".
        return BackendClient::productAddingBody(code, data, links, {f.uid, QCoro::waitFor(Session::idToken()), "en"});
    }

private slots:
    void init()
    {
        f.open();
        f.openPhotoFlow(QColor(90, 120, 200));
        storage = f.storage.get();
        // Switched on last, after the fixture's own waits have run on the real clock.
        LoopTimer::useManualClock(true);
    }
    void cleanup()
    {
        LoopTimer::useManualClock(false);
        // Camera failures are cleared before the owned cameras are deleted, so the next test's
        // cameras start without them.
        CameraDevice::setFixtureFailures({});
        qDeleteAll(owner.children());
        f.closePhotoFlow();
        f.close();
    }

    void zoom_data()
    {
        QTest::addColumn<double>("cameraMax");
        QTest::addColumn<int>("fingers");
        QTest::addColumn<QList<double>>("scales");
        QTest::addColumn<double>("shown");    // the chip's factor after the pinch
        QTest::addColumn<QStringList>("sent"); // zoom requests, in order
        // The highest zoom is capped at 8. Pinch scale 3 is sent as is, and 12 is clamped to 8.
        QTest::newRow("a maximum of 10 stops at 8") << 10.0 << 2 << QList<double>{3, 12} << 8.0
                                                    << QStringList{"setZoomLevel(3)", "setZoomLevel(8)"};
        QTest::newRow("no range ignores pinches") << 1.0 << 2 << QList<double>{2} << 1.0 << QStringList{};
        // Changes of less than 0.02 are not sent during the pinch. The last scale, 1.015, is sent
        // once when the pinch ends.
        QTest::newRow("under 0.02 waits for the end") << 4.0 << 2 << QList<double>{1.005, 1.015} << 1.015
                                                      << QStringList{"setZoomLevel(1.015)"};
        QTest::newRow("one finger never zooms") << 4.0 << 1 << QList<double>{2, 3} << 1.0 << QStringList{};
    }
    void zoom()
    {
        QFETCH(double, cameraMax);
        QFETCH(int, fingers);
        QFETCH(QList<double>, scales);
        QFETCH(double, shown);
        QFETCH(QStringList, sent);
        CameraDevice *camera = runningCamera();
        camera->setFixtureZoomBounds(1, cameraMax);
        AdjustableCameraPreviewState preview;
        preview.setController(camera);
        // For example, a maximum of 4 gives 4 and a maximum of 10 gives 8.
        QCOMPARE(preview.highestZoom(), std::min(cameraMax, 8.0));
        preview._handleScaleStart();
        for (double scale : scales) preview._handleScaleUpdate(fingers, scale);
        preview._handleScaleEnd();
        QCOMPARE(preview.currentZoom(), shown);
        // Only the setZoomLevel calls are kept from the fixture camera's call log, in order.
        QStringList zooms = camera->fixtureCalls().filter("setZoomLevel");
        QCOMPARE(zooms, sent);
    }

    void zoomBoundsFailureLeavesNoRange()
    {
        CameraDevice *camera = runningCamera();
        camera->failFixtureOperation("maxZoomLevel", "zoomUnavailable");
        // Must be in place before setController, where the failed bounds are read and logged.
        // QTest fails the test if the message never comes.
        QTest::ignoreMessage(QtWarningMsg, "WARN: zoom bounds unavailable: zoomUnavailable");
        AdjustableCameraPreviewState preview;
        preview.setController(camera);
        // With no bounds, even a two-finger pinch shows no chip.
        preview._handleScaleUpdate(2, 3);
        QVERIFY(!preview.showZoomChip());
    }

    void tapPoints_data()
    {
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QPointF>("tap");
        QTest::addColumn<QPointF>("point");
        // A 3:4 picture in a taller view is cropped at the sides.
        QTest::newRow("top left of a side-cropped view") << QSizeF(300, 600) << 0.75 << QPointF(0, 0) << QPointF(0.1667, 0);
        // (300 + 75) / 450 = 0.8333 across, and the full height gives 1.
        QTest::newRow("bottom right of it") << QSizeF(300, 600) << 0.75 << QPointF(300, 600) << QPointF(0.8333, 1);
        QTest::newRow("centre") << QSizeF(300, 600) << 0.75 << QPointF(150, 300) << QPointF(0.5, 0.5);
        // x −50 maps to 25 / 450 = 0.0556 and stays inside the picture. y 700 lies past the bottom
        // and is clamped to 1.
        QTest::newRow("outside is clamped") << QSizeF(300, 600) << 0.75 << QPointF(-50, 700) << QPointF(0.0556, 1);
        // A wide picture in a wide view is cropped top and bottom.
        QTest::newRow("top left, cropped above and below") << QSizeF(400, 100) << 2.0 << QPointF(0, 0) << QPointF(0, 0.25);
    }
    void tapPoints()
    {
        QFETCH(QSizeF, view);
        QFETCH(double, ratio);
        QFETCH(QPointF, tap);
        QFETCH(QPointF, point);
        const QPointF p = AdjustableCameraPreviewState::_containerToPreviewPoint(tap, view, ratio);
        // Compared within 1e-3. The computed point is printed on failure.
        QVERIFY2(qAbs(p.x() - point.x()) < 1e-3 && qAbs(p.y() - point.y()) < 1e-3,
                 qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
    }

    void chipAndRingTimers()
    {
        CameraDevice *camera = runningCamera();
        // The picture size and orientation are what the tap below is mapped through.
        camera->setFixturePicture(QSize(400, 300), CameraDevice::Orientation::Portrait);
        camera->failFixtureOperation("setFocusPoint", "focusUnavailable");
        AdjustableCameraPreviewState preview;
        preview.setController(camera);
        preview._handleScaleStart();
        preview._handleScaleUpdate(2, 2);
        preview._handleScaleEnd();
        // At 800 ms after the first pinch ends, the chip is still pending its 900 ms hide.
        LoopTimer::advanceManualClock(800);
        preview._handleScaleStart(); // a new pinch keeps the chip
        LoopTimer::advanceManualClock(200);
        // 1000 ms have passed since the first end, yet the chip shows, so the new pinch cancelled
        // the hide.
        QVERIFY(preview.showZoomChip());
        preview._handleScaleEnd();
        LoopTimer::advanceManualClock(899);
        QVERIFY(preview.showZoomChip());
        LoopTimer::advanceManualClock(1);
        // The second end starts a fresh 900 ms: still shown at 899, hidden at 900.
        QVERIFY(!preview.showZoomChip());

        // A failed focus still sets the exposure; a second tap keeps the ring.
        preview._handleTapUp(QPointF(150, 200), QSizeF(300, 400));
        // The centre tap (150, 200) of a 300×400 view maps to (0.5, 0.5). The exposure point is
        // set even though the focus call failed.
        QCOMPARE(camera->fixtureCalls().filter("Point").last(), QString("setExposurePoint(0.5,0.5)"));
        LoopTimer::advanceManualClock(1000);
        preview._handleTapUp(QPointF(10, 10), QSizeF(300, 400));
        QCOMPARE(preview.focusTapCount(), 2);
        // The ring hides 1600 ms after the latest tap. 1599 ms after the second tap it still
        // shows, although 2599 ms have passed since the first.
        LoopTimer::advanceManualClock(1599);
        QVERIFY(preview.focusVisible());
        LoopTimer::advanceManualClock(1);
        QVERIFY(!preview.focusVisible());

        // After the camera stops, a tap neither counts nor moves the ring.
        camera->stop(); // taps before the camera runs do nothing
        preview._handleTapUp(QPointF(10, 10), QSizeF(300, 400));
        QCOMPARE(preview.focusTapCount(), 2);
    }

    void cameraScreen()
    {
        auto *state = new ProductPhotoCameraState(&owner);
        state->setProperty("barcode", "6281000000001");
        state->setProperty("mealType", "lunch");
        // The state knows its route, so it can tell when another screen covers it.
        state->setRouteId(f.nav()->push(ProductFlow::frontCameraSource));
        state->start();
        QVERIFY(state->isCameraInitialized());
        // Auto focus is the first thing asked of the camera.
        QCOMPARE(state->camera()->fixtureCalls().first(), QString("setFocusMode(auto)"));

        // Tips: the first until 3 s, faded out in the next second, then the second.
        QCOMPARE(state->tipKey(), QString("camera.tipTryEnglishSide"));
        // At 3000 ms the first tip is hidden; at 4000 ms the second tip shows.
        LoopTimer::advanceManualClock(3000);
        QVERIFY(!state->tipShown());
        LoopTimer::advanceManualClock(1000);
        QVERIFY(state->tipShown());
        QCOMPARE(state->tipKey(), QString("camera.tipMakeNameAndBrandClear"));

        // Torch: twice is off again; a failure leaves it as it was.
        state->toggleFlash();
        state->toggleFlash();
        QVERIFY(!state->isFlashOn());
        // The next torch toggle fails. The flash stays as it was and a toast reports it.
        state->camera()->failFixtureOperation("setFlashMode", "torchUnavailable");
        state->toggleFlash();
        QVERIFY(!state->isFlashOn());
        QCOMPARE(f.toastMessage(), AppTranslations::tr("camera.flashError"));

        // Retake, then use the second photo.
        QCoro::waitFor(state->_takePicture());
        const QString first = state->capturedImagePath();
        state->retake();
        QCoro::waitFor(state->_takePicture());
        const QString second = state->capturedImagePath();
        // Retaking gives a new path and keeps the first file on disk.
        QVERIFY(!second.isEmpty() && second != first && QFileInfo::exists(first));
        // Using the photo opens the nutrition examples and passes the kept front photo on.
        state->usePhoto();
        QCOMPARE(f.topSource(), QString::fromLatin1(ProductFlow::nutritionExamplesSource));
        QCOMPARE(f.topProps().value("frontPhotoPath").toString(), second);

        // Covered, the camera is let go; uncovered, it runs again and the review stays.
        QVERIFY(!state->isCameraInitialized());
        f.closeTop();
        // Closing the cover lets it start again, which is waited for.
        QTRY_VERIFY(state->isCameraInitialized());
        QCOMPARE(state->capturedImagePath(), second);
    }

    void cameraStartFailures_data()
    {
        QTest::addColumn<bool>("fixtures");
        QTest::addColumn<QString>("operation"); // fails on the fixture camera; empty: none
        QTest::addColumn<QString>("message");
        // With the fixture folder cleared a real device is looked for. The row is skipped on a
        // machine that has one.
        QTest::newRow("no camera") << false << "" << "camera.noCamerasFound";
        QTest::newRow("refuses to start") << true << "start" << "camera.cameraOrFocusError";
        QTest::newRow("no auto focus") << true << "setFocusMode" << "camera.cameraOrFocusError";
    }
    void cameraStartFailures()
    {
        QFETCH(bool, fixtures);
        QFETCH(QString, operation);
        QFETCH(QString, message);
        if (!fixtures) {
            CameraDevice::setFixtureFolder({});
            if (CameraDevice().isAvailable()) QSKIP("this machine has a camera");
        }
        // The map is operation name → error code, and it applies to cameras made after this line.
        if (!operation.isEmpty()) CameraDevice::setFixtureFailures({{operation, "cameraFailed"}});
        auto *state = new ProductPhotoCameraState(&owner);
        state->setNutrition(true);
        state->setRouteId(f.nav()->push(ProductFlow::nutritionCameraSource));
        state->start();
        // Told at once (well before the start's time-out), and the preview
        // stops promising a camera.
        QTRY_COMPARE_WITH_TIMEOUT(state->startFailure(), message, ProductPhotoCameraState::kStartTimeoutMs / 2);
        QVERIFY(!state->isCameraInitialized());
        QCOMPARE(f.toastMessage(), AppTranslations::tr(message));
        // Shutter and torch do nothing.
        state->toggleFlash();
        // The shutter's coroutine is awaited and leaves no captured path.
        auto capture = state->_takePicture();
        QCoro::waitFor(capture);
        QVERIFY(!state->isFlashOn());
        QVERIFY(state->capturedImagePath().isEmpty());

        // A camera that works again when the screen is uncovered clears the failure.
        CameraDevice::setFixtureFailures({});
        // The no-camera row stops here, since no camera would come back.
        if (!fixtures) return;
        // Pushing the submission page covers the camera screen, and closing it uncovers it, which
        // restarts the camera and empties startFailure.
        f.nav()->push(ProductFlow::submissionSource);
        f.closeTop();
        QTRY_VERIFY(state->isCameraInitialized());
        QVERIFY(state->startFailure().isEmpty());
    }

    void flowStack()
    {
        // Back on the instructions screen goes home, never to the not-found page.
        f.nav()->push(ProductFlow::notFoundSource, {{"barcode", "1"}, {"mealType", "dinner"}});
        ProductFlow::openInstructions("1", "dinner");
        const int instructions = f.nav()->topRouteId();
        f.nav()->back(instructions);
        // Going back from the instructions empties the stack, so the not-found page went too.
        QCOMPARE(f.depth(), 0);

        // The first example's back arrow goes home too.
        ProductFlow::restart("1", "dinner");
        // Capture pushes the front examples page on top of the restarted instructions.
        QCoro::Task<void> capture = ProductFlow::_startPhotoCapture(f.nav()->topRouteId(), "1", "dinner");
        QCOMPARE(f.topSource(), QString::fromLatin1(ProductFlow::frontExamplesSource));
        f.closeTop();
        // QTRY waits for the stack to reach 0 after the examples page closes.
        QTRY_COMPARE(f.depth(), 0);

        // Restarts never stack, also from deep in the flow.
        for (int i = 0; i < 3; ++i) {
            ProductFlow::restart("1", "dinner");
            QCoro::Task<void> again = ProductFlow::_startPhotoCapture(f.nav()->topRouteId(), "1", "dinner");
            ProductFlow::openFrontCamera("1", "dinner");
        }
        ProductFlow::restart("1", "dinner");
        // After all rounds the stack holds just the instructions, carrying the meal type.
        QCOMPARE(f.depth(), 1);
        QCOMPARE(f.topSource(), QString::fromLatin1(ProductFlow::instructionsSource));
        QCOMPARE(f.topProps().value("mealType").toString(), QString("dinner"));
    }

    void progressTicks_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("percent");
        // One tick is 100 ms. 69 ticks show 50% and 230 show 90%. From 299 ticks on, the figure
        // stays at 95.
        QTest::newRow("69 ticks") << 69 << 50;
        QTest::newRow("230 ticks") << 230 << 90;
        QTest::newRow("stops at 299") << 299 << 95;
        QTest::newRow("and stays") << 500 << 95;
    }
    void progressTicks()
    {
        QFETCH(int, ticks);
        QFETCH(int, percent);
        // A service that never answers keeps the display running.
        f.backend->setScript(productExtractionPath, BackendScript{600000, 0, {}, -1});
        const QString front = f.cameraPictures->filePath("pack.jpg");
        ProductSubmissionState state;
        state.setProperty("barcode", "6281000000001");
        state.setProperty("frontPhotoPath", front);
        state.setProperty("nutritionPhotoPath", front);
        // The submission page is pushed guarded and its route id handed to the state.
        state.setProperty("routeId", f.nav()->pushGuarded(ProductFlow::submissionSource));
        state.start();
        LoopTimer::advanceManualClock(qint64(ticks) * 100);
        QCOMPARE(state.percent(), percent);
        // The message changes every 30 ticks through 7 entries. For example, 230 ticks gives 230 /
        // 30 = 7, and 7 % 7 = 0, so the first entry.
        QCOMPARE(state.statusMessage(), AppTranslations::tr(ProductSubmissionState::_loadingMessages.at((ticks / 30) % 7)));
        state.restart();
    }

    void extractionEndings_data()
    {
        QTest::addColumn<QByteArray>("answer"); // the backend's file for the code; empty: none
        QTest::addColumn<int>("ending");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("dialog");
        using E = ProductSubmissionState::Ending;
        QTest::newRow("no answer: insufficient") << QByteArray() << int(E::NotClear) << "camera.insufficientPhotoInfo"
                                                 << "camera.unclearPhotosTitle";
        QTest::newRow("unclear") << QByteArray(R"({"data":{"product_clarity":"unclear"}})") << int(E::NotClear)
                                 << "camera.photosUnclearBetterLighting" << "camera.unclearPhotosTitle";
        QTest::newRow("clarity missing") << QByteArray(R"({"data":{"is_food_product":true}})") << int(E::NotClear)
                                         << "camera.photoNotClearEnough" << "camera.unclearPhotosTitle";
        QTest::newRow("not food wins over clear")
            << QByteArray(R"({"data":{"is_food_product":false,"product_clarity":"clear","reason_if_not_food":"soap"}})")
            << int(E::NotFood) << "camera.notFoodProduct" << "camera.notFoodProductTitle";
        QTest::newRow("service error") << QByteArray(R"({"error":"Error during image analysis"})") << int(E::Failure)
                                       << "camera.errorAnalyzingImagesClearer" << "";
        QTest::newRow("clear opens the review") << QByteArray(R"({"data":{"product_clarity":"clear"}})") << int(E::None)
                                                << "" << "";
    }
    void extractionEndings()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, ending);
        QFETCH(QString, message);
        QFETCH(QString, dialog);
        // A real clock, because the upload and the backend's reply must actually run.
        LoopTimer::useManualClock(false);
        const QString code = "6281000000001";
        if (!answer.isEmpty()) {
            // The backend reads <code>.json from the answers folder. With no file, the extraction
            // answers as insufficient.
            QFile file(f.extractionAnswers->filePath(code + ".json"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(answer);
        }
        const QString photo = f.cameraPictures->filePath("pack.jpg");
        auto *state = new ProductSubmissionState(&owner);
        state->setProperty("barcode", code);
        state->setProperty("frontPhotoPath", photo);
        state->setProperty("nutritionPhotoPath", photo);
        state->setProperty("mealType", "snack");
        state->setProperty("routeId", f.nav()->pushGuarded(ProductFlow::submissionSource));
        state->start();
        // Ending 0 is None: the review opens at 100% with every timer stopped.
        if (ending == 0) {
            QTRY_COMPARE(f.topSource(), QString::fromLatin1(ProductFlow::reviewSource));
            QCOMPARE(state->percent(), 100);
            QVERIFY(!state->timersRunning());
            return;
        }
        QTRY_COMPARE(int(state->ending()), ending);
        QVERIFY(!state->timersRunning());
        // The not-food message carries the answer's reason, "soap".
        if (ending == int(ProductSubmissionState::Ending::NotFood))
            QCOMPARE(state->statusMessage(), AppTranslations::tr(message, {{"reason", "soap"}}));
        else
            QCOMPARE(state->statusMessage(), AppTranslations::tr(message));
        // A failure with no dialog only shows its message as a toast.
        if (dialog.isEmpty()) {
            QCOMPARE(f.toastMessage(), state->statusMessage());
            return;
        }
        QTRY_COMPARE(f.topSource(), QString::fromLatin1(ProductFlow::verdictSource));
        QCOMPARE(f.topProps().value("title").toString(), AppTranslations::tr(dialog));
        // The verdict page is titled by the dialog key and cannot be dismissed.
        QCOMPARE(f.topRole(Navigator::DismissibleRole).toBool(), false);
    }

    // A photo that cannot be read fails at once; the page starts the work
    // while it is being built, before the navigator holds it.
    void unreadablePhotoFailsBeforeThePageIsHeld()
    {
        LoopTimer::useManualClock(false);
        auto *state = new ProductSubmissionState(&owner);
        state->setProperty("barcode", "6281000000002");
        state->setProperty("frontPhotoPath", "/nowhere/front.jpg");
        state->setProperty("nutritionPhotoPath", "/nowhere/nutrition.jpg");
        // Started before the route id is set, and the failure is still reached with its timers
        // stopped.
        state->start();
        state->setProperty("routeId", f.nav()->pushGuarded(ProductFlow::submissionSource));
        QTRY_COMPARE(int(state->ending()), int(ProductSubmissionState::Ending::Failure));
        QVERIFY(!state->timersRunning());
    }

    void errorMessages_data()
    {
        QTest::addColumn<QVariant>("error");
        QTest::addColumn<QString>("key");
        // An invalid variant stands for no text at all, which becomes std::nullopt.
        QTest::newRow("not a text") << QVariant() << "camera.unexpectedErrorRetry";
        // Extra text before the phrase still maps to the same key.
        QTest::newRow("no urls") << QVariant("x No image URLs provided") << "camera.noValidImagesProvided";
        QTest::newRow("no valid urls") << QVariant("No valid image URLs provided") << "camera.noValidImagesProvided";
        QTest::newRow("parsing") << QVariant("Error parsing response") << "camera.errorAnalyzingProductRetry";
        QTest::newRow("analysis") << QVariant("Error during image analysis") << "camera.errorAnalyzingImagesClearer";
        QTest::newRow("arabic product") << QVariant("تعذر تحليل المنتج بشكل صحيح") << "camera.couldNotAnalyzeProductRetry";
        QTest::newRow("arabic images") << QVariant("حدث خطأ أثناء تحليل الصور") << "camera.errorAnalyzingImagesClearerRetry";
        // The translated unknown-error text is not shown as is; it maps to the retry message.
        QTest::newRow("the unknown error's own text") << QVariant(AppTranslations::tr("camera.unknownError"))
                                                      << "camera.unexpectedErrorRetry";
    }
    void errorMessages()
    {
        QFETCH(QVariant, error);
        QFETCH(QString, key);
        const std::optional<QString> text = error.isValid() ? std::optional<QString>(error.toString()) : std::nullopt;
        QCOMPARE(ProductSubmissionState::_getArabicErrorMessage(text), AppTranslations::tr(key));
    }

    void reviewFigures_data()
    {
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QString>("servings");
        QTest::addColumn<QList<qint64>>("totals");
        // Totals are per-serving figures times total_servings, rounded. 101 × 2.5 = 252.5 gives
        // 253, 4.5 × 2.5 = 11.25 gives 11, 20 × 2.5 = 50, and 3 × 2.5 = 7.5 gives 8.
        QTest::newRow("2.5 servings") << QVariantMap{{"calories", 101}, {"protein_g", 4.5}, {"carbs_g", 20}, {"fat_g", 3}, {"total_servings", 2.5}}
                                      << "Number of servings: 2.5" << QList<qint64>{253, 11, 50, 8};
        // With no serving count, one serving is used and shown as "1.0". 99.5 rounds to 100 and
        // 0.4 to 0.
        QTest::newRow("no servings given") << QVariantMap{{"calories", 99.5}, {"protein_g", 1}, {"carbs_g", 2}, {"fat_g", 0.4}}
                                           << "Number of servings: 1.0" << QList<qint64>{100, 1, 2, 0};
    }
    void reviewFigures()
    {
        QFETCH(QVariantMap, data);
        QFETCH(QString, servings);
        QFETCH(QList<qint64>, totals);
        ProductReviewState review;
        review.setProductData(data);
        QCOMPARE(review.servingsChip(), servings);
        QCOMPARE(review.packageTotals(), totals);
    }

    void addingBodyDefaults()
    {
        // Fields not given get defaults: 0 for nutrients and weight, 100 g servings, one serving,
        // medium confidence, and empty names and links. The key order is fixed, since the whole
        // body is compared byte for byte.
        const QByteArray body = BackendClient::productAddingBody("628", {{"calories", 101}}, {}, {"u1", "t", "ar"});
        QCOMPARE(body, QByteArray(R"({"uid":"u1","token":"t","barcode":"628","product_name_en":"","product_name_ar":"",)"
                                  R"("brand":"","category":"","calories":101,"protein_g":0,"carbs_g":0,"fat_g":0,)"
                                  R"("serving_size_number":100,"serving_size_unit":"g","total_servings":1,)"
                                  R"("total_product_weight":0,"total_product_weight_unit":"g","confidence_level":"medium",)"
                                  R"("additional_insights":"","front_image_url":"","nutrition_image_url":"","lang":"ar"})"));
    }

    void addingOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply"); // scripted; empty: the real route
        QTest::addColumn<bool>("closeFirst");
        QTest::addColumn<QString>("ends");     // "details", "home" or "error"
        // Status 0 leaves the real route in place; any other status scripts the reply.
        QTest::newRow("stored") << 0 << QByteArray() << false << "details";
        QTest::newRow("success without an id") << 200 << QByteArray(R"({"success":true,"data":{}})") << false << "home";
        QTest::newRow("id without a document") << 200 << QByteArray(R"({"success":true,"data":{"product_id":"gone"}})") << false << "home";
        QTest::newRow("refused") << 200 << QByteArray(R"({"success":false,"error":"Nope"})") << false << "error";
        QTest::newRow("stored after the screen closed") << 0 << QByteArray() << true << "home";
        QTest::newRow("refused after the screen closed") << 200 << QByteArray(R"({"success":false})") << true << "review";
    }
    void addingOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, closeFirst);
        QFETCH(QString, ends);
        LoopTimer::useManualClock(false);
        if (status) f.backend->setScript(productAddingPath, BackendScript{0, status, reply, -1});
        // The review page is pushed guarded under the adding page.
        const int review = f.nav()->pushGuarded(ProductFlow::reviewSource);
        auto *adding = f.wire(new ProductAddingState(&owner));
        adding->setProperty("barcode", "6281000000009");
        adding->setProductData({{"product_name_ar", "شوفان"}, {"calories", 120}});
        adding->setProperty("mealType", "dinner");
        adding->setProperty("routeId", f.nav()->push(ProductFlow::addingSource));
        // The task is kept so the test can wait for it to finish. submitting() is already true
        // before the request settles.
        QCoro::Task<void> submitting = adding->_submitProduct();
        QVERIFY(adding->submitting());
        // Closes the adding page while the request is still in flight.
        if (closeFirst) f.closeTop();
        QTRY_VERIFY(submitting.isReady());
        if (ends == "details") {
            QCOMPARE(f.topSource(), QString::fromLatin1(ProductDetailsState::viaAddingSource));
            QVERIFY(f.nav()->contains(review));
            // The details page took the adding page's place above the review.
            QCOMPARE(f.depth(), 2);
            auto *details = f.topState<ProductDetailsState>();
            // The English locale still shows the Arabic name, because it is the only name given.
            QCOMPARE(details->displayName(), QString("شوفان")); // the Arabic name in English too
            f.nav()->back(f.nav()->topRouteId());
            // Going back from these details leaves the stack at 2.
            QCOMPARE(f.depth(), 2);
        } else if (ends == "home") {
            // The stack is emptied and the product-added toast is shown.
            QCOMPARE(f.depth(), 0);
            QCOMPARE(f.toastTitle(), AppTranslations::tr("camera.productAdded"));
        } else if (ends == "error") {
            QCOMPARE(adding->errorText(), QString("Nope"));
            QVERIFY(!adding->submitting());
            // The reply's error is kept, submitting ends, and the toast embeds the error.
            QCOMPARE(f.toastMessage(), AppTranslations::tr("camera.failedToAddProduct", {{"error", "Nope"}}));
        } else {
            // A refusal after the screen closed leaves the review on top.
            QCOMPARE(f.topSource(), QString::fromLatin1(ProductFlow::reviewSource));
        }
    }

    void newProductReport()
    {
        // Pushes the details for a product that came through adding, with the fixture's
        // controllers.
        ProductDetailsState::showViaAdding({{"id", "p1"}, {"product_name_en", "Oats"}}, "lunch", f.controllers());
        f.topState<ProductDetailsState>()->showReportIssueSheet();
        auto *sheet = f.topState<ProductReportSheetState>();
        // Picks the first issue before submitting.
        sheet->setIssue(0);
        LoopTimer::useManualClock(false);
        QVERIFY(QCoro::waitFor(sheet->_submit()));
        const QVariantMap report = f.docs("reportedProductIssues").first().data();
        QCOMPARE(report.value("productId").toString(), QString("p1"));
        // The report stores productName as null and no productNameEn, although the product was
        // given an English name.
        QVERIFY(report.contains("productName") && report.value("productName").isNull());
        QVERIFY(!report.contains("productNameEn"));
    }

    void pathSegments_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("segment");
        // Digits stay as they are.
        QTest::newRow("digits") << "6281000000001" << "6281000000001";
        QTest::newRow("dash and underscore") << "12-34_5" << "12-34_5";
        // Dots and slashes are escaped, so a code cannot climb out of its folder.
        QTest::newRow("a slash and dots") << "../1/2" << "%2E%2E%2F1%2F2";
        // Letters and the percent sign are escaped too.
        QTest::newRow("percent and letters") << "%a" << "%25%61";
        // Non-Latin characters are escaped byte by byte in UTF-8.
        QTest::newRow("non-Latin") << "١" << "%D9%A1";
    }
    void pathSegments()
    {
        QFETCH(QString, code);
        QFETCH(QString, segment);
        QCOMPARE(cloud::Storage::pathSegment(code), segment);
        // Every escaped segment must still form a valid storage path.
        QVERIFY(cloud::Storage::isValidPath("products/" + segment + "/front/x.jpg"));
        // The object name is the segment, an underscore, and the photo's file name.
        QCOMPARE(ProductSubmissionState::photoObjectPath(code, "front", "/tmp/a.jpg"),
                 "products/" + segment + "/front/" + segment + "_a.jpg");
    }

    void extractionRoute_data()
    {
        QTest::addColumn<QString>("links"); // "front", "nutrition", "other" (another code), "outside", "missing"
        QTest::addColumn<QString>("error");
        QTest::newRow("none") << "" << "No image URLs provided";
        QTest::newRow("one") << "front" << "No valid image URLs provided";
        QTest::newRow("two codes") << "front,other" << "No valid image URLs provided";
        QTest::newRow("outside our storage") << "front,outside" << "No valid image URLs provided";
        QTest::newRow("no such object") << "front,missing" << "No valid image URLs provided";
        QTest::newRow("both ours") << "front,nutrition" << "";
    }
    void extractionRoute()
    {
        QFETCH(QString, links);
        QFETCH(QString, error);
        LoopTimer::useManualClock(false);
        const QString code = "6281000000002";
        QJsonArray urls;
        for (const QString &l : links.split(',', Qt::SkipEmptyParts)) {
            // front and nutrition are stored under the test's code, and other under code 999.
            // outside is a file URL to the camera picture, and missing is a file URL under the
            // storage root that was never written.
            if (l == "front" || l == "nutrition") urls << storedPhoto(code, l);
            else if (l == "other") urls << storedPhoto("999", "nutrition");
            else if (l == "outside") urls << QUrl::fromLocalFile(f.cameraPictures->filePath("pack.jpg")).toString();
            else urls << QUrl::fromLocalFile(storage->rootDir() + "/products/" + code + "/nutrition/none.jpg").toString();
        }
        const QByteArray body = QJsonDocument(QJsonObject{{"image_urls", urls}, {"lang", "en"}}).toJson();
        // The extraction route is called with the session token.
        const QJsonObject reply = post(productExtractionPath, body, true);
        QCOMPARE(reply.value("success").toBool(), error.isEmpty());
        QCOMPARE(reply.value("error").toString(), error);
        // Both photos valid with no answer file gives success with clarity "insufficient".
        if (error.isEmpty()) QCOMPARE(reply.value("data").toObject().value("product_clarity").toString(), QString("insufficient"));
    }

    void addingRoute_data()
    {
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("error");
        QTest::newRow("stored") << QVariantMap{{"calories", 120}} << "6281000000003" << "";
        // Numbers must be non-negative, not huge, and real numbers rather than text.
        QTest::newRow("negative") << QVariantMap{{"fat_g", -1}} << "6281000000003" << "Invalid fat_g";
        QTest::newRow("too large") << QVariantMap{{"calories", 1e9}} << "6281000000003" << "Invalid calories";
        QTest::newRow("a number as text") << QVariantMap{{"protein_g", "4"}} << "6281000000003" << "Invalid protein_g";
        // A control character in the code is refused.
        QTest::newRow("a control character") << QVariantMap{} << QString("12\n3") << "Invalid barcode";
        // A code already in the catalogue is refused.
        QTest::newRow("already known") << QVariantMap{} << "2990001000049" << "Product already exists";
    }
    void addingRoute()
    {
        QFETCH(QVariantMap, data);
        QFETCH(QString, code);
        QFETCH(QString, error);
        LoopTimer::useManualClock(false);
        // Photos are stored under the row's own code even for rows that fail.
        const QVariantMap links{{"front", storedPhoto(code, "front")}, {"nutrition", storedPhoto(code, "nutrition")}};
        // One brand fills both the Arabic and the English brand names.
        data.insert("brand", "Oaty");
        const QJsonObject reply = post(productAddingPath, addingBody(code, data, links));
        QCOMPARE(reply.value("error").toString(), error);
        if (!error.isEmpty()) return;
        const QVariantMap doc = f.read("products/" + reply.value("data").toObject().value("product_id").toString());
        QCOMPARE(doc.value("barcode").toString(), code);
        QCOMPARE(doc.value("brand_name_ar").toString(), QString("Oaty"));
        QCOMPARE(doc.value("brand_name_en").toString(), QString("Oaty"));
        // The front photo's link becomes the product's image link.
        QCOMPARE(doc.value("img_link").toString(), links.value("front").toString());
        // The default serving of 100 is stored.
        QCOMPARE(doc.value("serving_size_number").toInt(), 100);
        // A second submission of the code is refused.
        QCOMPARE(post(productAddingPath, addingBody(code, data, links)).value("error").toString(), QString("Product already exists"));
    }

    void addingRouteTakesOnlyOurPhotosOfTheCode()
    {
        LoopTimer::useManualClock(false);
        const QVariantMap links{{"front", storedPhoto("111", "front")}};
        // A front photo stored under code 111 is refused for a product with code 222.
        QCOMPARE(post(productAddingPath, addingBody("222", {}, links)).value("error").toString(), QString("Invalid front_image_url"));
    }
};

QTEST_MAIN(ProductSubmission)
#include "test_product_submission.moc"
