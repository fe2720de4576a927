/*
 * Builds a signed-in test world on LocalCloudFixture. open() starts the local cloud, fixes the
 * clock, zone and locale, seeds the catalogue, signs up and writes the profile, registers the user
 * controllers and a MealsController, waits for both to load, then serves the product routes from
 * an in-process backend that Config points at. close() undoes this with the backend stopped first.
 * openPhotoFlow/closePhotoFlow bracket tests that need storage, a fixture camera and an
 * extraction-answers folder. The static helpers read the Navigator's top route and the shown
 * toast.
 */
#pragma once

// Sara signed in with her profile and meal log, the seeded product catalogue,
// and the backend's product routes in-process, for the product roads' tests.

#include "AppRuntime.h"
#include "support/BarcodeImages.h"
#include "support/LocalCloudFixture.h"

#include "backend/BackendServer.h"
#include "backend/ProductRoutes.h"
#include "cloud/Seed.h"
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
#include "screens/search/ProductControllers.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QCoroTask>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

struct ProductsFixture : LocalCloudFixture {
    std::unique_ptr<BackendServer> backend;
    MealsController *meals = nullptr;
    UserController *user = nullptr;
    // Value-initialised so its pointers are null until open() fills it.
    AppRuntime::UserControllers users{}; // the profile and the logs that follow it

    void open(const QString &lang = QStringLiteral("en_US"))
    {
        openCloud();
        AppToast::instance()->setHasOverlay(true);
        Config::reset();
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        // A fixed clock in a fixed zone, so time-dependent results do not change between runs.
        Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Clock::zone()));
        AppTranslations::setCurrentLocale(QLocale(lang));
        // Seeds only an empty database and waits synchronously, so the catalogue exists before
        // sign-up.
        QCoro::waitFor(cloud::seedIfEmpty(db.get(), QStringLiteral(":/seed")));
        signUp();
        writeProfile(uid);
        users = AppRuntime::registerUserControllers();
        user = users.user;
        meals = Registry::put(new MealsController);
        // Waits up to 5 s for both the profile and the meals subscription. qFatal ends the whole
        // run, because no test can work without them.
        if (!QTest::qWaitFor([this] { return user->userModel().has_value() && meals->hasMealsSubscription(); }, 5000))
            qFatal("The profile does not load");
        // The backend is made only after the profile loads and shares the fixture's auth and
        // database.
        backend = std::make_unique<BackendServer>(auth.get(), db.get());
        addProductRoutes(*backend);
        // Port 0 lets the system pick a free port, and baseUrl() reports it for Config.
        if (!backend->listen(0)) qFatal("The backend does not listen");
        Config::setLocalBackendUrl(backend->baseUrl());
    }

    // What the product screens are handed where they are made.
    ProductControllers controllers() const
    {
        // Hands over the same four objects that wire() sets one by one.
        return {user, meals, Registry::find<SettingsController>(), Registry::find<ThemeController>()};
    }
    template <class State>
    State *wire(State *state) const
    {
        // Returns the same pointer so a call can wrap `new`, as in `wire(new
        // ProductAddingState(...))`.
        state->setUser(user);
        state->setMeals(meals);
        state->setSettings(Registry::find<SettingsController>());
        state->setTheme(Registry::find<ThemeController>());
        return state;
    }

    void close()
    {
        // The backend is stopped before the cloud closes, so no route runs against a closed
        // database.
        backend.reset();
        ImagePicker::resetForTests();
        Config::reset();
        // The locale is left at Arabic (Saudi Arabia), not the en_US that open() defaults to.
        AppTranslations::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        closeCloud();
    }

    QList<cloud::DocumentSnapshot> docs(const QString &collection)
    {
        return QCoro::waitFor(db->collection(collection).get()).docs();
    }

    // The product record as the readers hand it on.
    QVariantMap product(const QString &id)
    {
        QVariantMap data = read("products/" + id);
        // Adds the id beside the stored fields. A stored "id" field would be replaced.
        data.insert("id", id);
        return data;
    }

    // The missing-product flow's ground: photo storage, a fixture camera
    // showing a picture of `colour`, and a folder for the extraction's answers.
    std::unique_ptr<cloud::Storage> storage;
    std::unique_ptr<QTemporaryDir> cameraPictures, extractionAnswers;
    void openPhotoFlow(const QColor &colour)
    {
        // Storage is rooted at the data directory and installed as the shared instance the flow
        // uploads through.
        storage = std::make_unique<cloud::Storage>(DataDir::path());
        cloud::Storage::setInstance(storage.get());
        cameraPictures = std::make_unique<QTemporaryDir>();
        extractionAnswers = std::make_unique<QTemporaryDir>();
        // A 480×640 picture of one colour is saved as pack.jpg. If it cannot be written the run
        // stops, since the camera would have nothing to show.
        QImage picture(480, 640, QImage::Format_RGB32);
        picture.fill(colour);
        if (!picture.save(cameraPictures->filePath("pack.jpg"))) qFatal("The camera picture cannot be saved");
        CameraDevice::setFixtureFolder(cameraPictures->path());
        // The variable names the folder from which extraction answers are read, one file per code.
        qputenv("NALVO_PRODUCT_EXTRACTION_ANSWERS", extractionAnswers->path().toUtf8());
    }
    void closePhotoFlow()
    {
        qunsetenv("NALVO_PRODUCT_EXTRACTION_ANSWERS");
        CameraDevice::setFixtureFolder(QString());
        // The shared instance is cleared before the storage it points at is destroyed.
        cloud::Storage::setInstance(nullptr);
        storage.reset();
    }

    static Navigator *nav() { return Navigator::instance(); }
    static int depth() { return nav()->rowCount(); }
    static QVariant topRole(int role) { return nav()->data(nav()->index(nav()->rowCount() - 1), role); }
    static QString topSource() { return topRole(Navigator::SourceRole).toUrl().toString(); }
    static QVariantMap topProps() { return topRole(Navigator::PropsRole).toMap(); }
    // Reads the "state" object from the top route's props. The result is null when it is not a T.
    template <class T> static T *topState() { return qobject_cast<T *>(topProps().value("state").value<QObject *>()); }
    // Closes the top route by its id, passing the result on.
    static void closeTop(const QVariant &result = {}) { nav()->close(nav()->topRouteId(), result); }
    static QString toastTitle() { return shownToast(AppToast::TitleRole).toString(); }
    static QString toastMessage() { return shownToast(AppToast::MessageRole).toString(); }
};
