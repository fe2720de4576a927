/*
 * Drives one product submission through the real screen states in turn, each built by hand and fed
 * the props of the page the navigator shows. init opens the fixture, fixes the selected date and
 * opens the photo flow; cleanup deletes every state parented to owner before it closes the photo
 * flow and then the fixture. photograph runs the camera page twice, once for the front and once
 * for the nutrition label, and after each shot the test checks which page is on top. The test ends
 * by posting a lookup request straight to the backend, outside any screen.
 */
#include "ProductsFixture.h"

#include "cloud/Storage.h"
#include "device/CameraDevice.h"
#include "facility/DataDir.h"
#include "http/Http.h"
#include "screens/camera/ProductAddingState.h"
#include "coordinators/ProductFlow.h"
#include "screens/camera/ProductPhotoCameraState.h"
#include "screens/camera/ProductSubmissionState.h"
#include "screens/search/ProductDetailsState.h"
#include "utils/Session.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

// A code the catalogue lacks, from the not-found page to a logged meal,
// against the local cloud and the backend: fixture photos go to storage
// under the code, the backend answers from its file for the code, the
// product is stored, two servings are logged and the code is then found.
class ProductSubmissionEndToEnd : public QObject {
    Q_OBJECT
    ProductsFixture f;
    // Parent of every state this test creates by hand; cleanup deletes its children before the
    // photo flow and fixture close, so no state outlives them.
    QObject owner;

    // The camera screen on top, as its page makes its state; a photo taken and used.
    QString photograph(bool nutrition, const QString &frontPhoto = {})
    {
        // The barcode, meal type and route id are read from the page on top, so this must be
        // called while the camera page is that top page.
        auto *camera = new ProductPhotoCameraState(&owner);
        camera->setNutrition(nutrition);
        camera->setProperty("barcode", f.topProps().value("barcode"));
        camera->setProperty("mealType", f.topProps().value("mealType"));
        camera->setProperty("frontPhotoPath", frontPhoto);
        camera->setRouteId(f.nav()->topRouteId());
        camera->start();
        // qFatal ends the whole run rather than failing one check, because nothing after this
        // point can work without a camera.
        if (!camera->isCameraInitialized()) qFatal("The fixture camera does not start");
        // The picture is awaited to completion before usePhoto hands the captured file on and the
        // navigator moves to the next page.
        QCoro::waitFor(camera->_takePicture());
        camera->usePhoto();
        // Read after usePhoto; the test later compares this path with the props of the submission
        // page.
        return camera->capturedImagePath();
    }

private slots:
    void init()
    {
        f.open();
        // Fixed so the logged meal's date can be compared with this same literal at the end.
        f.meals->updateSelectedDate("2026-02-27");
        f.openPhotoFlow(QColor(230, 170, 60));
    }
    void cleanup()
    {
        qDeleteAll(owner.children());
        f.closePhotoFlow();
        f.close();
    }

