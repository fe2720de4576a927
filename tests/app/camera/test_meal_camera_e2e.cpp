/*
 * Runs the meal camera screen end to end against a local cloud, a file storage and an in-process
 * backend serving the photo-analysis and image-link routes. init builds these in order: the cloud,
 * a fixed clock and locale, the storage installed as the shared instance, and a signed-up user
 * with a profile. It then registers the controllers and waits for them, starts the backend and
 * hands its URL to Config, and supplies a fixture plate picture the camera reads in place of
 * hardware. Screens are children of one QObject so cleanup can delete them before the backend and
 * storage they call go away. Helpers answer the notes sheet through the Navigator and read back
 * stored photos, temp files and meal documents.
 */
#include "AppRuntime.h"
#include "support/LocalCloudFixture.h"
#include "support/TestGround.h"

#include "backend/BackendServer.h"
#include "backend/ImageLinkRoute.h"
#include "backend/PhotoAnalysisRoute.h"
#include "cloud/Storage.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "device/CameraDevice.h"
#include "device/ImagePicker.h"
#include "facility/Clock.h"
#include "facility/Config.h"
#include "facility/DataDir.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "http/Http.h"
#include "screens/camera/CameraScreenState.h"
#include "services/BackendClient.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

// The meal camera against the local cloud and the backend: a photo with a
// note becomes a completed meal, without one a failed meal, a storage that
// refuses uploads sends the camera road through getImageLink and ends the
// gallery road; the analysis request's failures and the route's refusals.
class MealCameraEndToEnd : public QObject {
    Q_OBJECT
    LocalCloudFixture f;
    // Owned here and installed as the shared Storage instance; cleanup clears the instance before
    // freeing it.
    std::unique_ptr<cloud::Storage> storage;
    std::unique_ptr<BackendServer> backend;
    // Taken from the controller registration and the registry, not owned here.
    UserController *user = nullptr;
    MealsController *meals = nullptr;
    QTemporaryDir fixtures;
    // Parent of every screen opened, so cleanup can delete them all at once.
    QObject owner;

    static Navigator *nav() { return Navigator::instance(); }
    static QString topSource()
    {
        // The URL of the route on top of the stack, which is the last row.
        return nav()->data(nav()->index(nav()->rowCount() - 1), Navigator::SourceRole).toUrl().toString();
    }

    // The screen as the meal-type dialog pushes it, started.
    CameraScreenState *openScreen()
    {
        // Properties, meal type and route id are all set before start is called.
        auto *state = new CameraScreenState(&owner);
        state->setProperty("user", QVariant::fromValue(user));
        state->setProperty("meals", QVariant::fromValue(meals));
        state->setMealType("lunch");
        state->setRouteId(nav()->push("qrc:/Nalvo/screens/camera/CameraScreen.qml", {{"mealType", "lunch"}}));
        state->start();
        return state;
    }

    // Answers the notes sheet once it opens (an invalid answer dismisses it).
    static void answerNotes(const QVariant &answer)
    {
        // Waits until the notes sheet is on top, then closes it with the answer as its result.
        QTRY_COMPARE(topSource(), QString::fromLatin1(CameraScreenState::notesSource));
        nav()->close(nav()->topRouteId(), answer);
    }

    QStringList storedPhotos() const
    {
        // Photos land under meal_images in the storage root.
        return QDir(storage->rootDir() + "/meal_images").entryList(QDir::Files);
    }
    QStringList tempFiles() const { return QDir(DataDir::tempPath()).entryList(QDir::Files); }

    QList<cloud::DocumentSnapshot> mealDocs() { return QCoro::waitFor(f.db->collection("meals").get()).docs(); }