    void unknownCodeBecomesALoggedProduct()
    {
        const QString code = "6291234567890";
        // The backend answers extraction for this code from a file named after it, so the file
        // must exist before the submission starts.
        QFile answer(f.extractionAnswers->filePath(code + ".json"));
        QVERIFY(answer.open(QIODevice::WriteOnly));
        // The English name, Arabic name, brand and calories written here are the values later
        // found on the review page, the stored product and the meal.
        answer.write(R"({"data":{"is_food_product":true,"product_clarity":"clear","product_name_ar":"شوفان مقرمش",
            "product_name_en":"Crunchy Oats","brand":"Oaty","calories":120,"protein_g":4.5,"carbs_g":20,"fat_g":3,
            "serving_size_number":30,"serving_size_unit":"g","total_servings":12.5}})");
        answer.close();

        // Not found, then the instructions, one restart, and the photo steps.
        f.nav()->push(ProductFlow::notFoundSource, {{"barcode", code}, {"mealType", "dinner"}});
        ProductFlow::openInstructions(code, "dinner");
        ProductFlow::restart(code, "dinner");
        // restart leaves a single page on the stack, so the not-found and instructions pages
        // opened above are gone.
        QCOMPARE(f.depth(), 1);
        // The capture task is held in a local and not awaited; the camera pages are then opened
        // and photographed by hand.
        QCoro::Task<void> capture = ProductFlow::_startPhotoCapture(f.nav()->topRouteId(), code, "dinner");
        ProductFlow::openFrontCamera(code, "dinner");
        const QString front = photograph(false);
        // After the front photo the nutrition examples page is on top; the nutrition camera then
        // gets the front path so the submission page receives both.
        QCOMPARE(f.topSource(), QString::fromLatin1(ProductFlow::nutritionExamplesSource));
        ProductFlow::openNutritionCamera(code, front, "dinner");
        const QString nutrition = photograph(true, front);
        QCOMPARE(f.topSource(), QString::fromLatin1(ProductFlow::submissionSource));
        const QVariantMap args = f.topProps();
        QCOMPARE(args.value("frontPhotoPath").toString(), front);
        QCOMPARE(args.value("nutritionPhotoPath").toString(), nutrition);

        auto *submission = new ProductSubmissionState(&owner);
        // Only these four props and the route id are copied, as the submission page would receive
        // them.
        for (const char *key : {"barcode", "frontPhotoPath", "nutritionPhotoPath", "mealType"})
            submission->setProperty(key, args.value(key));
        submission->setProperty("routeId", f.nav()->topRouteId());
        submission->start();
        // Upload and extraction run against the local services, so the move to the review page is
        // polled for up to ten seconds.
        QTRY_COMPARE_WITH_TIMEOUT(f.topSource(), QString::fromLatin1(ProductFlow::reviewSource), 10000);
        const QDir photos(f.storage->rootDir() + "/products/" + code);
        // Photos are stored under products/<code>/front and /nutrition; the front file is named
        // the code, an underscore and the local file's name, and exactly one nutrition file
        // exists.
        QCOMPARE(QDir(photos.filePath("front")).entryList(QDir::Files), QStringList{code + "_" + QFileInfo(front).fileName()});
        QCOMPARE(QDir(photos.filePath("nutrition")).entryList(QDir::Files).size(), 1);

        // Review, then add.
        const QVariantMap review = f.topProps();
        QCOMPARE(review.value("productData").toMap().value("product_name_en").toString(), QString("Crunchy Oats"));
        auto *adding = f.wire(new ProductAddingState(&owner));
        adding->setProperty("barcode", review.value("barcode"));
        adding->setProductData(review.value("productData").toMap());
        adding->setProperty("photoLinks", review.value("photoLinks"));
        adding->setProperty("mealType", review.value("mealType"));
        // The adding page is pushed here and its route id given to the state before submitting.
        adding->setProperty("routeId", f.nav()->push(ProductFlow::addingSource));
        QCoro::waitFor(adding->_submitProduct());
        // A successful submit leaves the details page, in its via-adding form, on top.
        QCOMPARE(f.topSource(), QString::fromLatin1(ProductDetailsState::viaAddingSource));

        auto *details = f.topState<ProductDetailsState>();
        // The new document's id comes from the details state's record; it is used to read the
        // stored product and, at the end, to match the lookup.
        const QString productId = details->record().id().value();
        const QVariantMap product = f.read("products/" + productId);
        QCOMPARE(product.value("barcode").toString(), code);
        QCOMPARE(product.value("product_name_ar").toString(), QString("شوفان مقرمش"));
        QCOMPARE(product.value("brand_name_en").toString(), QString("Oaty"));
        // The product image is the front photo link the review page received.
        QCOMPARE(product.value("img_link").toString(), review.value("photoLinks").toMap().value("front").toString());

        // Two servings on the selected day, with the flow's meal type; then home.
        details->increment();
        // Each increment adds half a serving to the starting one, so two give the quantity of 2.0
        // checked below.
        details->increment();
        QVERIFY(QCoro::waitFor(details->_addToMeal()));
        // Adding the meal closes every page of the flow.
        QCOMPARE(f.depth(), 0);
        const auto meals = f.docs("meals");
        QCOMPARE(meals.size(), 1);
        const QVariantMap meal = meals.first().data();
        QCOMPARE(meal.value("date").toString(), QString("2026-02-27"));
        QCOMPARE(meal.value("mealType").toString(), QString("dinner"));
        QCOMPARE(meal.value("quantity").toDouble(), 2.0);
        // calories holds the per-serving 120 from the answer file, not 120 × 2; the quantity
        // carries the servings.
        QCOMPARE(meal.value("calories").toInt(), 120);

        // The code is found from now on.
        const QByteArray lookup = QJsonDocument(QJsonObject{{"barcode", code}, {"user_id", f.uid},
                                                            {"token", QCoro::waitFor(Session::idToken())}, {"lang", "en"}})
                                      .toJson();
        const http::Response found =
            QCoro::waitFor(http::postJson(f.backend->baseUrl().resolved(QUrl(productLookupPath)), lookup));
        QCOMPARE(found.status, 200);
        QCOMPARE(QJsonDocument::fromJson(found.body).object().value("product_id").toString(), productId);
    }
};

QTEST_MAIN(ProductSubmissionEndToEnd)
#include "test_product_submission_e2e.moc"