    // A photo of the caller already in storage, as an upload leaves it.
    QString storedPhoto(const QString &owner, const QString &name = "1.jpg")
    {
        // Uses the same owner_name form that photoAnalysedFromItsNote expects of an upload by the
        // caller.
        const QString path = "meal_images/" + owner + "_" + name;
        QCoro::waitFor(storage->putData(path, QByteArray("\xFF\xD8 photo \xFF\xD9")));
        return path;
    }

private slots:
    void init()
    {
        f.openCloud();
        AppToast::instance()->setHasOverlay(true);
        Config::reset();
        // A fixed clock makes dates repeatable; the day selected below differs from the clock's
        // day.
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Clock::zone()));
        AppTranslations::setCurrentLocale(QLocale("en_US"));
        storage = std::make_unique<cloud::Storage>(DataDir::path());
        cloud::Storage::setInstance(storage.get());
        f.signUp();
        f.writeProfile(f.uid);
        user = AppRuntime::registerUserControllers().user;
        meals = Registry::put(new MealsController);
        // Both the profile and the meals subscription must be live before a screen opens, waiting
        // five seconds at most.
        QVERIFY(QTest::qWaitFor([&] { return user->userModel().has_value() && meals->hasMealsSubscription(); }, 5000));
        meals->updateSelectedDate("2026-02-28");
        backend = std::make_unique<BackendServer>(f.auth.get(), f.db.get());
        addPhotoAnalysisRoute(*backend, 50);
        addImageLinkRoute(*backend);
        // Port 0 lets the system choose a free port, whose URL then goes to Config.
        QVERIFY(backend->listen(0));
        Config::setLocalBackendUrl(backend->baseUrl());

        QImage plate(640, 480, QImage::Format_RGB32);
        plate.fill(QColor(200, 160, 90));
        QVERIFY(plate.save(fixtures.filePath("plate.jpg")));
        CameraDevice::setFixtureFolder(fixtures.path());
    }
    void cleanup()
    {
        // Screens go first, while the backend and storage they may still call exist; the locale
        // ends back on Arabic.
        qDeleteAll(owner.children());
        backend.reset();
        CameraDevice::setFixtureFolder(QString());
        ImagePicker::resetForTests();
        Config::reset();
        cloud::Storage::setInstance(nullptr);
        storage.reset();
        AppTranslations::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        f.closeCloud();
    }

    void photoAnalysedFromItsNote_data()
    {
        QTest::addColumn<QVariant>("notes");
        QTest::addColumn<QString>("status");
        QTest::newRow("a note naming foods") << QVariant("two eggs and a slice of bread") << "completed";
        QTest::newRow("notes dismissed") << QVariant() << "failed";
    }
    void photoAnalysedFromItsNote()
    {
        QFETCH(QVariant, notes);
        QFETCH(QString, status);
        CameraScreenState *screen = openScreen();
        QTRY_VERIFY(!screen->isInitializing());
        const int route = screen->routeId();
        // The picture road is a task, and the upload flag is already on before the notes sheet is
        // answered.
        auto road = screen->_takePicture();
        QVERIFY(screen->isUploading());
        answerNotes(notes);
        QCoro::waitFor(std::move(road));

        QCOMPARE(storedPhotos().size(), 1);
        QVERIFY(storedPhotos().first().startsWith(f.uid + "_"));
        // One photo named after the caller, the screen's route closed and no temp files left.
        QTRY_VERIFY(!nav()->contains(route)); // closed with true once accepted
        QVERIFY(tempFiles().isEmpty());

        // The meal is filed under the day selected in init. Its status then settles to completed
        // with calories, or to failed with the not-recognised message when the notes were
        // dismissed.
        QTRY_COMPARE(meals->getMealsByDate("2026-02-28").size(), 1);
        QCOMPARE(mealDocs().size(), 1);
        const cloud::DocumentSnapshot meal = mealDocs().first();
        QCOMPARE(meal.get("source").toString(), QString("camera"));
        QCOMPARE(meal.get("mealType").toString(), QString("lunch"));
        QCOMPARE(meal.get("imageUrl").toString(), "meal_images/" + storedPhotos().first());
        QTRY_COMPARE(QCoro::waitFor(f.db->doc("meals/" + meal.id()).get()).get("status").toString(), status);
        const cloud::DocumentSnapshot done = QCoro::waitFor(f.db->doc("meals/" + meal.id()).get());
        if (status == "completed") QVERIFY(done.get("calories").toLongLong() > 0);
        else QCOMPARE(done.get("error_message").toString(), notRecognisedMessage("en"));
    }

    void storageRefusingUploads()
    {
        // Every storage put now fails, so the camera road has to reach the backend's image-link
        // route.
        storage->setFailPutsForTests(true);
        CameraScreenState *screen = openScreen();
        QTRY_VERIFY(!screen->isInitializing());
        // The camera road goes through getImageLink.
        auto road = screen->_takePicture();
        answerNotes(QString("rice"));
        QCoro::waitFor(std::move(road));
        // One hit, and the photo still ends up stored, with the meal pointing at it.
        QCOMPARE(backend->hits(imageLinkPath), 1);
        QCOMPARE(storedPhotos().size(), 1);
        QTRY_COMPARE(mealDocs().size(), 1);
        QCOMPARE(mealDocs().first().get("imageUrl").toString(), "meal_images/" + storedPhotos().first());

        // The gallery road ends with its toast instead.
        CameraScreenState *second = openScreen();
        ImagePicker::setFixturePath(fixtures.filePath("plate.jpg"));
        auto pick = second->_pickImageFromGallery();
        answerNotes(QString("rice"));
        QCoro::waitFor(std::move(pick));
        // The hit count staying at 1 shows that the gallery road does not fall back to
        // getImageLink.
        QCOMPARE(backend->hits(imageLinkPath), 1);
        QCOMPARE(shownToast(AppToast::MessageRole).toString(), QString("An error occurred while picking the image"));
        QVERIFY(!second->isUploading() && !second->showPreview());
        QCOMPARE(mealDocs().size(), 1);
        // The picker's copy is gone; the user's picture is not.
        QVERIFY(tempFiles().isEmpty());
        QVERIFY(QFile::exists(fixtures.filePath("plate.jpg")));
    }

    void nothingUploadedOnceTheScreenClosed()
    {
        CameraScreenState *screen = openScreen();
        QTRY_VERIFY(!screen->isInitializing());
        auto road = screen->_takePicture();
        QTRY_COMPARE(topSource(), QString::fromLatin1(CameraScreenState::notesSource));
        const int notes = nav()->topRouteId();
        // The screen closes before the notes sheet, so the road must stop: no stored photo, no
        // analysis call and no temp files.
        nav()->close(screen->routeId());
        nav()->close(notes);
        QCoro::waitFor(std::move(road));
        QVERIFY(storedPhotos().isEmpty());
        QCOMPARE(backend->hits(photoAnalysisPath), 0);
        QVERIFY(tempFiles().isEmpty());
    }

    void failedRequest_data()
    {
        QTest::addColumn<QString>("reference"); // "path", "url" (of our storage) or an outside address
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("message");
        const QByteArray refused(R"({"error":"Busy"})");
        // A refusal deletes the stored photo when it was named by its path or by this storage's
        // URL. An outside URL is left alone, and an accepted reply deletes nothing. The toast
        // shows the body's error or a default; "*" accepts any text.
        QTest::newRow("refused, path") << "path" << 500 << refused << true << "Busy";
        QTest::newRow("refused, storage URL") << "url" << 503 << refused << true << "Busy";
        QTest::newRow("refused without error") << "path" << 400 << QByteArray("{}") << true
                                               << "Failed to start image analysis";
        QTest::newRow("refused, outside URL") << "https://example.com/p.jpg" << 500 << refused << false << "Busy";
        QTest::newRow("accepted but not JSON") << "path" << 200 << QByteArray("<html>") << false << "*";
    }
    void failedRequest()
    {
        QFETCH(QString, reference);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, deleted);
        QFETCH(QString, message);
        const QString path = storedPhoto(f.uid);
        // Turns the row's reference into what is sent: the path, its download URL, or the outside
        // address as written.
        const QString sent = reference == "path"  ? path
                             : reference == "url" ? QCoro::waitFor(storage->getDownloadURL(path)).toString()
                                                  : reference;
        // The analysis route answers with the row's status and body.
        backend->setScript(photoAnalysisPath, {0, status, body, -1});
        CameraScreenState *screen = openScreen();
        // Starting the analysis reports failure, yet the screen stays open.
        QVERIFY(!QCoro::waitFor(screen->_startMealAnalysis(sent, "")));
        QCOMPARE(QFile::exists(storage->rootDir() + "/" + path), !deleted);
        QVERIFY(nav()->contains(screen->routeId()));
        if (message != "*") QCOMPARE(shownToast(AppToast::MessageRole).toString(), message);
        else QVERIFY(!shownToast(AppToast::MessageRole).toString().isEmpty());
    }

    void routeRefusesOtherPhotos_data()
    {
        QTest::addColumn<QString>("storagePath");
        // SELF becomes the caller's uid. Another user's photo, a path outside meal_images, a
        // missing photo and a path climbing out with .. must all be refused.
        QTest::newRow("another user's photo") << "meal_images/someone_1.jpg";
        QTest::newRow("outside meal_images") << "products/123/front.jpg";
        QTest::newRow("missing") << "meal_images/SELF_404.jpg";
        QTest::newRow("climbing out") << "meal_images/../meal_images/SELF_1.jpg";
    }
    void routeRefusesOtherPhotos()
    {
        QFETCH(QString, storagePath);
        storedPhoto(f.uid);
        storedPhoto("someone");
        QCoro::waitFor(storage->putData("products/123/front.jpg", "x"));
        const QString token = QCoro::waitFor(f.auth->getIdToken());
        // Sent straight to the backend with a valid token, without the screen, so only the route's
        // own checks stand between the request and a meal.
        const QByteArray body = BackendClient::photoAnalysisBody(QString(storagePath).replace("SELF", f.uid), "rice", "lunch",
                                                               "2026-03-01", {f.uid, token, "en"});
        const http::Response r =
            QCoro::waitFor(http::postJson(backend->baseUrl().resolved(QUrl(photoAnalysisPath)), body));
        // Each request gets 400, and no meal document is written.
        QCOMPARE(r.status, 400);
        QVERIFY(mealDocs().isEmpty());
    }
};

QTEST_MAIN(MealCameraEndToEnd)
#include "test_meal_camera_e2e.moc"
